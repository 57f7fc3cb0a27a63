#pragma once
// The "Game" scene: which objects exist under which roots. Every run plays this one
// scene: the window, headless runs, tests, the level bot, the scenario runner and the
// benchmarks; a headless run only has another back end. The roots are
//   "StaticObjects"   StaticObjectsContainer; its child "StaticControllers" holds the
//                     controllers that survive scene loads;
//   "EventController" the EventController; its children are the scene's controllers;
//   "CanvasConsent"   (with the consent gate) the consent canvas and its controller;
//   "Groups"          one child per group (groups are found anywhere in the scene).
//                     "GamePlay" holds the board: the gameplay camera, the grid, the
//                     level controller and its object holder, the first-play tutorial
//                     with its drag hint, and the board's touch area.
// Controllers sit on direct children (or grandchildren) of those roots: deeper ones
// are never located by the EventController.

#include <memory>
#include <string_view>

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine

namespace Tavo {
class GameConfig;
}

namespace Tavo::Features::GamePlay {
class Grid;
class NormalLevelController;
class GamePlayUserInput;
}  // namespace Tavo::Features::GamePlay

namespace Tavo::Features::Tutorial {
class FirstPlayTutorial;
}

namespace Tavo::App {

inline constexpr std::string_view kGameSceneName = "Game";

// What the next build of the scene is given. The tree is the same whatever is set.
struct GameSceneSettings {
    // The configuration the data controller publishes; null: loaded from the assets.
    std::shared_ptr<GameConfig> config;
    // The board's containers, tiles and ties carry their drawings. Runs that never
    // draw (the bot, most tests) leave them off: the objects are the same, only the
    // renderers on the pooled templates are missing.
    bool boardLooks = true;
    // The game controller starts the player's level when the scene starts (the
    // game). Harnesses that load their own levels into the board turn this off.
    bool startLevelOnLaunch = true;
    // The consent gate holds the start-up back until consent is settled (the game).
    // Harnesses and tests leave it out: their scenes start within the build.
    bool consentGate = false;
};

// Settings used by every later build of the scene (RegisterGameScene's builder).
void SetGameSceneSettings(GameSceneSettings settings);
const GameSceneSettings& GetGameSceneSettings();

// Registers the builder of the "Game" scene with the scene manager.
void RegisterGameScene();
// Makes the scene's objects in the active scene (what the registered builder runs).
void BuildGameScene();
// Registers the scene with `settings` and loads it now: every awake has run when
// this returns.
void LoadGameScene(GameSceneSettings settings);

// The board's pieces of the loaded scene (all null when no game scene is loaded).
struct GamePlayPieces {
    Engine::GameObject* root = nullptr;  // "Groups/GamePlay"
    Engine::Camera* camera = nullptr;
    Features::GamePlay::Grid* grid = nullptr;
    Features::GamePlay::NormalLevelController* levelController = nullptr;
    Features::GamePlay::GamePlayUserInput* userInput = nullptr;
    Features::Tutorial::FirstPlayTutorial* tutorial = nullptr;
};
GamePlayPieces FindGamePlay();

}  // namespace Tavo::App
