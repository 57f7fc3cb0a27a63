/*
 * Registers two controllers and a group with the shared registries, and lets the test controller
 * reload whichever scene is active.
 */
#include "flow/test_controller.h"

#include "engine/input.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "framework/event_list.h"
#include "framework/pool.h"

namespace Tavo {

void TestController::LocateController() {
    Controllers::Add(this);
}
// A component without an object counts as inactive, so the null check must come first.
bool TestController::IsActive() const {
    return gameObject() && gameObject()->activeSelf();
}
void TestController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == EventList::NONE) Engine::Debug::Log("event none");
}
void TestController::Update() {
    // The engine's input has no keyboard; the reload is reached through ReloadScene.
}
void TestController::ReloadScene() {
    Engine::Debug::Log("Reload Scene");
    // Tweens are stopped before the load so that none goes on driving objects of the outgoing
    // scene. Without an active scene they are still stopped, but nothing loads.
    Engine::DOTween::KillAll();
    Engine::Scene* scene = Engine::SceneManager::GetActiveScene();
    if (scene) Engine::SceneManager::LoadScene(scene->name());
}

void EmptyController::LocateController() {
    Controllers::Add(this);
}
bool EmptyController::IsActive() const {
    return gameObject() && gameObject()->activeSelf();
}
void EmptyController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == EventList::NONE) Engine::Debug::Log("event none");
}

void EmptyGroup::LocateGroup() {
    Pool::Set(this);
}

}  // namespace Tavo
