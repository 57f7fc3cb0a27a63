#pragma once
// A wooden box: holds nothing, never merges and never falls. Every merge next to it
// takes one level off; at level 0 it breaks (raising "Gameplay.RESOLVED_WOODEN_BOX"),
// hides itself and frees its node.

#include "board/base_block_container.h"

namespace Tavo::Features::GamePlay {

class GroupWooden;

class WoodenBlockContainer : public BaseBlockContainer {
public:
    GroupWooden* groupWooden = nullptr;

    // Contract: never.
    bool IsOnlyCandyContainer() const override { return false; }
    // Contract: never.
    bool IsCanMerging() const override { return false; }
    // Contract: 0; a box never falls.
    float CheckAndFallToNewGridNode(bool /*forceFalling*/ = false) override { return 0.0f; }
    // Contract: shows the look of `level`; at 0 breaks the box (event, effect, hidden,
    // node freed); a negative level does nothing more.
    void SetLevel(int level) override;
    // Contract: the current wooden level.
    int GetLevel() const override { return m_CurrentLevel; }
    // Contract: the wood-break effect, then one level off.
    void OnNeighborDoMerge() override;
    // Contract: the base load, then the wooden level.
    void LoadData(const LevelItemContainer& content) override;
    // Contract: always Wooden.
    BlockContainerType GetBlockContainerType() const override { return BlockContainerType::Wooden; }
    // Contract: broken (level 0 or less).
    bool IsEmptyContainer() const override { return m_CurrentLevel <= 0; }
    // Contract: the base reset; the level goes back to 0 without any event.
    void Reset() override;

private:
    void SpawnWoodBreakEffect();

    int m_CurrentLevel = 0;
};

}  // namespace Tavo::Features::GamePlay
