#include "level_data/level_loader.h"

#include "engine/log.h"

namespace Tavo::Features::GamePlay {

std::unique_ptr<NormalLevelData> LevelLoader::GetLevelData(const OriginalLevelConfig& catalogue,
                                                           int levelNumber) {
    auto id = catalogue.GetPlayableLevelID(levelNumber);
    if (!id) return nullptr;
    const auto* model = catalogue.GetLevelConfigModel(*id);
    auto level = std::make_unique<NormalLevelData>();
    if (!model || !level->LoadDataFromString(model->GetText())) {
        // The check accepted it, so this means the check and the conversion disagree.
        Engine::Debug::LogError(catalogue.DescribeLevel(*id) + " could not be converted");
        return nullptr;
    }
    level->SetLevelID(*id);
    level->SetMoveCount(ComputeMoveBudget(levelNumber, level->GetMoveCount()));
    return level;
}

void LevelLoader::ApplyOverrides(NormalLevelData& level, const LevelV2::CustomLevelConfig& custom,
                                 int levelNumber, const LevelFeatureFlags& flags) {
    if (flags.isHaveLevelV2)
        level.SetMoveCount(custom.GetMoveCount(level.GetMoveCount(), level.GetLevelID()));
    if (flags.isHaveLevelV3)
        level.SetLevelObjectives(
            custom.GetLevelObjectives(level.GetLevelObjectives(), levelNumber));
}

}  // namespace Tavo::Features::GamePlay
