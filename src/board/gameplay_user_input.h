#pragma once
// The board's touch area. Pointer events arrive as world points (the window back
// end converts screen positions through the gameplay camera at depth 0; headless
// runs and tests pass world points directly) and go to the actions the level
// controller installed with SetUserInput.

#include <functional>

#include "engine/component.h"
#include "engine/math.h"

namespace Tavo::Features::GamePlay {

class GamePlayUserInput : public Engine::Behaviour {
public:
    using PointerAction = std::function<void(Engine::Vector3 worldPoint)>;

    PointerAction m_DragAction;
    PointerAction m_PointerUpAction;
    PointerAction m_PointerDownAction;

    // Turns a screen position into a world point; the identity until a camera is set.
    std::function<Engine::Vector3(Engine::Vector2 screenPosition)> screenToWorld;

    // World-point input: what a finger does over the board.
    void PointerDown(Engine::Vector3 worldPoint);
    void Drag(Engine::Vector3 worldPoint);
    void PointerUp(Engine::Vector3 worldPoint);

    // Screen-position input, for the window back end.
    void OnPointerDownScreen(Engine::Vector2 screenPosition);
    void OnDragScreen(Engine::Vector2 screenPosition);
    void OnPointerUpScreen(Engine::Vector2 screenPosition);

private:
    Engine::Vector3 ToWorld(Engine::Vector2 screenPosition) const;
};

}  // namespace Tavo::Features::GamePlay
