// wobbledrop: starts the game (in a window, or headless for tests and tools).
#include <CLI/CLI.hpp>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"

int main(int argc, char** argv) {
    CLI::App app{"Wobble Drop - drop jelly containers, merge colours, clear the level."};
    bool headless = false;
    int frames = -1;
    std::string dataDir;
    unsigned seed = 0;
    app.add_flag("--headless", headless, "Run without a window (fixed frame time, no sleeping)");
    app.add_option("--frames", frames, "Stop after this many frames");
    app.add_option("--data-dir", dataDir, "Folder for the player's saved progress");
    app.add_option("--seed", seed, "Seed of the shared random generator");
    CLI11_PARSE(app, argc, argv);

    if (!dataDir.empty()) Engine::Application::SetPersistentDataPath(dataDir);
    Engine::RuntimeSettings settings;
    settings.headless = true;  // the window back end is not wired in yet
    Engine::Runtime::Configure(settings);
    if (!headless) Engine::Debug::Log("No window yet: running headless.");
    Engine::Runtime::Run(frames < 0 ? 600 : frames);
    Engine::Runtime::Shutdown();
    return 0;
}
