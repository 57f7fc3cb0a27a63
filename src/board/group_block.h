#pragma once
// The four block objects of one kind (jelly or candy) of a container, one per corner.

#include "board/base_block.h"
#include "engine/component.h"
#include "level_data/level_item.h"

namespace Tavo::Features::GamePlay {

class GroupBlock : public Engine::Behaviour {
public:
    BaseBlock* bottomLeft = nullptr;
    BaseBlock* bottomRight = nullptr;
    BaseBlock* topLeft = nullptr;
    BaseBlock* topRight = nullptr;

    // The block at that corner; any other value throws std::out_of_range("position").
    BaseBlock* GetBlockPrefabByPosition(BlockPosition position) const;
    // Hides all four.
    void DisableAllBlock();
};

}  // namespace Tavo::Features::GamePlay
