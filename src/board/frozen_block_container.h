#pragma once
// A frozen container: holds blocks under ice of one or more levels. Every merge next
// to it takes one level off; at level 0 it thaws (raising
// "Gameplay.RESOLVED_FROZEN_BLOCK") and from then on plays like a normal container.
// It does not fall until it has been hit at least once.

#include "board/base_block_container.h"

namespace Tavo::Features::GamePlay {

class GroupFrozen;

class FrozenBlockContainer : public BaseBlockContainer {
public:
    GroupFrozen* groupFrozen = nullptr;

    // Contract: only once thawed, and then the base test.
    bool IsOnlyCandyContainer() const override;
    // Contract: only once thawed (level 0 or less).
    bool IsCanMerging() const override;
    // Contract: 0 (no fall) while the level still equals the loaded level.
    float CheckAndFallToNewGridNode(bool forceFalling = false) override;
    // Contract: shows the ice of `level`, scales the blocks, raises the thaw event,
    // plays the ice-break effect when the level went down and frees the node when
    // nothing is left.
    void SetLevel(int level) override;
    // Contract: the current frozen level.
    int GetLevel() const override { return m_CurrentLevel; }
    // Contract: one level off while there is ice.
    void OnNeighborDoMerge() override;
    // Contract: the blocks, then the frozen level, remembered as the initial level.
    void LoadData(const LevelItemContainer& content) override;
    // Contract: always Frozen.
    BlockContainerType GetBlockContainerType() const override { return BlockContainerType::Frozen; }
    // Contract: no blocks and no ice left.
    bool IsEmptyContainer() const override;
    // Contract: the base reset; the level counters go back to 0 without any event.
    void Reset() override;

    int GetInitLevel() const { return m_InitLevel; }

private:
    int m_CurrentLevel = 0;
    int m_InitLevel = 0;
};

}  // namespace Tavo::Features::GamePlay
