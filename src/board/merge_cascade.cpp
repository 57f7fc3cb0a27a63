// The merge cascade of the level controller: after a landing (or a booster) it
// merges what touches the container under examination, lets the merged containers
// regrow, wears down the obstacles next to the merge, collects lone candies, lets
// containers fall into the gaps, and repeats for every container that was touched
// or moved until the board is still. Then it wins the level, or hands out the next
// container.
//
// Sections: cascade routine - one merge check - merge steps - fall pass - after
// remove lines.
#include <algorithm>
#include <cmath>
#include <limits>

#include "board/base_block.h"
#include "board/base_block_container.h"
#include "board/board_effects.h"
#include "board/gameplay_events.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/jelly_block.h"
#include "board/level_controller.h"
#include "board/level_helper.h"
#include "board/tie_line_segment.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"

namespace Tavo::Features::GamePlay {

namespace Events = EventList::GamePlay;

// Counts the running cascade routines; a stopped routine unwinds it too.
struct CascadeScope {
    explicit CascadeScope(NormalLevelController* c) : controller(c) {
        ++controller->m_RunningCascades;
    }
    ~CascadeScope() { --controller->m_RunningCascades; }
    // A copy would lower the counter a second time without having raised it.
    CascadeScope(const CascadeScope&) = delete;
    CascadeScope& operator=(const CascadeScope&) = delete;
    NormalLevelController* controller;
};

// ---- cascade routine ---------------------------------------------------------------

Engine::Routine NormalLevelController::IEMergeCascade(GridNode* startNode) {
    CascadeScope scope(this);
    // The combo counts colour groups over the whole cascade, so it is reset here and not in the
    // single checks.
    m_ComboCount = 0;
    ChangeState(State::Merging);
    co_await CheckAndMergeFromGridNode(startNode);

    Grid* grid = GetGrid();
    // The checks below append to this same queue, so the loop ends only once a check has neither
    // touched nor moved anything more.
    while (!m_QueuePrioritizeContainers.empty()) {
        BaseBlockContainer* container = m_QueuePrioritizeContainers.front();
        m_QueuePrioritizeContainers.pop_front();
        if (!container) continue;
        if (container->IsEmptyContainer()) {
            // One that already left the board is returned with the others below.
            if (!IsInactive(container)) RecycleContainer(container);
            continue;
        }
        // The node is looked up now, not when the container was queued, because a fall pass may
        // have moved it since.
        GridNode* node = grid->GetGridNode(container->transform()->position());
        co_await CheckAndMergeFromGridNode(node);
    }

    // Containers taken off the grid are kept until the queue has drained, since it may still hold
    // pointers to them. The IsInactive test above keeps one from being recycled there and again
    // here.
    for (BaseBlockContainer* container : m_InactiveContainers)
        RecycleContainer(container);
    m_InactiveContainers.clear();

    Dispatch(Events::COMPLETE_MERGE_ANIMATION);
    ChangeState(State::Idling);

    while (!m_QueueActionAfterMerge.empty()) {
        // The action is moved out and popped before it runs, so it may itself add to the queue. It
        // runs in the Idling state, which lets the test below notice a cascade it started.
        std::function<void()> action = std::move(m_QueueActionAfterMerge.front());
        m_QueueActionAfterMerge.pop_front();
        action();
    }
    // A postponed booster that began a cascade of its own hands the decisions below
    // to that cascade: deciding here as well would win or hand out twice.
    if (currentState == State::Merging) co_return;

    // The win is decided before the top row is looked at, so a finished level with a full top row
    // counts as won and no further container is handed out.
    if (IsCompleteLevel() && currentState != State::LevelWin) {
        Engine::Debug::LogWarning("Level Win");
        EventController::RaiseEvent(Events::LEVEL_WIN);
        ChangeState(State::LevelWin);
        co_return;
    }
    if (IsTopRowOccupied())
        EventController::RaiseEvent(Events::LEVEL_LOSE,
                                    EventParam(std::any{}, std::any(LoseType::OutOfSpace)));
    SpawnNextBlock();
    // One merged group alone is no combo; the event needs at least two.
    if (m_ComboCount > 1) Dispatch(Events::GET_COMBO_JELLY_BLOCK, m_ComboCount);
    Dispatch(Events::SPAWN_NEXT_BLOCK, m_CurrentBlockContainer);
}

// Row 0 is the bottom, so the top row is height - 1. The height test keeps an empty grid from
// asking for row -1.
bool NormalLevelController::IsTopRowOccupied() const {
    Grid* grid = GetGrid();
    if (grid->GetHeight() <= 0) return false;
    for (GridNode* node : grid->GetRow(grid->GetHeight() - 1))
        if (node->g) return true;
    return false;
}

// Callers use this before adding to m_InactiveContainers, which keeps each container in the list
// once and so recycled once.
bool NormalLevelController::IsInactive(const BaseBlockContainer* container) const {
    return std::find(m_InactiveContainers.begin(), m_InactiveContainers.end(), container) !=
           m_InactiveContainers.end();
}

// ---- one merge check ---------------------------------------------------------------

Engine::Routine NormalLevelController::CheckAndMergeFromGridNode(GridNode* node) {
    BaseBlockContainer* container = node ? node->GetBlockContainer() : nullptr;
    // Without a container that can merge the fall pass still runs, so a null node is a valid start
    // and gaps get closed.
    if (!container || !container->IsCanMerging()) {
        co_await IEUpdateAllGrid();
        co_return;
    }

    MatchedBlocks matched;
    LevelHelper::SearchAllMatchedBlocks(container->AllSlots(), matched,
                                        m_TieLineSegments ? &*m_TieLineSegments : nullptr);
    // Owners and neighbours are collected before the merge, because IEMergeBlocks takes the blocks
    // out of their containers.
    std::vector<JellyBlock*> all = LevelHelper::GetAllMatchedBlocks(matched);
    std::vector<BaseBlockContainer*> merged = LevelHelper::GetAllBlockContainer(all);
    std::vector<BaseBlockContainer*> neighbours =
        LevelHelper::GetAllNeighborBlockContainer(all, merged);

    // All colours merge at the same time, so the wait is the longest animation and not the sum:
    // 0.3 and 0.5 seconds wait 0.5.
    float mergeWait = 0.0f;
    for (auto& [colour, list] : matched)
        mergeWait = std::max(mergeWait, IEMergeBlocks(list));
    co_await Engine::WaitForSeconds(mergeWait);

    // Resolving has to follow the merge, as it sorts the containers by what is left in them.
    ResolveAllBlockContainer(merged);
    co_await Engine::WaitForSeconds(PlayAnimationResolveAllBlockContainer(merged));

    co_await Engine::WaitForSeconds(ImpactNeighborMerge(neighbours));

    co_await IEUpdateAllGrid();
}

// ---- merge steps -------------------------------------------------------------------

float NormalLevelController::IEMergeBlocks(const std::vector<JellyBlock*>& blocks) {
    // Called once per matched colour, so two colours merging in the same check already make a
    // combo of 2.
    ++m_ComboCount;
    Engine::Vector3 centre = LevelHelper::GetCenterOfBlockList(blocks);
    float direction = -1.0f;
    float longest = 0.0f;
    for (JellyBlock* block : blocks) {
        if (BaseBlockContainer* owner = block->GetBlockContainer()) owner->RemoveBlock(block);
        block->Dispose();
        float offsetScale = Engine::Random::Range(0.8f, 1.2f);
        float dx = block->transform()->position().x - centre.x;
        // The direction is the side of the centre the block lies on. A block level with the centre
        // takes the opposite of the one before it, so a vertical pair gets 1 and then -1. Blocks
        // at x 1, 2 and 3 around centre 2 get -1, 1 and 1.
        if (std::fabs(dx) > std::numeric_limits<float>::denorm_min())
            direction = dx > 0.0f ? 1.0f : -1.0f;
        else
            direction = -direction;
        longest = std::max(longest, block->PlayMergingAnimation(centre, direction, offsetScale));
    }
    // Each block is reported in an event of its own with a count of 1, so listeners have to add
    // them up.
    for (JellyBlock* block : blocks)
        Dispatch(Events::MERGED_JELLY_BLOCKS, MergedJellyBlocks{block->type, 1});
    // The list must not be empty here, because the explosion takes its colour from the first
    // block.
    if (!blocks.empty())
        SpawnBoardEffect({BoardEffect::JellyExplosion, centre, 1.5f, blocks.front()->type});
    if (m_ComboCount > 1) SpawnComboVfx(centre);
    return longest;
}

void NormalLevelController::SpawnComboVfx(Engine::Vector3 centre) {
    // The count is copied because m_ComboCount may rise further before the delayed call runs.
    int count = m_ComboCount;
    // Each combo step lies 0.1 further along negative z: height 10 and combo 3 give -10.3.
    float depth = -static_cast<float>(GetGrid()->GetHeight()) - 0.1f * static_cast<float>(count);
    Engine::Vector3 at{centre.x, centre.y, depth};
    // The icon pops up a moment after the merge starts, whatever the game speed.
    Engine::DOVirtual::DelayedCall(
        0.2f,
        [at, count] {
            // The spawner is looked up when the delay ends, so one set in the meantime is used,
            // and an empty one shows nothing.
            if (const ComboVfxSpawner& spawner = GetComboVfxSpawner()) spawner(at, count);
        },
        true)
        .SetTarget(this);
}

namespace {
ComboVfxSpawner& ComboSpawnerSlot() {
    // Being local to the function, the slot is built on first use, so a spawner can be set from
    // any start-up code whatever the order.
    static ComboVfxSpawner spawner;
    return spawner;
}
}  // namespace

void SetComboVfxSpawner(ComboVfxSpawner spawner) {
    ComboSpawnerSlot() = std::move(spawner);
}

const ComboVfxSpawner& GetComboVfxSpawner() {
    return ComboSpawnerSlot();
}

// Sorts the merged containers three ways. Empty ones leave the grid and wait for recycling, those
// with only candy have their ties handled and are collected in
// PlayAnimationResolveAllBlockContainer, and the rest are queued because their regrown blocks may
// match again.
void NormalLevelController::ResolveAllBlockContainer(
    const std::vector<BaseBlockContainer*>& merged) {
    Grid* grid = GetGrid();
    for (BaseBlockContainer* container : merged) {
        container->Resolve();
        GridNode* node = grid->GetGridNode(container->transform()->position());
        if (container->GetAllBlocks().empty()) {
            // The node is cleared only while it still holds this container, so another one
            // standing there is not wiped off the grid.
            if (node && node->g == container->gameObject()) node->g = nullptr;
            if (!IsInactive(container)) m_InactiveContainers.push_back(container);
            HandleTieLineSegments(container);
        } else if (container->IsOnlyCandyContainer()) {
            HandleTieLineSegments(container);
        } else {
            LevelHelper::SafeEnqueueBlockContainer(m_QueuePrioritizeContainers, container);
        }
    }
}

float NormalLevelController::PlayAnimationResolveAllBlockContainer(
    const std::vector<BaseBlockContainer*>& merged) {
    float longest = 0.0f;
    for (BaseBlockContainer* container : merged) {
        // The animations run side by side, so the longest one sets the wait. Candy containers are
        // collected within this loop, before that wait begins.
        longest = std::max(longest, container->PlayResolveAnimation());
        if (container->IsOnlyCandyContainer()) ResolveCandyBlock(container);
    }
    return longest;
}

float NormalLevelController::ImpactNeighborMerge(
    const std::vector<BaseBlockContainer*>& neighbours) {
    for (BaseBlockContainer* container : neighbours) {
        if (!container) continue;
        // The neighbour is told of the merge first and then queued, so its own check sees the
        // state the impact left behind.
        container->OnNeighborDoMerge();
        LevelHelper::SafeEnqueueBlockContainer(m_QueuePrioritizeContainers, container);
        if (container->IsOnlyCandyContainer()) ResolveCandyBlock(container);
    }
    // The impact asks for no waiting time of its own; the caller goes on to the fall pass.
    return 0.0f;
}

// Takes the container off the grid and hides it, but leaves the recycling to the end of the
// cascade. The event carries the position, so listeners need not ask the hidden container for it.
float NormalLevelController::ResolveCandyBlock(BaseBlockContainer* container) {
    if (!IsInactive(container)) m_InactiveContainers.push_back(container);
    Engine::Vector3 position = container->transform()->position();
    if (GridNode* node = GetGrid()->GetGridNode(position))
        if (node->g == container->gameObject()) node->g = nullptr;
    container->gameObject()->SetActive(false);
    Dispatch(Events::RESOLVED_CANDY_BLOCK, ResolvedCandyBlock{position});
    return 0.0f;
}

// ---- fall pass ---------------------------------------------------------------------

Engine::Routine NormalLevelController::IEUpdateAllGrid() {
    Grid* grid = GetGrid();
    const auto* ties = m_TieLineSegments ? &*m_TieLineSegments : nullptr;
    float longest = 0.0f;
    // Rows go from the bottom up, so a container that falls frees its cell before the one above it
    // is examined, and a whole stack can move down in one pass.
    for (int y = 0; y < grid->GetHeight(); ++y)
        for (int x = 0; x < grid->GetWidth(); ++x) {
            BaseBlockContainer* container = grid->GetGridNode(x, y)->GetBlockContainer();
            if (!container) continue;
            // An emptied container of the Normal type is left out, while other types take part
            // even without blocks.
            bool hasContent = !container->GetAllBlocks().empty() ||
                              container->GetBlockContainerType() != BlockContainerType::Normal;
            // A tied container stays where it is, even over a gap.
            if (!hasContent || LevelHelper::IsATiedBlock(ties, container)) continue;
            float fall = container->CheckAndFallToNewGridNode(false);
            // Whatever moved has new neighbours and needs a merge check of its own; one already
            // waiting for recycling is left out.
            if (fall > 0.0f && !IsInactive(container))
                LevelHelper::SafeEnqueueBlockContainer(m_QueuePrioritizeContainers, container);
            longest = std::max(longest, fall);
        }
    co_await Engine::WaitForSeconds(longest);
    co_await Engine::WaitForEndOfFrame();
}

// ---- after remove lines ------------------------------------------------------------

Engine::Routine NormalLevelController::IEMergeAfterRemoveLines(float fallTime) {
    // Held from before the wait, so the cascade counts as running while the containers still fall.
    // IEMergeCascade adds its own scope, which makes the count 2 until it ends.
    CascadeScope scope(this);
    ChangeState(State::Merging);
    co_await Engine::WaitForSeconds(fallTime);
    co_await Engine::WaitForEndOfFrame();
    Grid* grid = GetGrid();
    GridNode* last = nullptr;
    // The third row from the top: height 10 gives row 7. On a grid lower than 3 no row is read and
    // the cascade starts from a null node.
    int row = grid->GetHeight() - 3;
    if (row >= 0)
        for (GridNode* node : grid->GetRow(row))
            if (BaseBlockContainer* container = node->GetBlockContainer()) {
                LevelHelper::SafeEnqueueBlockContainer(m_QueuePrioritizeContainers, container);
                // The last container found in the row starts the cascade; the queue holds it too,
                // along with the others.
                last = node;
            }
    co_await IEMergeCascade(last);
}

}  // namespace Tavo::Features::GamePlay
