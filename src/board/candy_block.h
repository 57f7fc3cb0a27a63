#pragma once
// A candy block: collected, never merged. Its child "body" is the candy drawing
// (`meshRenderer`); `topOffset` is the drawing's top-edge shading offset.

#include "board/base_block.h"

namespace Tavo::Features::GamePlay {

class CandyBlock : public BaseBlock {
public:
    Engine::GameObject* meshRenderer = nullptr;
    Engine::Vector2 topOffset{};

    // Contract: sets the top-offset shading to (0, 0.1), then the block scale at once.
    void UpdateScale() override;
    // Contract: always Candy.
    ItemType GetItemType() const override { return ItemType::Candy; }
};

}  // namespace Tavo::Features::GamePlay
