#pragma once
// Configuration read by the board: falling speed and the container templates
// (GameplayConfig), the node template (GridConfig) and the tie band template
// (TieSquareConfig). Numbers come from JSON files; templates are code, so the board
// sets the template pointers when it registers its templates.

#include <string>

#include "engine/json_record.h"
#include "level_data/common_types.h"

namespace Engine {
struct Prefab;
}

namespace Tavo::Features::GamePlay {

class GameplayConfig {
public:
    // A dropped container moves min(dt × (start + acceleration × dt), 0.4) per frame.
    float blockFallingStartSpeed = 18.0f;
    float blockFallingAcceleration = 40.0f;
    const Engine::Prefab* prefabNormalBlockContainer = nullptr;
    const Engine::Prefab* prefabFrozenBlockContainer = nullptr;
    const Engine::Prefab* prefabWoodenBlockContainer = nullptr;
    const Engine::Prefab* prefabCandyForCollectingInGame = nullptr;

    // The wooden template for Wooden, the frozen one for Frozen, else the normal one.
    const Engine::Prefab* GetPrefabBlockContainer(Common::BlockContainerType kind) const {
        if (kind == Common::BlockContainerType::Wooden) return prefabWoodenBlockContainer;
        if (kind == Common::BlockContainerType::Frozen) return prefabFrozenBlockContainer;
        return prefabNormalBlockContainer;
    }

    static void DescribeJson(Engine::Json::Shape<GameplayConfig>& s) {
        s.Field("blockFallingStartSpeed", &GameplayConfig::blockFallingStartSpeed)
            .Field("blockFallingAcceleration", &GameplayConfig::blockFallingAcceleration);
    }
    // A container must always fall: a start speed of 0 or less never lands it, and a
    // negative acceleration could lift it.
    static void Validate(const GameplayConfig& c, Engine::Json::ReadReport& report) {
        if (!(c.blockFallingStartSpeed > 0.0f))
            report.Add("$.blockFallingStartSpeed", "expected a speed above 0, found " +
                                                       std::to_string(c.blockFallingStartSpeed));
        if (!(c.blockFallingAcceleration >= 0.0f))
            report.Add("$.blockFallingAcceleration",
                       "expected an acceleration of 0 or more, found " +
                           std::to_string(c.blockFallingAcceleration));
    }
};

class GridConfig {
public:
    const Engine::Prefab* prefabGridNode = nullptr;
    static void DescribeJson(Engine::Json::Shape<GridConfig>&) {}
};

}  // namespace Tavo::Features::GamePlay

namespace Tavo::Features::SquareTie {

class TieSquareConfig {
public:
    const Engine::Prefab* tieLineSegmentPrefab = nullptr;
    static void DescribeJson(Engine::Json::Shape<TieSquareConfig>&) {}
};

}  // namespace Tavo::Features::SquareTie
