// wobble-looks: draws the board showcase (every look the game has) off-screen and
// writes it as PNG, or measures what drawing costs (--bench).
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <utility>
#include "bench.h"

#include "app/display.h"
#include "app/number_checks.h"
#include "devtools/board_showcase.h"
#include "engine/log.h"
#include "engine/render_backend.h"
#include "engine/rendering.h"
#include "engine/runtime.h"

// Chooses between one bench case, the whole bench and a picture. The exit code is 0 on success, 1
// when drawing or writing failed and 2 when no output file was named.
int main(int argc, char** argv) {
    CLI::App cli{"Draws the board showcase off-screen (every look of the game)."};
    std::string out;
    int frames = 30;
    uint32_t seed = 1;
    int width = 540, height = 1170;
    cli.add_option("--screenshot", out, "PNG file to write (needed unless --bench)");
    cli.add_option("--frames", frames, "Frames to run before the picture (wobble settles)")
        ->check(Tavo::App::WholeAtLeast(0));
    cli.add_option("--seed", seed, "Which random board to draw");
    cli.add_option("--width", width, "Image width in pixels")->check(Tavo::App::WholeAtLeast(1));
    cli.add_option("--height", height, "Image height in pixels")->check(Tavo::App::WholeAtLeast(1));
    bool bench = false, cascade = false;
    std::string benchCase;
    cli.add_flag("--cascade", cascade, "Keep merges and splashes going while the frames run");
    int benchFrames = 300;
    cli.add_flag("--bench", bench,
                 "Measure frame cost, allocations, start-up time and memory instead (off-screen, "
                 "and in a window on both paths when a display is there)");
    cli.add_option("--bench-case", benchCase, "Runs one case of --bench (used by --bench itself)")
        ->check(CLI::IsMember({"offscreen", "window-software", "window-gpu"}));
    cli.add_option("--bench-frames", benchFrames, "Frames measured per case")
        ->check(Tavo::App::WholeAtLeast(1));
    // Returns from main by itself after --help or a bad option, so the code below sees only
    // checked values.
    CLI11_PARSE(cli, argc, argv);
    WobbleLooks::BenchOptions benchOptions;
    benchOptions.width = width;
    benchOptions.height = height;
    benchOptions.frames = benchFrames;
    std::error_code ec;
    // The bench needs a full path because execv does not search PATH, and it looks for the game in
    // the same folder. The link names the running program whatever the current folder is. On
    // failure the path stays empty and nothing is thrown.
    benchOptions.self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    // Tested before --bench, so a child given --bench-case measures its one case and cannot start
    // a bench of its own.
    if (!benchCase.empty()) return WobbleLooks::RunBenchCase(benchCase, benchOptions);
    if (bench) return WobbleLooks::RunBench(benchOptions);
    // No default file: a picture dropped into whatever folder the tool ran in is lost
    // or overwrites one.
    if (out.empty()) {
        std::cerr << "wobble-looks: say where to write the picture: --screenshot FILE.png "
                     "(or measure with --bench)\n";
        return 2;
    }

    std::string error;
    auto backend = Tavo::App::CreateOffscreenDisplay(width, height, error);
    if (!backend) {
        std::cerr << "Cannot draw off-screen: " << error << "\n";
        return 1;
    }
    // The backend is handed over before the window is opened, the same order as in the bench.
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
    // Both branches run the same number of frames; the cascade only adds merges and splashes
    // before each one.
    if (cascade)
        WobbleLooks::RunCascade(showcase.grid, frames);
    else
        Engine::Runtime::RunFrames(frames);
    // The picture is taken before the shutdown, while the renderer still has its backend. The
    // result is kept so that the shutdown also runs when writing failed.
    bool ok = Engine::Rendering::SaveScreenshot(out);
    Engine::Runtime::Shutdown();
    if (ok) std::cout << "Wrote " << out << "\n";
    return ok ? 0 : 1;
}
