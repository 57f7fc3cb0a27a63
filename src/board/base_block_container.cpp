/*
 * Runs a container of two by two quarters: which block covers which quarter, and how the container
 * falls through the grid. LoadData resets everything, then switches on the ready-made corner
 * blocks and gives them slots; after blocks are removed, Resolve spreads the rest over the free
 * quarters, and the scale calls show the result. A node's g field records which object occupies
 * it. There are two ways down: Update moves a container in the Falling state frame by frame and
 * raises the landing event, while CheckAndFallToNewGridNode books the target node and tweens
 * there.
 */
#include "board/base_block_container.h"

#include <algorithm>
#include <any>
#include <array>
#include <span>
#include <utility>

#include "board/base_block.h"
#include "board/block_falling_settings.h"
#include "board/gameplay_events.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/group_block.h"
#include "board/jelly_block.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/pool.h"

namespace Tavo::Features::GamePlay {

using Engine::Vector3;

// Slots are indexed column first, then row, with y 0 as the bottom row. Each slot holds this
// object's address, so a container must stay where it was built.
BaseBlockContainer::BaseBlockContainer() {
    for (int x = 0; x < 2; ++x)
        for (int y = 0; y < 2; ++y) {
            slots[x][y].x = x;
            slots[x][y].y = y;
            slots[x][y].blockContainer = this;
        }
}

// --- virtual operations ----------------------------------------------------------

bool BaseBlockContainer::IsOnlyCandyContainer() const {
    // Exactly one block counts: two candies, or a candy beside a jelly, answer false.
    return blocks.size() == 1 && blocks.front()->GetItemType() == ItemType::Candy;
}

bool BaseBlockContainer::IsCanMerging() const {
    return true;
}

// Drops the container to the lowest free node reachable without a gap and returns the seconds the
// fall takes, or 0 when there is no grid, no node or no room below. The parameter has no effect
// here.
float BaseBlockContainer::CheckAndFallToNewGridNode(bool /*forceFalling*/) {
    // A fall still in flight is finished first, so the position names the node the
    // board's books give this container.
    Engine::DOTween::Kill(FallingTweenId(), true);
    Grid* grid = GetGrid();
    if (!grid) return 0.0f;
    GridNode* node = grid->GetGridNode(transform()->position());
    GridNode* below = grid->GetNeighborByDirection(node, Grid::Direction::Down);
    if (!node || !below || below->g) return 0.0f;

    // Walks down until the next node is occupied or the grid ends. With three free nodes below and
    // an occupied fourth, the target is the third.
    GridNode* target = below;
    while (GridNode* next = grid->GetNeighborByDirection(target, Grid::Direction::Down)) {
        if (next->g) break;
        target = next;
    }
    // The books change before the tween starts, so a container above that is checked next already
    // sees this node free and the target taken. The old node is cleared only if it still names
    // this container.
    if (node->g == gameObject()) node->g = nullptr;
    target->g = gameObject();
    // A landing bounce still under way would pull the container back up.
    Engine::DOTween::Kill(BounceTweenId(), true);
    // The time is the same for any distance, so containers that start together also arrive
    // together.
    Engine::DOMove(transform(), target->Get3DPosition(), kFallAfterMergeTime)
        .SetEase(Engine::Ease::InQuad)
        .SetId(FallingTweenId());
    return kFallAfterMergeTime;
}

// Grows the remaining blocks until no quarter is free. Each pass hands out one quarter, or all of
// them when a single block is left, and the smallest block goes first. Two single blocks on a
// diagonal, (0,0) and (1,1), end as two halves: the first takes (1,0), then the other takes (0,1).
void BaseBlockContainer::Resolve() {
    // Runs for every container a cascade step touches: the free and near slots are
    // worked out in place rather than through the list-returning getters.
    auto slotCount = [](const BaseBlock* b) { return b->GetOccupiedSlots().size(); };
    // Looks sideways first, then up or down, so a single block prefers to become wide rather than
    // tall. Null means both neighbours are covered.
    auto firstFree = [this](const BlockSlot* slot) -> BlockSlot* {
        if (!slot || slot->x < 0 || slot->x > 1 || slot->y < 0 || slot->y > 1) return nullptr;
        for (BlockSlot* near : {&slots[1 - slot->x][slot->y], &slots[slot->x][1 - slot->y]})
            if (!near->block) return near;
        return nullptr;
    };
    while (!blocks.empty()) {
        std::array<BlockSlot*, 4> freeSlots{};
        size_t freeCount = 0;
        for (BlockSlot* s : AllSlots())
            if (!s->block) freeSlots[freeCount++] = s;
        if (freeCount == 0) break;
        if (blocks.size() == 1) {
            blocks.front()->AddOccupiedSlots(std::span(freeSlots.data(), freeCount));
            break;
        }
        // Fewest quarters first, ties in their current order (a stable insertion
        // sort: at most four blocks, and no buffer as std::stable_sort takes).
        for (size_t i = 1; i < blocks.size(); ++i)
            for (size_t j = i; j > 0 && slotCount(blocks[j]) < slotCount(blocks[j - 1]); --j)
                std::swap(blocks[j], blocks[j - 1]);
        bool grew = false;
        BaseBlock* first = blocks[0];
        // Only a block of one quarter grows here, since its first slot is then its whole area.
        if (slotCount(first) == 1) {
            if (BlockSlot* s = firstFree(first->GetOccupiedSlots().front())) {
                first->AddOccupiedSlot(s);
                // With three single blocks the first may sit diagonal to the free quarter and
                // touch no free one. For example, (0,0) cannot reach (1,1), but either of the
                // other two can, so the second block takes it.
                grew = true;
            } else if (BaseBlock* second = blocks[1]; !second->GetOccupiedSlots().empty()) {
                if (BlockSlot* s2 = firstFree(second->GetOccupiedSlots().front())) {
                    second->AddOccupiedSlot(s2);
                    grew = true;
                }
            }
        }
        // Well-formed contents always grow; a content with blocks that cover no
        // quarter could not, and must not hang the game.
        if (!grew) {
            Engine::Debug::LogWarning("Resolve could not fill the container's free quarters");
            break;
        }
    }
    // Growing may have added top-row quarters, which changes the depth.
    for (BaseBlock* b : blocks)
        b->ReCalculateLocalPosition();
}

void BaseBlockContainer::SetLevel(int /*level*/) {}

int BaseBlockContainer::GetLevel() const {
    return 0;
}

void BaseBlockContainer::OnNeighborDoMerge() {}

// The old content must be gone first, because the same block objects are used again. Items whose
// group or corner block is missing are skipped, and their quarters stay free.
void BaseBlockContainer::LoadData(const LevelItemContainer& content) {
    Reset();
    data = content;
    for (const LevelItemData& item : content.levelItemDataCollection) {
        const bool jelly = item.itemType == ItemType::Jelly;
        GroupBlock* group = jelly ? groupBlockJelly : groupBlockCandy;
        if (!group) continue;
        BaseBlock* block = group->GetBlockPrefabByPosition(item.GetPosition());
        if (!block) continue;
        if (std::find(blocks.begin(), blocks.end(), block) != blocks.end()) {
            // Two items of one kind at one corner would share a block object.
            Engine::Debug::LogWarning("Container content has two blocks at one corner");
            continue;
        }
        // The scratch list is shared by all items; without clearing it, a block would also claim
        // the quarters of the item before it.
        m_SlotScratch.clear();
        item.AppendSlots(slots, m_SlotScratch);
        block->SetOccupiedSlots(m_SlotScratch);
        block->gameObject()->SetActive(true);
        if (jelly) static_cast<JellyBlock*>(block)->SetType(item.jellyType);
        blocks.push_back(block);
    }
}

bool BaseBlockContainer::IsEmptyContainer() const {
    return blocks.empty();
}

void BaseBlockContainer::SetActivePhysicAllJellyBlock(bool active) {
    for (BaseBlock* b : blocks)
        if (auto* jelly = dynamic_cast<JellyBlock*>(b)) jelly->SetActivePhysic(active);
}

// Blocks forget their slots and slots forget their blocks, so neither side keeps a stale pointer.
// Both tweens are stopped where they are, without jumping to their end. The grid's books are not
// touched; ReleaseGridNode does that.
void BaseBlockContainer::Reset() {
    for (GroupBlock* group : {groupBlockJelly, groupBlockCandy}) {
        if (!group) continue;
        for (BaseBlock* b :
             {group->bottomLeft, group->bottomRight, group->topLeft, group->topRight})
            if (b) b->ResetBlock();
        group->DisableAllBlock();
    }
    Engine::DOTween::Kill(BounceTweenId());
    Engine::DOTween::Kill(FallingTweenId());
    for (auto& column : slots)
        for (BlockSlot& s : column) {
            s.block = nullptr;
            s.blockContainer = this;
        }
    blocks.clear();
    currentState = State::Idling;
}

// Entering Controlling switches the jelly physics on; other states leave it as it is. Falling is
// what makes Update move the container.
void BaseBlockContainer::SetState(State state) {
    currentState = state;
    if (state == State::Controlling) SetActivePhysicAllJellyBlock(true);
}

// --- slots and blocks --------------------------------------------------------------

BlockSlot* BaseBlockContainer::GetSlot(int x, int y) {
    if (x < 0 || x > 1 || y < 0 || y > 1) return nullptr;
    return &slots[x][y];
}

std::vector<BlockSlot*> BaseBlockContainer::GetFreeSlots() {
    std::vector<BlockSlot*> out;
    for (BlockSlot* s : GetAllSlots())
        if (!s->block) out.push_back(s);
    return out;
}

// Returns the sideways neighbour, then the one in the other row, whether free or covered: (0,1)
// gives (1,1) and (0,0).
std::vector<BlockSlot*> BaseBlockContainer::GetNearSlots(const BlockSlot* slot) {
    if (!slot || slot->x < 0 || slot->x > 1 || slot->y < 0 || slot->y > 1) return {};
    return {&slots[1 - slot->x][slot->y], &slots[slot->x][1 - slot->y]};
}

std::vector<BlockSlot*> BaseBlockContainer::GetAllSlots() {
    return {&slots[0][0], &slots[0][1], &slots[1][0], &slots[1][1]};
}

// Only the list entry goes; the slots still point to the block until its Dispose frees them.
void BaseBlockContainer::RemoveBlock(const BaseBlock* block) {
    auto it = std::find(blocks.begin(), blocks.end(), block);
    if (it != blocks.end()) blocks.erase(it);
}

// Found from the current world position, so during a movement the answer can change from frame to
// frame.
GridNode* BaseBlockContainer::GetGridNode() const {
    Grid* grid = GetGrid();
    return grid ? grid->GetGridNode(transform()->position()) : nullptr;
}

// --- animations ----------------------------------------------------------------------

float BaseBlockContainer::PlayResolveAnimation() {
    // The blocks animate side by side, so the longest time is the one to wait for; an empty
    // container gives 0.
    float longest = 0.0f;
    for (BaseBlock* b : blocks)
        longest = std::max(longest, b->PlayResolveAnimation());
    return longest;
}

void BaseBlockContainer::ForceAllBlockUpdateScale() {
    for (BaseBlock* b : blocks)
        b->UpdateScale();
}

float BaseBlockContainer::PlayBounceAnimation() {
    const std::string& id = BounceTweenId();
    // A bounce in progress ends at its resting height before the next one starts.
    Engine::DOTween::Kill(id, true);
    // Read after the old bounce has been finished; read in mid-dip, it would leave the container
    // lower after every bounce.
    const float restY = transform()->position().y;
    Engine::Sequence sequence = Engine::DOTween::Sequence();
    sequence.SetId(id).SetTarget(gameObject());
    sequence.Append(Engine::DOMoveY(transform(), restY - kBounceDepth, kBounceHalfTime));
    sequence.Append(Engine::DOMoveY(transform(), restY, kBounceHalfTime));
    return 2.0f * kBounceHalfTime;
}

// --- falling ----------------------------------------------------------------------------

void BaseBlockContainer::Update() {
    if (currentState != State::Falling) return;
    const float dt = Engine::Time::deltaTime();
    const BlockFallingSettings settings = CurrentBlockFallingSettings();
    // The cap keeps a long frame from carrying the container past a node unchecked.
    const float step =
        std::min(dt * (settings.blockFallingStartSpeed + settings.blockFallingAcceleration * dt),
                 kMaxFallStep);
    Vector3 candidate = transform()->position();
    candidate.y -= step;

    Grid* grid = GetGrid();
    GridNode* node = grid ? grid->GetGridNode(candidate) : nullptr;
    if (node) {
        GridNode* below = grid->GetNeighborByDirection(node, Grid::Direction::Down);
        // Lands only when the way down is closed and the step has reached the node's centre
        // height; above that height it keeps sinking, even over an occupied node. Snapping to the
        // node removes any overshoot.
        if ((!below || below->g) && candidate.y <= node->Get2DPosition().y) {
            transform()->SetPosition(node->Get3DPosition());
            Common::EventDispatcher::RaiseEvent(EventList::GamePlay::BLOCK_LANDING,
                                                std::any(BlockContainerLanded{this, node}));
            // Set after the event call has returned, so a state given during that call is replaced
            // by Idling.
            currentState = State::Idling;
            return;
        }
    }
    transform()->SetPosition(candidate);
}

// Stops movement only; blocks and slots keep their content until the next LoadData resets them.
void BaseBlockContainer::OnRecycled() {
    Engine::DOTween::Kill(BounceTweenId());
    Engine::DOTween::Kill(FallingTweenId());
    currentState = State::Idling;
}

void BaseBlockContainer::ReleaseGridNode() {
    GridNode* node = GetGridNode();
    // A node that meanwhile names another object keeps its entry.
    if (node && node->g == gameObject()) node->g = nullptr;
}

Grid* BaseBlockContainer::GetGrid() {
    return Tavo::Pool::Get<Grid>();
}

}  // namespace Tavo::Features::GamePlay
