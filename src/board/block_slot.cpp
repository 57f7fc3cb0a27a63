/*
 * Decides whether a slot can take part in a merge, checking both pointers before using them.
 */
#include "board/block_slot.h"

#include "board/base_block.h"
#include "board/base_block_container.h"

namespace Tavo::Features::GamePlay {

bool BlockSlot::IsAvailableForMerging() const {
    return block && blockContainer && blockContainer->IsCanMerging() &&
           block->GetItemType() == ItemType::Jelly;
}

}  // namespace Tavo::Features::GamePlay
