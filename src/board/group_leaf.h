#pragma once
// The leaf decoration of a jelly block: one look per colour, indexed by the
// JellyType value, and a separate rainbow look. Exactly one is shown.

#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "level_data/common_types.h"

namespace Tavo::Features::GamePlay {

class GroupLeaf : public Engine::Behaviour {
public:
    std::vector<Engine::GameObject*> listColorLeaf;
    Engine::GameObject* rainbow = nullptr;

    // Hides every look, then shows the rainbow one or the colour's; a colour beyond
    // the list logs "Missing Leaf for <name>" and shows nothing.
    void SetLeafByJellyType(Common::JellyType type);
};

}  // namespace Tavo::Features::GamePlay
