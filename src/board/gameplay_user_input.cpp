#include "board/gameplay_user_input.h"

namespace Tavo::Features::GamePlay {

void GamePlayUserInput::PointerDown(Engine::Vector3 worldPoint) {
    if (m_PointerDownAction) m_PointerDownAction(worldPoint);
}

void GamePlayUserInput::Drag(Engine::Vector3 worldPoint) {
    if (m_DragAction) m_DragAction(worldPoint);
}

void GamePlayUserInput::PointerUp(Engine::Vector3 worldPoint) {
    if (m_PointerUpAction) m_PointerUpAction(worldPoint);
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
