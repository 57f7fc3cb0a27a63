/*
 * Adds an ice level to the shared container behaviour. LoadData sets the level and remembers it as
 * the starting one; a neighbouring merge then lowers it by one through SetLevel, which updates the
 * drawing and announces the thaw. Merging needs a level of zero, whereas falling only needs a
 * level that differs from the starting one.
 */
#include "board/frozen_block_container.h"

#include "board/base_block.h"
#include "board/board_effects.h"
#include "board/group_block.h"
#include "board/group_frozen.h"
#include "board/jelly_block.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"

namespace Tavo::Features::GamePlay {

bool FrozenBlockContainer::IsOnlyCandyContainer() const {
    return m_CurrentLevel <= 0 && BaseBlockContainer::IsOnlyCandyContainer();
}

bool FrozenBlockContainer::IsCanMerging() const {
    return m_CurrentLevel <= 0;
}

float FrozenBlockContainer::CheckAndFallToNewGridNode(bool forceFalling) {
    // A container loaded at level 3 stays put at 3 but may fall at 2, before it has thawed.
    if (m_CurrentLevel == m_InitLevel) return 0.0f;
    return BaseBlockContainer::CheckAndFallToNewGridNode(forceFalling);
}

void FrozenBlockContainer::SetLevel(int level) {
    // Saved before the overwrite because the thaw event and the ice effect both depend on the
    // direction of the change.
    const int oldLevel = m_CurrentLevel;
    m_CurrentLevel = level;
    if (groupFrozen) groupFrozen->SetFrozenLevel(level);

    const float groupScale = level > 2 ? 0.9f : 1.0f;
    for (GroupBlock* group : {groupBlockJelly, groupBlockCandy})
        if (group) group->transform()->SetLocalScale({groupScale, groupScale, groupScale});

    // Only a real thaw counts: loading or resetting never raises it.
    if (level == 0 && oldLevel > 0)
        Common::EventDispatcher::RaiseEvent(EventList::GamePlay::RESOLVED_FROZEN_BLOCK);

    // Leaves show only once the ice is gone; the cast also skips empty corners.
    if (groupBlockJelly)
        for (BaseBlock* b : {groupBlockJelly->bottomLeft, groupBlockJelly->bottomRight,
                             groupBlockJelly->topLeft, groupBlockJelly->topRight})
            if (auto* jelly = dynamic_cast<JellyBlock*>(b)) jelly->SetLeafVisible(level <= 0);

    if (level < oldLevel)
        SpawnBoardEffect({BoardEffect::IceExplosion, transform()->position(), 1.5f});

    // Ice can outlast the blocks, so the node is given up here when the last level goes and
    // nothing remains.
    if (IsEmptyContainer()) ReleaseGridNode();
}

void FrozenBlockContainer::OnNeighborDoMerge() {
    if (m_CurrentLevel > 0) SetLevel(m_CurrentLevel - 1);
}

void FrozenBlockContainer::LoadData(const LevelItemContainer& content) {
    BaseBlockContainer::LoadData(content);
    SetLevel(content.frozenLevel);
    // Must follow SetLevel, since it copies the level just loaded.
    m_InitLevel = m_CurrentLevel;
}

bool FrozenBlockContainer::IsEmptyContainer() const {
    return blocks.empty() && m_CurrentLevel <= 0;
}

void FrozenBlockContainer::Reset() {
    // The fields are cleared directly rather than through SetLevel, so a reset neither spawns ice
    // nor raises the thaw event.
    BaseBlockContainer::Reset();
    m_CurrentLevel = 0;
    m_InitLevel = 0;
}

}  // namespace Tavo::Features::GamePlay
