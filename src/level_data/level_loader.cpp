#include "level_data/level_loader.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log.h"

namespace Tavo::Features::GamePlay {

namespace {

// The same level is often built again and again (a retry; the level bot plays each
// level over many seeds), and converting its document is most of the cost of a load.
// The last conversion that logged nothing is kept and copied for the same text; one
// that logged is always run again, so its messages come every time.
struct LastConversion {
    std::string text;
    NormalLevelData level;
    bool valid = false;
};

bool Convert(std::string_view text, NormalLevelData& level) {
    static LastConversion last;
    if (last.valid && last.text == text) {
        level = last.level;
        return true;
    }
    const std::uint64_t logged = Engine::Debug::WriteCount();
    if (!level.LoadDataFromString(text)) return false;
    last.valid = Engine::Debug::WriteCount() == logged;
    if (last.valid) {
        last.text.assign(text);
        last.level = level;
    }
    return true;
}

}  // namespace

std::unique_ptr<NormalLevelData> LevelLoader::GetLevelData(const OriginalLevelConfig& catalogue,
                                                           int levelNumber) {
    auto id = catalogue.GetPlayableLevelID(levelNumber);
    if (!id) return nullptr;
    const auto* model = catalogue.GetLevelConfigModel(*id);
    auto level = std::make_unique<NormalLevelData>();
    const bool converted = model && Convert(model->GetText(), *level);
    // Built once per play: holding every played level's text would only grow.
    if (model) model->ReleaseText();
    if (!converted) {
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
