/*
 * Tracks the remaining levels of a wooden box and breaks it when they run out. Merges beside the
 * box and loaded data both go through SetLevel, which compares the old level with the new one to
 * tell a real break from a load at 0.
 */
#include "board/wooden_block_container.h"

#include "board/board_effects.h"
#include "board/group_wooden.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"

namespace Tavo::Features::GamePlay {

void WoodenBlockContainer::SetLevel(int level) {
    const int oldLevel = m_CurrentLevel;
    // Stored before the event is raised, so listeners already see the box as empty.
    m_CurrentLevel = level;
    // Another hit on a broken box takes 0 to -1 and stops here.
    if (level < 0) return;
    if (level == 0) {
        if (groupWooden) groupWooden->SetLevel(0);
        // Loading or resetting to 0 is no break: only a box that stood breaks.
        if (oldLevel <= 0) return;
        Common::EventDispatcher::RaiseEvent(EventList::GamePlay::RESOLVED_WOODEN_BOX);
        SpawnWoodBreakEffect();
        ReleaseGridNode();
        gameObject()->SetActive(false);
        return;
    }
    if (groupWooden) groupWooden->SetLevel(level);
}

void WoodenBlockContainer::OnNeighborDoMerge() {
    SpawnWoodBreakEffect();
    SetLevel(m_CurrentLevel - 1);
}

void WoodenBlockContainer::LoadData(const LevelItemContainer& content) {
    BaseBlockContainer::LoadData(content);
    SetLevel(content.woodenLevel);
}

void WoodenBlockContainer::Reset() {
    BaseBlockContainer::Reset();
    // Set directly, because SetLevel(0) on a standing box would break it.
    m_CurrentLevel = 0;
}

void WoodenBlockContainer::SpawnWoodBreakEffect() {
    SpawnBoardEffect({BoardEffect::WoodExplosion, transform()->position(), 1.5f});
}

}  // namespace Tavo::Features::GamePlay
