#pragma once
// The looks of a wooden box, one per level (the first is level 1). Level 0 hides the
// whole group; a level above the number of looks shows the last one.

#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"

namespace Tavo::Features::GamePlay {

class GroupWooden : public Engine::Behaviour {
public:
    std::vector<Engine::GameObject*> levelObjects;

    void SetLevel(int level);
};

}  // namespace Tavo::Features::GamePlay
