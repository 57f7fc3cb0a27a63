#pragma once
// Match search: which jelly blocks merge after a container lands or is examined
// again, grouped by colour; which containers held them; which other containers
// touch them. Static functions that read the board through Pool and never change it.
//
// The rule: two different jelly blocks merge when they cover quarters that share an
// edge (inside one container or across the border of two containers on side-by-side
// or stacked nodes), both containers can merge, neither container is sandwiched by a
// tie, and the two have the same colour or one of them is a rainbow block. Merging
// spreads from the examined container through chains of such pairs. The visiting
// orders below decide the merge centre, the order of merge events and the order of
// the cascade, so they are part of the behaviour.

#include <deque>
#include <span>
#include <vector>

#include "engine/math.h"
#include "engine/ordered_map.h"
#include "level_data/common_types.h"

namespace Tavo::Features::GamePlay {

class BaseBlockContainer;
class BlockSlot;
class JellyBlock;
class TieLineSegment;

// Merge groups: colour (or Rainbow) to blocks, both in insertion order. A block is
// listed once per list but may be in two lists (a rainbow group and its colour's).
using MatchedBlocks = Engine::OrderedMap<Common::JellyType, std::vector<JellyBlock*>>;
// The running level's tie segments; null means the level has none.
using TieLineSegments = std::vector<TieLineSegment*>;

class LevelHelper {
public:
    // For each start slot in the given order ((0,0), (0,1), (1,0), (1,1) for a
    // container's GetAllSlots): a breadth-first search with its own visited list and
    // queue; the searches share only `matched`.
    static void SearchAllMatchedBlocks(std::span<BlockSlot* const> startSlots,
                                       MatchedBlocks& matched, const TieLineSegments* ties);
    // One step of the search from `slot`: records the pairs it finds and returns the
    // slots to continue from.
    static std::vector<BlockSlot*> BreadthFirstSearchJellyBlockFromSlot(
        BlockSlot* slot, std::vector<BlockSlot*>& visited, MatchedBlocks& matched,
        const TieLineSegments* ties);
    // The same step, appending the slots to continue from to `result`.
    static void SearchFromSlot(BlockSlot* slot, std::vector<BlockSlot*>& visited,
                               MatchedBlocks& matched, const TieLineSegments* ties,
                               std::vector<BlockSlot*>& result);

    // Every block of the groups, group after group in their order; a block that is in
    // two groups is listed twice.
    static std::vector<JellyBlock*> GetAllMatchedBlocks(const MatchedBlocks& matched);
    // The distinct containers of the blocks (container of each block's first slot),
    // in first-seen order.
    static std::vector<BaseBlockContainer*> GetAllBlockContainer(
        const std::vector<JellyBlock*>& blocks);
    // The distinct other containers sharing an edge with a quarter of the blocks,
    // covered or not (wooden boxes included), in first-seen order.
    static std::vector<BaseBlockContainer*> GetAllNeighborBlockContainer(
        const std::vector<JellyBlock*>& blocks,
        const std::vector<BaseBlockContainer*>& mergedContainers);
    // The mean of the world positions of the blocks' drawings (the merge centre).
    static Engine::Vector3 GetCenterOfBlockList(const std::vector<JellyBlock*>& blocks);

    static bool IsSandWitchedBlockContainer(const TieLineSegments* ties,
                                            const BaseBlockContainer* container);
    static bool IsATiedBlock(const TieLineSegments* ties, const BaseBlockContainer* container);

    static void SafeEnqueueBlockContainer(std::deque<BaseBlockContainer*>& queue,
                                          BaseBlockContainer* container);
    static void SafeAddBlockContainerToList(std::vector<BaseBlockContainer*>& list,
                                            BaseBlockContainer* container);
    // Appends `neighbor`, then `block`, to the colour's list, each unless present.
    static void SafeAddMatchedBlocksToDict(MatchedBlocks& matched, Common::JellyType colour,
                                           JellyBlock* neighbor, JellyBlock* block);
};

}  // namespace Tavo::Features::GamePlay
