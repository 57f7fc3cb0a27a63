/*
 * Shows the one ice overlay that fits the current level.
 */
#include "board/group_frozen.h"

#include <algorithm>

namespace Tavo::Features::GamePlay {

void GroupFrozen::SetFrozenLevel(int level) {
    m_CurrentLevel = level;
    // With three overlays, level 5 shows index 2 but is still stored as 5; level 0 gives index -1,
    // which matches none.
    const int shown = std::min(level, GetMaxFrozenLevel());
    for (int i = 0; i < GetMaxFrozenLevel(); ++i)
        if (frozenLevels[i]) frozenLevels[i]->SetActive(i == shown - 1);
}

}  // namespace Tavo::Features::GamePlay
