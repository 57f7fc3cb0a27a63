/*
 * Derives a block's corner and a container's type from the stored fields at each call, so edits to
 * those fields show at once.
 */
#include "level_data/level_item.h"

#include <algorithm>

namespace Tavo::Features::GamePlay {

BlockPosition LevelItemData::GetPosition() const {
    auto covers = [&](int x, int y) {
        return std::find(occupiedCellPoints.begin(), occupiedCellPoints.end(),
                         Engine::Vector2Int(x, y)) != occupiedCellPoints.end();
    };
    // The test order decides, not list order: a block listing (1,1) then (1,0) gives BottomRight.
    if (covers(0, 0)) return BlockPosition::BottomLeft;
    if (covers(1, 0)) return BlockPosition::BottomRight;
    if (covers(0, 1)) return BlockPosition::TopLeft;
    if (covers(1, 1)) return BlockPosition::TopRight;
    return BlockPosition::BottomLeft;
}

BlockContainerType LevelItemContainer::GetBlockContainerType() const {
    if (woodenLevel > 0) return BlockContainerType::Wooden;
    if (frozenLevel > 0) return BlockContainerType::Frozen;
    return BlockContainerType::Normal;
}

}  // namespace Tavo::Features::GamePlay
