#pragma once
// Which quarter of one container touches which quarter of its neighbour. Every
// quarter has at most four edge neighbours: the two other quarters of its own
// container that share an edge with it, and one quarter in each of the two
// containers across its outer edges. Diagonal quarters never touch.
//
//   slot (x, y)       across-border slots, in order
//   (0, 0)            Left neighbour's (1, 0), Down neighbour's (0, 1)
//   (1, 0)            Right neighbour's (0, 0), Down neighbour's (1, 1)
//   (0, 1)            Left neighbour's (1, 1), Up neighbour's (0, 0)
//   (1, 1)            Right neighbour's (0, 1), Up neighbour's (1, 0)

#include <vector>

#include "board/grid.h"

namespace Tavo::Features::GamePlay {

class BlockSlot;
class BaseBlockContainer;
class GridNode;

// The edge neighbours of one slot, without a heap allocation (the match search asks
// for them thousands of times a frame).
struct NeighborSlots {
    BlockSlot* items[4] = {};
    int count = 0;
    BlockSlot* const* begin() const { return items; }
    BlockSlot* const* end() const { return items + count; }
};

class BlockSlotUtils {
public:
    // Slot (x, y) of the container resting on the neighbour of `node` in
    // `direction`; null when that node is off the board or free.
    static BlockSlot* GetNeighborSlot(const Grid* grid, const GridNode* node,
                                      Grid::Direction direction, int x, int y);
    // The slots touching `slot` edge to edge: first the two inside `container`
    // (horizontal partner, then vertical partner), then the across-border ones of
    // the table above. `node` is the container's node. Covered or not: callers filter.
    static std::vector<BlockSlot*> GetAllNeighbor(const BlockSlot* slot, const Grid* grid,
                                                  const GridNode* node,
                                                  BaseBlockContainer* container);
    // The same slots in the same order.
    static NeighborSlots GetNeighbors(const BlockSlot* slot, const Grid* grid, const GridNode* node,
                                      BaseBlockContainer* container);
};

}  // namespace Tavo::Features::GamePlay
