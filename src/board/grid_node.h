#pragma once
// One cell of the board. A node knows its column and row, its size, the container
// resting on it (`g`, empty when free) and which of its two sprites is shown.
// Nodes come from the object pool and are reset before they are reused.
//
// Object tree (see GridNodeTemplate): the node root carries this behaviour; its
// children "normal" and "highlight" are the two sprite objects that drawing code
// attaches to. Showing a sprite is switching its object on.

#include <cstdint>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object_pool.h"

namespace Tavo::Features::GamePlay {

class BaseBlockContainer;

class GridNode : public Engine::Behaviour, public Engine::IPoolable {
public:
    enum class StateRenderer : int32_t { Hide = 0, Normal = 1, Highlight = 2 };

    int x = 0;
    int y = 0;
    Engine::Vector2 size{};
    // The container resting on this node; nullptr when the node is free.
    Engine::GameObject* g = nullptr;
    // Sprite objects shown in the matching state (may be null in bare test nodes).
    Engine::GameObject* highlightRenderer = nullptr;
    Engine::GameObject* normalRenderer = nullptr;

    // Local position relative to the board (the board sits at depth height + 2).
    void SetPosition(Engine::Vector3 localPosition);
    // World (x, y) of the node's centre.
    Engine::Vector2 Get2DPosition() const;
    // World (x, y) with the depth equal to the row, where a resting container sits.
    Engine::Vector3 Get3DPosition() const;

    void SetStateRenderer(StateRenderer state);
    StateRenderer GetStateRenderer() const { return m_State; }

    // The container component on `g`, or nullptr when the node is free.
    BaseBlockContainer* GetBlockContainer() const;

    // Back to a fresh node: (0, 0), size 0, free, active, state Normal.
    void Reset();

    // Contract: called by the pool when the node is handed out again; the node
    // starts free and Normal even if whoever parked it did not reset it.
    void OnSpawned() override;

private:
    StateRenderer m_State = StateRenderer::Normal;
    // The last answer of GetBlockContainer (the match search asks thousands of times
    // a frame): for the object of that id, its first container component, whose id
    // tells whether it still exists.
    mutable const Engine::GameObject* m_FoundFor = nullptr;
    mutable int m_FoundForId = 0;
    mutable BaseBlockContainer* m_Found = nullptr;
    mutable int m_FoundId = 0;
};

}  // namespace Tavo::Features::GamePlay
