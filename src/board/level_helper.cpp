/*
 * Finds groups of touching jelly blocks that merge and derives from them the containers involved
 * and a centre point. SearchAllMatchedBlocks runs the breadth-first search, SearchFromSlot does
 * each step, and the pairs collect in the caller's MatchedBlocks. GetAllMatchedBlocks flattens
 * those groups into the kind of block list the container and centre functions take. Duplicates are
 * kept out by linear lookups in plain lists, which preserves first-seen order.
 */
#include "board/level_helper.h"

#include <algorithm>

#include "board/base_block.h"
#include "board/base_block_container.h"
#include "board/block_slot.h"
#include "board/block_slot_utils.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/jelly_block.h"
#include "board/level_helper_ties.h"
#include "framework/pool.h"

namespace Tavo::Features::GamePlay {

using Common::JellyType;

namespace {
template <class List, class T>
bool Contains(const List& list, const T& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}
}  // namespace

// A pair reached again from a later start adds nothing, because SafeAddMatchedBlocksToDict skips
// blocks already in the list.
void LevelHelper::SearchAllMatchedBlocks(std::span<BlockSlot* const> startSlots,
                                         MatchedBlocks& matched, const TieLineSegments* ties) {
    // Reused for each start and kept from call to call (every landing and every
    // container a cascade moves is searched; the search never runs inside itself):
    // a queue is a list read from its front index.
    static std::vector<BlockSlot*> visited;
    static std::vector<BlockSlot*> queue;
    for (BlockSlot* start : startSlots) {
        if (!start) continue;
        // The start counts as visited from the outset, so no neighbour can lead back to it.
        visited.assign(1, start);
        queue.assign(1, start);
        // SearchFromSlot tests only the neighbours' containers against the ties, so the start's
        // own container has to be tested here.
        if (IsSandWitchedBlockContainer(ties, start->blockContainer)) continue;
        // The step appends to this same vector, which may reallocate it; an index and a size read
        // on each pass stay valid where iterators would not.
        for (std::size_t front = 0; front < queue.size(); ++front)
            SearchFromSlot(queue[front], visited, matched, ties, queue);
    }
}

std::vector<BlockSlot*> LevelHelper::BreadthFirstSearchJellyBlockFromSlot(
    BlockSlot* slot, std::vector<BlockSlot*>& visited, MatchedBlocks& matched,
    const TieLineSegments* ties) {
    std::vector<BlockSlot*> result;
    SearchFromSlot(slot, visited, matched, ties, result);
    return result;
}

// Expects the caller to have put `slot` in `visited` already; only neighbours are added here.
void LevelHelper::SearchFromSlot(BlockSlot* slot, std::vector<BlockSlot*>& visited,
                                 MatchedBlocks& matched, const TieLineSegments* ties,
                                 std::vector<BlockSlot*>& result) {
    if (!slot || !slot->IsAvailableForMerging()) return;
    auto* block = static_cast<JellyBlock*>(slot->block);
    BaseBlockContainer* container = slot->blockContainer;
    Grid* grid = Tavo::Pool::Get<Grid>();
    GridNode* node = grid ? grid->GetGridNode(container->transform()->position()) : nullptr;

    for (BlockSlot* neighbor : BlockSlotUtils::GetNeighbors(slot, grid, node, container)) {
        // Empty, unavailable and sandwiched neighbours are passed over without being marked
        // visited.
        if (!neighbor->block) continue;
        if (!neighbor->IsAvailableForMerging() || Contains(visited, neighbor) ||
            IsSandWitchedBlockContainer(ties, neighbor->blockContainer))
            continue;
        visited.push_back(neighbor);
        auto* other = static_cast<JellyBlock*>(neighbor->block);
        // Pointer equality means both slots belong to one block. No pair is recorded, so a block
        // spanning two slots does not form a group by itself.
        if (other == block) {
            result.push_back(neighbor);  // walk through the rest of a large block
            continue;
        }
        // The rainbow group takes in whatever touches a rainbow block. With red, rainbow and blue
        // in a row and the search starting at red, the list grows to rainbow, red, then blue; blue
        // is queued too and goes on to match its own colour.
        if (block->type == JellyType::Rainbow || other->type == JellyType::Rainbow) {
            SafeAddMatchedBlocksToDict(matched, JellyType::Rainbow, other, block);
            result.push_back(neighbor);
        }
        // A rainbow and a coloured block stop here, their pair being recorded above.
        if (other->type != block->type) continue;
        SafeAddMatchedBlocksToDict(matched, block->type, other, block);
        result.push_back(neighbor);
    }
}

std::vector<JellyBlock*> LevelHelper::GetAllMatchedBlocks(const MatchedBlocks& matched) {
    std::vector<JellyBlock*> out;
    for (const auto& [colour, list] : matched)
        out.insert(out.end(), list.begin(), list.end());
    return out;
}

std::vector<BaseBlockContainer*> LevelHelper::GetAllBlockContainer(
    const std::vector<JellyBlock*>& blocks) {
    std::vector<BaseBlockContainer*> out;
    for (const JellyBlock* block : blocks) {
        // Calling front() on an empty list is undefined, so a block without slots is skipped
        // first.
        if (!block || block->GetOccupiedSlots().empty()) continue;
        SafeAddBlockContainerToList(out, block->GetOccupiedSlots().front()->blockContainer);
    }
    return out;
}

std::vector<BaseBlockContainer*> LevelHelper::GetAllNeighborBlockContainer(
    const std::vector<JellyBlock*>& blocks,
    const std::vector<BaseBlockContainer*>& mergedContainers) {
    std::vector<BaseBlockContainer*> out;
    Grid* grid = Tavo::Pool::Get<Grid>();
    for (const JellyBlock* block : blocks) {
        if (!block) continue;
        BaseBlockContainer* container = block->GetBlockContainer();
        if (!container) continue;
        GridNode* node = grid ? grid->GetGridNode(container->transform()->position()) : nullptr;
        for (const BlockSlot* slot : block->GetOccupiedSlots())
            for (BlockSlot* neighbor : BlockSlotUtils::GetNeighbors(slot, grid, node, container)) {
                BaseBlockContainer* other = neighbor->blockContainer;
                // Neighbours can lie in the block's own container, so `mergedContainers` must
                // include the blocks' containers to keep them out of the result.
                if (other && !Contains(mergedContainers, other))
                    SafeAddBlockContainerToList(out, other);
            }
    }
    return out;
}

// Every listing counts, so a block in two groups weighs double: one at x = 0 listed twice and one
// at x = 3 give 1, not 1.5.
Engine::Vector3 LevelHelper::GetCenterOfBlockList(const std::vector<JellyBlock*>& blocks) {
    Engine::Vector3 sum{};
    int count = 0;
    for (const JellyBlock* block : blocks) {
        if (!block) continue;
        sum += block->GetBodyWorldPosition();
        ++count;
    }
    // An empty group has no centre; the origin keeps callers clear of a division by 0.
    return count ? sum / static_cast<float>(count) : Engine::Vector3{};
}

bool LevelHelper::IsSandWitchedBlockContainer(const TieLineSegments* ties,
                                              const BaseBlockContainer* container) {
    if (!ties || !container) return false;
    for (const TieLineSegment* segment : *ties)
        if (segment && TieSegmentSandwiches(*segment, container)) return true;
    return false;
}

// Wider than IsSandWitchedBlockContainer, since end points count as well. The search uses the
// narrower test, so a tie does not keep its end containers from merging.
bool LevelHelper::IsATiedBlock(const TieLineSegments* ties, const BaseBlockContainer* container) {
    if (!ties || !container) return false;
    for (const TieLineSegment* segment : *ties)
        if (segment &&
            (TieSegmentEnds(*segment, container) || TieSegmentSandwiches(*segment, container)))
            return true;
    return false;
}

// Duplicates are checked only against entries still waiting; a container already taken off the
// queue can be added again.
void LevelHelper::SafeEnqueueBlockContainer(std::deque<BaseBlockContainer*>& queue,
                                            BaseBlockContainer* container) {
    if (container && !Contains(queue, container)) queue.push_back(container);
}

void LevelHelper::SafeAddBlockContainerToList(std::vector<BaseBlockContainer*>& list,
                                              BaseBlockContainer* container) {
    if (!Contains(list, container)) list.push_back(container);
}

void LevelHelper::SafeAddMatchedBlocksToDict(MatchedBlocks& matched, JellyType colour,
                                             JellyBlock* neighbor, JellyBlock* block) {
    // Indexing creates the colour's list on first use, which also fixes the group's place in the
    // map's order.
    std::vector<JellyBlock*>& list = matched[colour];
    if (!Contains(list, neighbor)) list.push_back(neighbor);
    if (!Contains(list, block)) list.push_back(block);
}

}  // namespace Tavo::Features::GamePlay
