#pragma once
// A container: the two-by-two unit the player drops and that rests on one board
// node. It owns four quarter slots and the blocks covering them; normal, frozen and
// wooden containers differ through the virtual operations below.
//
// Sections: state and fields, virtual operations (in their contract order), slots
// and blocks, animations, falling.
//
// Object tree (see BlockContainerTemplates): the container root carries the
// container behaviour; children "jelly_group" and "candy_group" (GroupBlock) hold one
// block object per corner. Frozen containers add "frozen_group" (GroupFrozen) and
// wooden boxes "wooden_group" (GroupWooden). Containers come from the object pool;
// every reuse starts with LoadData, which resets slots and blocks.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "board/block_slot.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object_pool.h"
#include "engine/tween.h"
#include "level_data/level_item.h"

namespace Tavo::Features::GamePlay {

class BaseBlock;
class GroupBlock;
class Grid;
class GridNode;

class BaseBlockContainer : public Engine::Behaviour, public Engine::IPoolable {
public:
    enum class State : std::int32_t {
        Idling = 0,
        Falling = 1,
        Resolving = 2,
        Merging = 3,
        Controlling = 4
    };
    using BlockPosition = GamePlay::BlockPosition;

    static constexpr float kMaxFallStep = 0.4f;         // world units per frame
    static constexpr float kFallAfterMergeTime = 0.2f;  // seconds
    static constexpr float kBounceDepth = 0.1f;         // world units
    static constexpr float kBounceHalfTime = 0.1f;      // seconds

    // --- state and fields -----------------------------------------------------
    std::vector<BaseBlock*> blocks;  // in the order added, or as Resolve sorted them
    GroupBlock* groupBlockCandy = nullptr;
    GroupBlock* groupBlockJelly = nullptr;
    State currentState = State::Idling;
    BlockSlot slots[2][2];  // [x][y]
    LevelItemContainer data;

    BaseBlockContainer();

    // --- virtual operations -----------------------------------------------------
    // Contract: true when the container holds exactly one block and it is a candy
    // (and, for frozen ones, the ice is gone).
    virtual bool IsOnlyCandyContainer() const;
    // Contract: whether its jellies may merge now (normal: always; frozen: thawed;
    // wooden: never).
    virtual bool IsCanMerging() const;
    // Contract: called on resting containers when the board settles; drops the
    // container to the lowest free node below it at once in the board's books and
    // with a 0.2 s animation. Returns the seconds to wait (0 when it did not move).
    // The flag changes nothing.
    virtual float CheckAndFallToNewGridNode(bool forceFalling = false);
    // Contract: the remaining blocks grow into every free quarter (smallest block
    // first, sideways before up or down), then blocks take their depths.
    virtual void Resolve();
    // Contract: the obstacle level (frozen or wooden); nothing for normal ones.
    virtual void SetLevel(int level);
    // Contract: the obstacle level; 0 for normal containers.
    virtual int GetLevel() const;
    // Contract: called once per merge check when a merged block touched this
    // container; obstacles lose a level.
    virtual void OnNeighborDoMerge();
    // Contract: Reset, then show and place one block object per item of `content`.
    // The caller runs Resolve and ForceAllBlockUpdateScale afterwards.
    virtual void LoadData(const LevelItemContainer& content);
    // Contract: the kind of this container.
    virtual BlockContainerType GetBlockContainerType() const = 0;
    // Contract: true when nothing of the container is left to play with.
    virtual bool IsEmptyContainer() const;
    // Contract: switches the soft-body drawing of every jelly block on or off.
    virtual void SetActivePhysicAllJellyBlock(bool active);
    // Contract: hides every block object, stops the animations, empties the slots and
    // the block list, and returns to Idling.
    virtual void Reset();

    // Sets the state; entering Controlling switches the soft-body drawing on.
    void SetState(State state);

    // --- slots and blocks ---------------------------------------------------------
    BlockSlot* GetSlot(int x, int y);
    // Slots without a block, in the order (0,0), (0,1), (1,0), (1,1).
    std::vector<BlockSlot*> GetFreeSlots();
    // The horizontal partner (1-x, y), then the vertical partner (x, 1-y).
    std::vector<BlockSlot*> GetNearSlots(const BlockSlot* slot);
    // All four, in the order (0,0), (0,1), (1,0), (1,1).
    std::vector<BlockSlot*> GetAllSlots();
    // The same four held by value, for code that runs every cascade step.
    std::array<BlockSlot*, 4> AllSlots() {
        return {&slots[0][0], &slots[0][1], &slots[1][0], &slots[1][1]};
    }
    const std::vector<BaseBlock*>& GetAllBlocks() const { return blocks; }
    const LevelItemContainer& GetData() const { return data; }
    // Removes `block` from the block list (its slots are left to the caller).
    void RemoveBlock(const BaseBlock* block);
    // The node under the container's world position, or null.
    GridNode* GetGridNode() const;

    // --- animations -----------------------------------------------------------------
    // Every block's resolve animation; the longest duration (0.2 s, or 0 when empty).
    float PlayResolveAnimation();
    // Every block takes its scale at once.
    void ForceAllBlockUpdateScale();
    // Down 0.1 over 0.1 s and back over 0.1 s ("bounce_" + id). Returns 0.2.
    float PlayBounceAnimation();

    // --- falling ------------------------------------------------------------------------
    // Contract: while Falling, moves down one capped step per frame and lands on the
    // first node whose node below is missing or occupied.
    void Update() override;

    // Contract: called by the pool when the container is parked; stops its motion.
    void OnRecycled() override;

    const std::string& FallingTweenId() const {
        return Engine::InstanceTweenId(m_FallingTweenId, "falling_", GetInstanceID());
    }
    const std::string& BounceTweenId() const {
        return Engine::InstanceTweenId(m_BounceTweenId, "bounce_", GetInstanceID());
    }

protected:
    // Clears the node under the container when it is this container's.
    void ReleaseGridNode();
    static Grid* GetGrid();

private:
    mutable std::string m_FallingTweenId, m_BounceTweenId;
    std::vector<BlockSlot*> m_SlotScratch;  // LoadData's slots of one block
};

}  // namespace Tavo::Features::GamePlay
