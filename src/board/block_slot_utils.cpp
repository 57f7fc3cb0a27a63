/*
 * Finds the quarters that share an edge with a given slot. GetNeighbors does the work with a fixed
 * table and returns at most four slots by value; GetAllNeighbor copies that result into a vector.
 * Steps across a border go through GetNeighborSlot, whose null results are dropped, so the list
 * gets shorter at the board's edge and beside free nodes.
 */
#include "board/block_slot_utils.h"

#include "board/base_block_container.h"
#include "board/block_slot.h"
#include "board/grid_node.h"

namespace Tavo::Features::GamePlay {

BlockSlot* BlockSlotUtils::GetNeighborSlot(const Grid* grid, const GridNode* node,
                                           Grid::Direction direction, int x, int y) {
    if (!grid || !node) return nullptr;
    GridNode* neighbor = grid->GetNeighborByDirection(node, direction);
    if (!neighbor || !neighbor->g) return nullptr;
    BaseBlockContainer* container = neighbor->GetBlockContainer();
    return container ? container->GetSlot(x, y) : nullptr;
}

std::vector<BlockSlot*> BlockSlotUtils::GetAllNeighbor(const BlockSlot* slot, const Grid* grid,
                                                       const GridNode* node,
                                                       BaseBlockContainer* container) {
    NeighborSlots found = GetNeighbors(slot, grid, node, container);
    return {found.begin(), found.end()};
}

NeighborSlots BlockSlotUtils::GetNeighbors(const BlockSlot* slot, const Grid* grid,
                                           const GridNode* node, BaseBlockContainer* container) {
    NeighborSlots out;
    if (!slot) return out;
    // The table below has entries only for 0 and 1 on each axis, so other coordinates give an
    // empty result.
    if (slot->x < 0 || slot->x > 1 || slot->y < 0 || slot->y > 1) return out;
    // The container's own partners, as its GetNearSlots lists them.
    if (container) {
        out.items[out.count++] = &container->slots[1 - slot->x][slot->y];
        out.items[out.count++] = &container->slots[slot->x][1 - slot->y];
    }

    using D = Grid::Direction;
    // One step over a border. The crossed axis flips and the other stays: slot (1, 0) going Right
    // reaches (0, 0), going Down (1, 1).
    struct Across {
        D direction;
        int x;
        int y;
    };
    // Across-border partners, indexed [slot.x][slot.y].
    static constexpr Across kAcross[2][2][2] = {
        {{{D::Left, 1, 0}, {D::Down, 0, 1}}, {{D::Left, 1, 1}, {D::Up, 0, 0}}},
        {{{D::Right, 0, 0}, {D::Down, 1, 1}}, {{D::Right, 0, 1}, {D::Up, 1, 0}}},
    };
    for (const Across& a : kAcross[slot->x][slot->y])
        if (BlockSlot* s = GetNeighborSlot(grid, node, a.direction, a.x, a.y))
            out.items[out.count++] = s;
    return out;
}

}  // namespace Tavo::Features::GamePlay
