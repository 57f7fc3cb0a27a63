/*
 * Shows the box look for a level, or hides the group when no level is left.
 */
#include "board/group_wooden.h"

#include <algorithm>

namespace Tavo::Features::GamePlay {

void GroupWooden::SetLevel(int level) {
    for (Engine::GameObject* look : levelObjects)
        if (look) look->SetActive(false);
    if (level <= 0) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    const int count = static_cast<int>(levelObjects.size());
    if (count == 0) return;
    // With two looks, level 4 gives min(4, 2) - 1 = index 1; the early returns above keep the
    // index from going below 0.
    Engine::GameObject* look = levelObjects[std::min(level, count) - 1];
    if (look) look->SetActive(true);
}

}  // namespace Tavo::Features::GamePlay
