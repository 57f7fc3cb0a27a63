// wobble-looks: draws the board showcase (every look the game has) off-screen and
// writes it as PNG, or measures what drawing costs (--bench).
#include <CLI/CLI.hpp>

#include <iostream>
#include <utility>
#include "bench.h"

#include "app/display.h"
#include "devtools/board_showcase.h"
#include "engine/log.h"
#include "engine/render_backend.h"
#include "engine/rendering.h"
#include "engine/runtime.h"

int main(int argc, char** argv) {
    CLI::App cli{"Draws the board showcase off-screen (every look of the game)."};
    std::string out = "showcase.png";
    int frames = 30;
    uint32_t seed = 1;
    int width = 540, height = 1170;
    cli.add_option("--screenshot", out, "PNG file to write");
    cli.add_option("--frames", frames, "Frames to run before the picture (wobble settles)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", seed, "Which random board to draw");
    cli.add_option("--width", width, "Image width in pixels")->check(CLI::PositiveNumber);
    cli.add_option("--height", height, "Image height in pixels")->check(CLI::PositiveNumber);
    bool bench = false, window = false, cascade = false;
    cli.add_flag("--cascade", cascade, "Keep merges and splashes going while the frames run");
    int benchFrames = 300;
    cli.add_flag("--bench", bench, "Measure frame cost, start-up time and memory instead");
    cli.add_flag("--window", window, "With --bench: draw into a real window");
    cli.add_option("--bench-frames", benchFrames, "Frames measured per case")
        ->check(CLI::PositiveNumber);
    CLI11_PARSE(cli, argc, argv);
    if (bench) return WobbleLooks::RunBench(width, height, window, benchFrames);

    std::string error;
    auto backend = Tavo::App::CreateOffscreenDisplay(width, height, error);
    if (!backend) {
        std::cerr << "Cannot draw off-screen: " << error << "\n";
        return 1;
    }
    Engine::Rendering::SetBackend(std::move(backend));
    Engine::WindowConfig config;
    config.width = width;
    config.height = height;
    if (!Engine::Rendering::OpenWindow(config, error)) {
        std::cerr << "Cannot draw off-screen: " << error << "\n";
        return 1;
    }
    Tavo::DevTools::ShowcaseOptions options;
    options.seed = seed;
    Tavo::DevTools::Showcase showcase = Tavo::DevTools::BuildBoardShowcase(options);
    if (cascade)
        WobbleLooks::RunCascade(showcase.grid, frames);
    else
        Engine::Runtime::RunFrames(frames);
    bool ok = Engine::Rendering::SaveScreenshot(out);
    Engine::Runtime::Shutdown();
    if (ok) std::cout << "Wrote " << out << "\n";
    return ok ? 0 : 1;
}
