#pragma once
// The game's command-line options, shared by the game executable and by tools that
// run the real scene. AddAppOptions declares them on a CLI11 app; ApplyAppOptions
// sets up the engine from them before the scene is loaded.

#include <cstdint>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace Tavo::App {

struct AppOptions {
    bool headless = false;          // no window: fixed frame time, never sleeps
    int frames = -1;                // stop after this many frames (-1: until quit)
    std::optional<uint32_t> seed;   // shared random generator seed (none: fresh)
    std::string dataDir;            // player's data folder (empty: the default one)
    std::string screenshot;         // no window; write the last frame to this PNG
    std::string fontPath;           // font file instead of the DejaVu search
    bool autoplay = false;          // the computer plays the levels (demo, QA)
    std::optional<double> adsFill;  // share of test-ad loads that fill (0 to 1)
    std::string assetsDir;          // levels and configuration (empty: installed or source)
    std::string remoteConfig;       // remote configuration document (address or file:PATH)
    std::string timePolicy;         // server-time policy to store: offline, online or mix
    std::string renderer = "auto";  // how a window draws: auto, gpu or software
};

void AddAppOptions(CLI::App& cli, AppOptions& options);

// Why these options cannot run together ("" when they can): combinations that would
// only pretend to work, such as a screenshot of a run that draws nothing.
std::string CheckAppOptions(const AppOptions& options);

// The product (name, id, data folder), the data folder option, random seed and
// frame-loop settings. Logs the seed used so that any run can be replayed with
// --seed.
void ApplyAppOptions(const AppOptions& options);

}  // namespace Tavo::App
