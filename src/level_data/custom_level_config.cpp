#include "level_data/custom_level_config.h"

#include <algorithm>
#include <limits>

namespace Tavo::Features::LevelV2 {

std::vector<LevelObjective> CustomLevelModel::GetAllParticularColorLevelObjectives() const {
    std::vector<LevelObjective> result;
    result.reserve(particularColorObjectives.size());
    for (const auto& entry : particularColorObjectives)
        result.emplace_back(ItemType::Jelly, entry.number, entry.jellyType);
    return result;
}

const CustomLevelModel* CustomLevelConfig::GetCustomLevelModel(std::int32_t levelId) const {
    for (const auto& model : customLevelData)
        if (model.levelId == levelId) return &model;
    return nullptr;
}

namespace {
// a + b held in the 32-bit range, so an override can never wrap a budget or an
// amount around (the override check refuses such values; this keeps play sound
// when one slips through).
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Grows the first objective that `matches` by `amount`, or appends `fallback`
// (even with an amount of 0, which is complete from the start).
template <class Match>
void AddTo(std::vector<LevelObjective>& list, Match matches, std::int32_t amount,
           const LevelObjective& fallback) {
    for (auto& objective : list) {
        if (!matches(objective)) continue;
        objective.amount = SaturatingAdd(objective.amount, amount);
        return;
    }
    list.push_back(fallback);
}
}  // namespace

std::vector<LevelObjective> CustomLevelConfig::GetLevelObjectives(
    const std::vector<LevelObjective>& objectives, std::int32_t level) const {
    const CustomLevelModel* model = GetCustomLevelModel(level);
    if (!model) return objectives;

    std::vector<LevelObjective> result = objectives;
    const auto particular = model->GetAllParticularColorLevelObjectives();
    if (model->customType == CustomLevelModel::CustomType::Replace) {
        result = particular;
        if (model->candyObjective > 0) result.push_back(model->GetCandyLevelObjective());
        if (model->frozenObjective > 0) result.push_back(model->GetFrozenLevelObjective());
        if (model->rainbowObjective > 0) result.push_back(model->GetRainbowLevelObjective());
        return result;
    }

    result.insert(result.end(), particular.begin(), particular.end());
    AddTo(
        result, [](const LevelObjective& o) { return o.itemType == ItemType::Candy; },
        model->candyObjective, model->GetCandyLevelObjective());
    AddTo(
        result, [](const LevelObjective& o) { return o.itemType == ItemType::Frozen; },
        model->frozenObjective, model->GetFrozenLevelObjective());
    AddTo(
        result,
        [](const LevelObjective& o) {
            return o.itemType == ItemType::Jelly &&
                   (o.jellyType == JellyType::Default || o.jellyType == JellyType::Rainbow);
        },
        model->rainbowObjective, model->GetRainbowLevelObjective());
    return result;
}

const std::vector<TieSquareModel>* CustomLevelConfig::GetSquareData(std::int32_t level) const {
    const CustomLevelModel* model = GetCustomLevelModel(level);
    return model ? &model->tieSquareData : nullptr;
}

std::int32_t CustomLevelConfig::GetMoveCount(std::int32_t budget, std::int32_t levelId) const {
    const CustomLevelModel* model = GetCustomLevelModel(levelId);
    if (!model) return budget;
    // A budget below zero means nothing more than none left.
    if (model->customType == CustomLevelModel::CustomType::Addition)
        return std::max(SaturatingAdd(budget, model->move), 0);
    return model->move;
}

}  // namespace Tavo::Features::LevelV2
