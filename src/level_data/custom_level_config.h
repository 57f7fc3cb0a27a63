#pragma once
// Per-level overrides: a level's move budget and objectives changed, and its tie
// squares added, without editing the level document.

#include <cstdint>
#include <vector>

#include "engine/json_record.h"
#include "engine/math.h"
#include "level_data/level_item.h"

namespace Tavo::Features::LevelV2 {

using Common::ItemType;
using Common::JellyType;
using GamePlay::LevelItemContainer;
using GamePlay::LevelObjective;

struct ParticularColorObjective {
    JellyType jellyType = JellyType::Default;
    std::int32_t number = 0;
    static void DescribeJson(Engine::Json::Shape<ParticularColorObjective>& s) {
        s.Field("jellyType", &ParticularColorObjective::jellyType)
            .Field("number", &ParticularColorObjective::number);
    }
};

// A tie band across one row, from the container at startPoint to the one at
// endPoint (board coordinates: column, row).
struct TieSquareModel {
    Engine::Vector2Int startPoint;
    Engine::Vector2Int endPoint;
    static void DescribeJson(Engine::Json::Shape<TieSquareModel>& s) {
        s.Field("startPoint", &TieSquareModel::startPoint)
            .Field("endPoint", &TieSquareModel::endPoint);
    }
};

class CustomLevelModel {
public:
    enum class CustomType : std::int32_t { Replace = 0, Addition = 1 };

    std::int32_t levelId = 0;
    std::vector<ParticularColorObjective> particularColorObjectives;
    std::int32_t candyObjective = 0;
    std::int32_t rainbowObjective = 0;
    std::int32_t frozenObjective = 0;
    std::int32_t move = 0;  // the budget (Replace) or moves to add (Addition)
    CustomType customType = CustomType::Replace;
    std::vector<LevelItemContainer> levelItemContainers;  // carried, not played
    std::vector<TieSquareModel> tieSquareData;

    LevelObjective GetCandyLevelObjective() const { return {ItemType::Candy, candyObjective}; }
    LevelObjective GetFrozenLevelObjective() const { return {ItemType::Frozen, frozenObjective}; }
    LevelObjective GetRainbowLevelObjective() const {
        return {ItemType::Jelly, rainbowObjective, JellyType::Rainbow};
    }
    std::vector<LevelObjective> GetAllParticularColorLevelObjectives() const;

    static void DescribeJson(Engine::Json::Shape<CustomLevelModel>& s) {
        using M = CustomLevelModel;
        s.Field("levelId", &M::levelId)
            .Field("particularColorObjectives", &M::particularColorObjectives)
            .Field("candyObjective", &M::candyObjective)
            .Field("rainbowObjective", &M::rainbowObjective)
            .Field("frozenObjective", &M::frozenObjective)
            .Field("move", &M::move)
            .Field("customType", &M::customType)
            .Field("levelItemContainers", &M::levelItemContainers)
            .Field("tieSquareData", &M::tieSquareData);
    }
};

class CustomLevelConfig {
public:
    std::vector<CustomLevelModel> customLevelData;

    // The first model for that level, or nullptr.
    const CustomLevelModel* GetCustomLevelModel(std::int32_t levelId) const;
    // The objectives after the override of `level` (a level without a model keeps
    // its own). Replace builds a new list; Addition adds to the existing kinds.
    std::vector<LevelObjective> GetLevelObjectives(const std::vector<LevelObjective>& objectives,
                                                   std::int32_t level) const;
    // The tie squares of `level`, or nullptr when the level has no model.
    const std::vector<TieSquareModel>* GetSquareData(std::int32_t level) const;
    // The budget after the move override of the level with this id: budget + move
    // (Addition), move (Replace), or the budget unchanged without a model.
    std::int32_t GetMoveCount(std::int32_t budget, std::int32_t levelId) const;

    static void DescribeJson(Engine::Json::Shape<CustomLevelConfig>& s) {
        s.Field("customLevelData", &CustomLevelConfig::customLevelData);
    }
};

}  // namespace Tavo::Features::LevelV2
