#include "app/game_runner.h"

#include <iostream>
#include <string>

#include "app/catalogue_play.h"
#include "app/display.h"
#include "app/game_scene.h"
#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace Tavo::App {
namespace {
// Without a window nothing can ask the game to quit; a headless run stops after this.
constexpr int kWindowlessDefaultFrames = 600;
// A screenshot without --frames shows the game after its first second.
constexpr int kScreenshotDefaultFrames = 60;
}  // namespace

int RunGame(const AppOptions& options) {
    ApplyAppOptions(options);
    DisplayOptions display{options.headless, options.screenshot, options.fontPath};
    std::string displayError;
    if (!StartDisplay(display, displayError)) {
        std::cerr << displayError << "\n";
        return 1;
    }
    int frames = options.frames;
    if (frames < 0 && !options.screenshot.empty()) frames = kScreenshotDefaultFrames;
    if (frames < 0 && options.headless) frames = kWindowlessDefaultFrames;

    RegisterGameScene();
    Engine::SceneManager::LoadSceneImmediate(std::string(kGameSceneName));
    // Until the game flow and its screens exist, runs that draw (or autoplay) play the
    // catalogue.
    if (!options.headless || options.autoplay) AddCataloguePlay(options.autoplay);
    int ran = Engine::Runtime::Run(frames);
    bool shot = FinishDisplay(display);
    Engine::Runtime::Shutdown();
    StopDisplay();
    Engine::Debug::Log("Ran " + std::to_string(ran) + " frames");
    // A fault the run played on through (progress not saved, for one) sets the code.
    return shot ? Engine::Application::exitCode() : 1;
}

}  // namespace Tavo::App
