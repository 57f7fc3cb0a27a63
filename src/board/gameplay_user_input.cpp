/*
 * Forwards pointer input over the board to whichever actions are installed. Events from the
 * trigger and screen positions from a window back end are both turned into world points at depth 0
 * and meet in the same handlers, which call an action if one is set. Awake does the wiring, so the
 * trigger's events arrive only after it has run, while actions may be installed before or after
 * it.
 */
#include "board/gameplay_user_input.h"

#include "engine/game_object.h"

namespace Tavo::Features::GamePlay {

void GamePlayUserInput::Awake() {
    if (!eventTrigger) eventTrigger = GetComponent<Engine::PointerEventTrigger>();
    if (!eventTrigger) return;
    // Clearing first keeps a repeated Awake from delivering an event twice; it also drops
    // listeners that others added earlier.
    eventTrigger->ClearListeners();
    auto world = [](const Engine::PointerEvent& e) {
        Engine::Vector3 p = e.worldPosition;
        p.z = 0.0f;
        return p;
    };
    // The listeners capture this as a raw pointer, so the object must outlive their use by the
    // trigger.
    eventTrigger->AddListener(
        Engine::EventTriggerType::PointerDown,
        [this, world](const Engine::PointerEvent& e) { PointerDown(world(e)); });
    eventTrigger->AddListener(
        Engine::EventTriggerType::PointerUp,
        [this, world](const Engine::PointerEvent& e) { PointerUp(world(e)); });
    eventTrigger->AddListener(Engine::EventTriggerType::Drag,
                              [this, world](const Engine::PointerEvent& e) { Drag(world(e)); });
    eventTrigger->AddListener(Engine::EventTriggerType::Cancel,
                              [this](const Engine::PointerEvent&) { PointerCancel(); });
}

void GamePlayUserInput::PointerDown(Engine::Vector3 worldPoint) {
    // An empty std::function throws when called, so an action that is not installed is skipped.
    if (m_PointerDownAction) m_PointerDownAction(worldPoint);
}

void GamePlayUserInput::Drag(Engine::Vector3 worldPoint) {
    if (m_DragAction) m_DragAction(worldPoint);
}

void GamePlayUserInput::PointerUp(Engine::Vector3 worldPoint) {
    if (m_PointerUpAction) m_PointerUpAction(worldPoint);
}

void GamePlayUserInput::PointerCancel() {
    if (m_PointerCancelAction) m_PointerCancelAction();
}

Engine::Vector3 GamePlayUserInput::ToWorld(Engine::Vector2 screenPosition) const {
    Engine::Vector3 p = screenToWorld ? screenToWorld(screenPosition)
                                      : Engine::Vector3{screenPosition.x, screenPosition.y, 0.0f};
    p.z = 0.0f;
    return p;
}

void GamePlayUserInput::OnPointerDownScreen(Engine::Vector2 screenPosition) {
    PointerDown(ToWorld(screenPosition));
}

void GamePlayUserInput::OnDragScreen(Engine::Vector2 screenPosition) {
    Drag(ToWorld(screenPosition));
}

void GamePlayUserInput::OnPointerUpScreen(Engine::Vector2 screenPosition) {
    PointerUp(ToWorld(screenPosition));
}

}  // namespace Tavo::Features::GamePlay
