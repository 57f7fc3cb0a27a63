#pragma once
// The ice overlays of a frozen container, one per level (the first is level 1).
// Exactly the overlay of the current level is shown; level 0 shows none.

#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"

namespace Tavo::Features::GamePlay {

class GroupFrozen : public Engine::Behaviour {
public:
    std::vector<Engine::GameObject*> frozenLevels;

    // A level above the number of overlays shows the last one, so deep ice is never
    // drawn as no ice.
    void SetFrozenLevel(int level);
    int GetMaxFrozenLevel() const { return static_cast<int>(frozenLevels.size()); }
    int GetFrozenLevel() const { return m_CurrentLevel; }

private:
    int m_CurrentLevel = 0;
};

}  // namespace Tavo::Features::GamePlay
