#include "board/grid_node.h"

#include "board/base_block_container.h"
#include "engine/transform.h"

namespace Tavo::Features::GamePlay {

void GridNode::SetPosition(Engine::Vector3 localPosition) {
    transform()->SetLocalPosition(localPosition);
}

Engine::Vector2 GridNode::Get2DPosition() const {
    return transform()->position().xy();
}

Engine::Vector3 GridNode::Get3DPosition() const {
    Engine::Vector2 p = Get2DPosition();
    return {p.x, p.y, static_cast<float>(y)};
}

void GridNode::SetStateRenderer(StateRenderer state) {
    m_State = state;
    if (normalRenderer) normalRenderer->SetActive(state == StateRenderer::Normal);
    if (highlightRenderer) highlightRenderer->SetActive(state == StateRenderer::Highlight);
}

BaseBlockContainer* GridNode::GetBlockContainer() const {
    if (!g) return nullptr;
    // Components are only ever appended, so the first one found stays the first for
    // as long as it exists; an object at a reused address has another id.
    if (g == m_FoundFor && g->GetInstanceID() == m_FoundForId && Engine::Object::IsAlive(m_FoundId))
        return m_Found;
    BaseBlockContainer* found = g->GetComponent<BaseBlockContainer>();
    if (found) {
        m_FoundFor = g;
        m_FoundForId = g->GetInstanceID();
        m_Found = found;
        m_FoundId = found->GetInstanceID();
    }
    return found;
}

void GridNode::Reset() {
    x = 0;
    y = 0;
    size = {};
    g = nullptr;
    gameObject()->SetActive(true);
    SetStateRenderer(StateRenderer::Normal);
}

void GridNode::OnSpawned() {
    Reset();
}

}  // namespace Tavo::Features::GamePlay
