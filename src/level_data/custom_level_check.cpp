#include "level_data/custom_level_check.h"

#include "level_data/level_data.h"

namespace Tavo::Features::GamePlay {

namespace Json = Engine::Json;
using LevelV2::CustomLevelModel;

namespace {

std::string Point(Engine::Vector2Int p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

void CheckTies(const CustomLevelModel& model, const OriginalLevelConfig& catalogue,
               const std::string& path, const std::string& label, std::vector<LevelIssue>& out) {
    if (model.tieSquareData.empty()) return;
    auto error = [&](std::string at, std::string message) {
        out.push_back({IssueSeverity::Error, label, std::move(at), std::move(message)});
    };
    // Ties follow the player's level number, which plays the catalogue id below.
    const std::int32_t id = catalogue.GetLevelID(model.levelId);
    const auto* entry = catalogue.GetLevelConfigModel(id);
    NormalLevelData level;
    if (!entry || !catalogue.IsLevelPlayable(id) || !level.LoadDataFromString(entry->GetText())) {
        error(path + ".tieSquareData",
              "expected a playable catalogue level for these tie squares (level id " +
                  std::to_string(id) + ")");
        return;
    }
    const auto size = level.GetGridSize();
    for (std::size_t i = 0; i < model.tieSquareData.size(); ++i) {
        const auto& tie = model.tieSquareData[i];
        const std::string tiePath = Json::PathWithIndex(path + ".tieSquareData", i);
        if (tie.startPoint.y != tie.endPoint.y) {
            error(tiePath, "expected both end points in one row, found " + Point(tie.startPoint) +
                               " and " + Point(tie.endPoint));
            continue;
        }
        const int length = tie.endPoint.x - tie.startPoint.x + 1;
        if (length < CustomLevelCheck::kMinTieLength || length > CustomLevelCheck::kMaxTieLength) {
            error(tiePath, "expected a tie over 3 to 5 containers, left to right, found " +
                               std::to_string(length) + " from " + Point(tie.startPoint) + " to " +
                               Point(tie.endPoint));
            continue;
        }
        for (int x = tie.startPoint.x; x <= tie.endPoint.x; ++x) {
            const Engine::Vector2Int p(x, tie.startPoint.y);
            if (p.x < 0 || p.y < 0 || p.x >= size.x || p.y >= size.y - 1) {
                error(tiePath, "expected nodes on the visible " + std::to_string(size.x) + " x " +
                                   std::to_string(size.y - 1) + " board, found " + Point(p));
                break;
            }
            if (!level.GetLevelItemContainerAt(p.x, p.y)) {
                error(tiePath, "expected a start container at " + Point(p) + " of " +
                                   catalogue.DescribeLevel(id));
                break;
            }
        }
    }
}

// The objectives after the override must be reachable in the level it applies to.
void CheckObjectives(const CustomLevelModel& model, const LevelV2::CustomLevelConfig& custom,
                     const OriginalLevelConfig& catalogue, const std::string& path,
                     const std::string& label, std::vector<LevelIssue>& out) {
    if (custom.GetCustomLevelModel(model.levelId) != &model) return;
    const std::int32_t id = catalogue.GetLevelID(model.levelId);
    const auto* entry = catalogue.GetLevelConfigModel(id);
    NormalLevelData level;
    if (!entry || !catalogue.IsLevelPlayable(id) || !level.LoadDataFromString(entry->GetText()))
        return;
    const auto objectives = custom.GetLevelObjectives(level.GetLevelObjectives(), model.levelId);
    if (objectives.empty())
        out.push_back({IssueSeverity::Warning, label, path,
                       "the override leaves no objective: the level is won at once"});
    LevelDocumentCheck::CheckReachable(
        objectives, level, label, [&](std::size_t) { return path; }, out);
}

}  // namespace

std::vector<LevelIssue> CustomLevelCheck::Check(const LevelV2::CustomLevelConfig& custom,
                                                const OriginalLevelConfig& catalogue,
                                                const std::string& source) {
    std::vector<LevelIssue> out;
    for (std::size_t m = 0; m < custom.customLevelData.size(); ++m) {
        const CustomLevelModel& model = custom.customLevelData[m];
        const std::string path = Json::PathWithIndex("$.customLevelData", m);
        const std::string label = source + " (level " + std::to_string(model.levelId) + ")";
        auto error = [&](std::string at, std::string message) {
            out.push_back({IssueSeverity::Error, label, std::move(at), std::move(message)});
        };
        if (model.levelId < 1) error(path + ".levelId", "expected a level of 1 or more");
        if (custom.GetCustomLevelModel(model.levelId) != &model)
            out.push_back({IssueSeverity::Warning, label, path + ".levelId",
                           "an earlier override of this level wins; this one is never used"});
        const auto type = static_cast<int>(model.customType);
        if (type != 0 && type != 1)
            error(path + ".customType",
                  "expected 0 (Replace) or 1 (Addition), found " + std::to_string(type));
        if (model.customType == CustomLevelModel::CustomType::Replace && model.move <= 0)
            error(path + ".move", "expected a move budget above 0 for Replace, found " +
                                      std::to_string(model.move));
        for (std::size_t i = 0; i < model.particularColorObjectives.size(); ++i) {
            const auto& entry = model.particularColorObjectives[i];
            const auto colour = static_cast<int>(entry.jellyType);
            const std::string at = Json::PathWithIndex(path + ".particularColorObjectives", i);
            if (colour < 1 || colour > Common::kJellyColorCount)
                error(at + ".jellyType",
                      "expected a colour from 1 to 20, found " + std::to_string(colour));
            if (entry.number < 1)
                error(at + ".number", "expected 1 or more, found " + std::to_string(entry.number));
        }
        CheckTies(model, catalogue, path, label, out);
        CheckObjectives(model, custom, catalogue, path, label, out);
    }
    return out;
}

}  // namespace Tavo::Features::GamePlay
