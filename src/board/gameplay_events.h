#pragma once
// Event records raised and heard on the gameplay dispatcher. They travel by value
// inside the dispatcher's std::any payload.

#include <vector>

#include "engine/math.h"
#include "level_data/common_types.h"
#include "level_data/level_item.h"

namespace Tavo::Features::GamePlay {

class BaseBlockContainer;
class GridNode;

// "GamePlay.BLOCK_LANDING": a falling container came to rest above `gridNode`. The
// container has not claimed the node yet; the level controller does.
struct BlockContainerLanded {
    BaseBlockContainer* blockContainer = nullptr;
    GridNode* gridNode = nullptr;
};

// "GamePlay.UPDATE_GAMEPLAY_AREA": the board was built; the camera frames it.
struct UpdateGamePlayArea {
    Engine::Vector2 size;    // board width and height in world units
    Engine::Vector2 center;  // board centre
};

// "Gameplay.UPDATE_NEW_LEVEL_OBJECTIVES": the level's goals and starting move budget.
struct UpdateNewLevelObjectives {
    std::vector<LevelObjective> levelObjectives;
    int moves = 0;
};

// "Gameplay.MERGED_JELLY_BLOCKS": one merged block (a rainbow block reports Rainbow).
struct MergedJellyBlocks {
    Common::JellyType jellyType = Common::JellyType::Default;
    int amount = 1;
};

// "Gameplay.RESOLVED_CANDY_BLOCK": a candy was collected at this world position.
struct ResolvedCandyBlock {
    Engine::Vector3 position;
};

// "Gameplay.USE_HELPER_BY_USER": a screen asks the level to apply a booster.
struct UsingHelperByUser {
    Common::HelperType helperType = Common::HelperType::RainbowBlock;
};

}  // namespace Tavo::Features::GamePlay
