#include "app/game_runner.h"

#include <string>

#include "app/game_scene.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"

namespace Tavo::App {
namespace {
// Without a window nothing can ask the game to quit; a plain run stops after this.
constexpr int kWindowlessDefaultFrames = 600;
}  // namespace

int RunGame(const AppOptions& options) {
    ApplyAppOptions(options);
    int frames = options.frames;
    if (!options.headless) {
        Engine::Debug::Log("No window back end in this build: running headless.");
        if (frames < 0) frames = kWindowlessDefaultFrames;
    }

    RegisterGameScene();
    Engine::SceneManager::LoadSceneImmediate(std::string(kGameSceneName));
    int ran = Engine::Runtime::Run(frames);
    Engine::Runtime::Shutdown();
    Engine::Debug::Log("Ran " + std::to_string(ran) + " frames");
    return 0;
}

}  // namespace Tavo::App
