// wobbledrop: starts the game (in a window, or headless for tests and tools).
#include <CLI/CLI.hpp>

#include "app/app_options.h"
#include "app/game_runner.h"

int main(int argc, char** argv) {
    CLI::App cli{"Wobble Drop - drop jelly containers, merge colours, clear the level."};
    Tavo::App::AppOptions options;
    Tavo::App::AddAppOptions(cli, options);
    CLI11_PARSE(cli, argc, argv);
    return Tavo::App::RunGame(options);
}
