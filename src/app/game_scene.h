#pragma once
// The "Game" scene: which objects exist under which roots. The roots are
//   "StaticObjects"   StaticObjectsContainer; its child "StaticControllers" holds the
//                     controllers that survive scene loads;
//   "EventController" the EventController; its children are the scene's controllers;
//   "Groups"          one child per group (groups are found anywhere in the scene).
// Controllers sit on direct children (or grandchildren) of those roots: deeper ones
// are never located by the EventController.

#include <string_view>

namespace Tavo::App {

inline constexpr std::string_view kGameSceneName = "Game";

// Registers the builder of the "Game" scene with the scene manager.
void RegisterGameScene();
// Makes the scene's objects in the active scene (what the registered builder runs).
void BuildGameScene();

}  // namespace Tavo::App
