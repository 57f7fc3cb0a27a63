#include "app/game_runner.h"

#include <iostream>
#include <string>

#include "app/assets_check.h"
#include "app/display.h"
#include "app/game_scene.h"
#include "app/replay_recorder.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "headless/flow_autoplay.h"
#include "level_data/asset_locator.h"

namespace Tavo::App {
namespace {
// Without a window nothing can ask the game to quit; a headless run stops after this.
constexpr int kWindowlessDefaultFrames = 600;
// A screenshot without --frames shows the game after its first second.
constexpr int kScreenshotDefaultFrames = 60;
}  // namespace

int RunGame(const AppOptions& options) {
    if (std::string why = CheckAppOptions(options); !why.empty()) {
        std::cerr << why << "\n";
        return 2;
    }
    ApplyAppOptions(options);
    // Without its configuration and levels the game would play an empty board.
    const auto assets = AssetLocator::AssetsRoot();
    if (assets.empty()) {
        std::cerr << "No assets folder found: give one with --assets DIR\n";
        return 1;
    }
    if (auto missing = MissingAssets(assets); !missing.empty()) {
        std::cerr << "The assets folder " << assets.string() << " is incomplete; missing:\n";
        for (const auto& file : missing)
            std::cerr << "  " << file << "\n";
        return 1;
    }
    DisplayOptions display{options.headless, options.screenshot, options.fontPath};
    display.renderer = options.renderer;
    std::string displayError;
    if (!StartDisplay(display, displayError)) {
        std::cerr << displayError << "\n";
        return 1;
    }
    int frames = options.frames;
    if (frames < 0 && !options.screenshot.empty()) frames = kScreenshotDefaultFrames;
    if (frames < 0 && options.headless) frames = kWindowlessDefaultFrames;

    // The player's levels are recorded for bug reports (replays/ in the data folder).
    Tavo::Modules::ReplayRecorder::recordingEnabled = true;
    // The game asks for consent before anything starts (where the region needs it).
    GameSceneSettings scene;
    scene.consentGate = true;
    SetGameSceneSettings(std::move(scene));
    RegisterGameScene();
    Engine::SceneManager::LoadSceneImmediate(std::string(kGameSceneName));
    // The game controller starts the level; with autoplay the computer plays it and
    // presses the screens' buttons.
    if (options.autoplay) Headless::AddFlowAutoplay();
    int ran = Engine::Runtime::Run(frames);
    bool shot = FinishDisplay(display);
    Engine::Runtime::Shutdown();
    StopDisplay();
    Engine::Debug::Log("Ran " + std::to_string(ran) + " frames");
    // A fault the run played on through (progress not saved, for one) sets the code.
    return shot ? Engine::Application::exitCode() : 1;
}

}  // namespace Tavo::App
