#pragma once
// The board's touch area. Pointer events arrive as world points and go to the
// actions the level controller installed with SetUserInput. In the game they come
// from the area's pointer-event source (`eventTrigger`, the engine turning screen
// points into world points through the main camera at depth 0); headless runs and
// tests call PointerDown / Drag / PointerUp with world points directly.

#include <functional>

#include "engine/component.h"
#include "engine/input.h"
#include "engine/math.h"

namespace Tavo::Features::GamePlay {

class GamePlayUserInput : public Engine::Behaviour {
public:
    using PointerAction = std::function<void(Engine::Vector3 worldPoint)>;

    // The area's pointer-event source; found on this object when left empty.
    Engine::PointerEventTrigger* eventTrigger = nullptr;

    PointerAction m_DragAction;
    PointerAction m_PointerUpAction;
    PointerAction m_PointerDownAction;
    // The press ended without a release (focus lost): nothing may be dropped.
    std::function<void()> m_PointerCancelAction;

    // Turns a screen position into a world point; the identity until a camera is set.
    std::function<Engine::Vector3(Engine::Vector2 screenPosition)> screenToWorld;

    // World-point input: what a finger does over the board.
    void PointerDown(Engine::Vector3 worldPoint);
    void Drag(Engine::Vector3 worldPoint);
    void PointerUp(Engine::Vector3 worldPoint);
    void PointerCancel();

    // Screen-position input, for the window back end.
    void OnPointerDownScreen(Engine::Vector2 screenPosition);
    void OnDragScreen(Engine::Vector2 screenPosition);
    void OnPointerUpScreen(Engine::Vector2 screenPosition);

    // Clears the source's listeners and subscribes to pointer down, up, drag and cancel.
    void Awake() override;

private:
    Engine::Vector3 ToWorld(Engine::Vector2 screenPosition) const;
};

}  // namespace Tavo::Features::GamePlay
