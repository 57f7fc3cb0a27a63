/*
 * Frames the board with an orthographic camera whenever the area event arrives while the behaviour
 * is enabled. Registering and unregistering build the callback from the same object and method, so
 * the two must be kept alike.
 */
#include "board/camera_controller.h"

#include <algorithm>

#include "board/gameplay_events.h"
#include "engine/transform.h"
#include "framework/event_dispatcher.h"

namespace Tavo::Features::GamePlay {

namespace {
constexpr const char* kUpdateGameplayArea = "GamePlay.UPDATE_GAMEPLAY_AREA";
}

void CameraController::OnEnable() {
    Common::EventDispatcher::RegisterListener(
        kUpdateGameplayArea, Common::EventCallback{this, &CameraController::OnUpdateGamePlayArea});
}

void CameraController::OnDisable() {
    Common::EventDispatcher::UnregisterListener(
        kUpdateGameplayArea, Common::EventCallback{this, &CameraController::OnUpdateGamePlayArea});
}

void CameraController::OnUpdateGamePlayArea(const std::any& payload) {
    // The pointer form of any_cast yields null for a different payload type instead of throwing,
    // so such an event is ignored.
    if (const auto* area = std::any_cast<UpdateGamePlayArea>(&payload))
        Frame(area->size, area->center);
}

void CameraController::Frame(Engine::Vector2 size, Engine::Vector2 center) {
    Engine::Camera* cam = mainGameplayCamera ? mainGameplayCamera : Engine::Camera::main();
    if (!cam) return;
    Engine::Transform* t = cam->transform();
    Engine::Vector3 p = t->position();
    // A 6 by 8 board centred on (0, 0) puts the camera at y = -0.8 with size 9.
    t->SetPosition({center.x, center.y - size.y / 10.0f, p.z});
    cam->SetOrthographicSize(std::max(size.x, size.y) + 1.0f);
}

}  // namespace Tavo::Features::GamePlay
