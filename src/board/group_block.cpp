/*
 * Maps a corner to its block and hides the blocks together; an unassigned corner gives null from
 * the lookup and is skipped when hiding.
 */
#include "board/group_block.h"

#include <stdexcept>

#include "engine/game_object.h"

namespace Tavo::Features::GamePlay {

BaseBlock* GroupBlock::GetBlockPrefabByPosition(BlockPosition position) const {
    switch (position) {
        case BlockPosition::BottomLeft:
            return bottomLeft;
        case BlockPosition::BottomRight:
            return bottomRight;
        case BlockPosition::TopLeft:
            return topLeft;
        case BlockPosition::TopRight:
            return topRight;
    }
    // Reached only by a value outside the four corners, such as one cast from an integer.
    throw std::out_of_range("position");
}

void GroupBlock::DisableAllBlock() {
    for (BaseBlock* b : {bottomLeft, bottomRight, topLeft, topRight})
        if (b) b->gameObject()->SetActive(false);
}

}  // namespace Tavo::Features::GamePlay
