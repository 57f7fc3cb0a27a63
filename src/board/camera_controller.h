#pragma once
// Frames the board: on "GamePlay.UPDATE_GAMEPLAY_AREA" the gameplay camera moves
// to (centre.x, centre.y - size.y / 10), keeping its depth, and its orthographic
// half-height becomes max(size.x, size.y) + 1. The other fields serve drawing only
// and are kept for the scene's authors.

#include <any>

#include "engine/camera.h"
#include "engine/component.h"
#include "engine/math.h"

namespace Tavo::Features::GamePlay {

class CameraController : public Engine::Behaviour {
public:
    Engine::Camera* mainGameplayCamera = nullptr;
    float padding = 0.0f;
    Engine::Vector2 offset{};
    Engine::Camera* uiCamera = nullptr;
    Engine::Color outlineColor = Engine::Color::black();

    // Contract: listens for the board area while enabled.
    void OnEnable() override;
    // Contract: stops listening.
    void OnDisable() override;
    void OnUpdateGamePlayArea(const std::any& payload);
    // Frames a board of this size and centre.
    void Frame(Engine::Vector2 size, Engine::Vector2 center);
};

}  // namespace Tavo::Features::GamePlay
