/*
 * Validates per-level overrides against the catalogue levels they change and reports each problem
 * with a severity, a label and a path into the override document. CheckOne does the work for one
 * model: first the ranges of its own fields, then the ties, the move budget and the objectives,
 * which need the loaded level. The entry points differ in scope: one model, every model, or
 * repeated passes that erase models with errors. Within a call they share one LoadedLevels cache,
 * which refers to the catalogue and must not outlive it.
 */
#include "level_data/custom_level_check.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <memory>

#include "level_data/level_data.h"

namespace Tavo::Features::GamePlay {

namespace Json = Engine::Json;
using LevelV2::CustomLevelModel;

namespace {

// The catalogue levels the overrides apply to, each loaded once for all the checks
// of a run (many overrides name the same level, and each check reads it).
class LoadedLevels {
public:
    explicit LoadedLevels(const OriginalLevelConfig& catalogue) : m_catalogue(catalogue) {}
    const OriginalLevelConfig& catalogue() const { return m_catalogue; }
    // Catalogue level `id` when it is playable, else nullptr.
    const NormalLevelData* Get(std::int32_t id) {
        // The null entry goes in before loading, so a level that is unknown, unplayable or fails
        // to load is remembered as nullptr and not tried again.
        auto [it, fresh] = m_levels.try_emplace(id);
        if (fresh) {
            const auto* entry = m_catalogue.GetLevelConfigModel(id);
            auto level = std::make_unique<NormalLevelData>();
            if (entry && m_catalogue.IsLevelPlayable(id) &&
                level->LoadDataFromString(entry->GetText()))
                it->second = std::move(level);
            // The text is released whether or not loading succeeded, since the parsed level is
            // what stays in the cache.
            if (entry) entry->ReleaseText();
        }
        // The cache owns the level, so the pointer stays valid as long as this object, even when
        // other levels are added later.
        return it->second.get();
    }

private:
    const OriginalLevelConfig& m_catalogue;
    std::map<std::int32_t, std::unique_ptr<NormalLevelData>> m_levels;
};

std::string Point(Engine::Vector2Int p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

// Reports at most one error per tie square, because each failed test moves on to the next tie. The
// tests build on each other: one row, then a bounded length, then each node on the board and on a
// container.
void CheckTies(const CustomLevelModel& model, LoadedLevels& levels, const std::string& path,
               const std::string& label, std::vector<LevelIssue>& out) {
    if (model.tieSquareData.empty()) return;
    auto error = [&](std::string at, std::string message) {
        out.push_back({IssueSeverity::Error, label, std::move(at), std::move(message)});
    };
    // Ties follow the player's level number, which plays the catalogue id below.
    const OriginalLevelConfig& catalogue = levels.catalogue();
    const std::int32_t id = catalogue.GetLevelID(model.levelId);
    const NormalLevelData* loaded = levels.Get(id);
    if (!loaded) {
        error(path + ".tieSquareData",
              "expected a playable catalogue level for these tie squares (level id " +
                  std::to_string(id) + ")");
        return;
    }
    const NormalLevelData& level = *loaded;
    const auto size = level.GetGridSize();
    for (std::size_t i = 0; i < model.tieSquareData.size(); ++i) {
        const auto& tie = model.tieSquareData[i];
        const std::string tiePath = Json::PathWithIndex(path + ".tieSquareData", i);
        if (tie.startPoint.y != tie.endPoint.y) {
            error(tiePath, "expected both end points in one row, found " + Point(tie.startPoint) +
                               " and " + Point(tie.endPoint));
            continue;
        }
        // Coordinates are any 32-bit numbers here, so the length is taken in 64 bits.
        const std::int64_t length =
            static_cast<std::int64_t>(tie.endPoint.x) - tie.startPoint.x + 1;
        // Both ends count: columns 2 to 4 give 4 - 2 + 1 = 3, the shortest tie allowed. A tie
        // written right to left, 4 to 2, gives -1 and is refused here, so the loop below always
        // runs from left to right over at most five nodes.
        if (length < CustomLevelCheck::kMinTieLength || length > CustomLevelCheck::kMaxTieLength) {
            error(tiePath, "expected a tie over 3 to 5 containers, left to right, found " +
                               std::to_string(length) + " from " + Point(tie.startPoint) + " to " +
                               Point(tie.endPoint));
            continue;
        }
        for (int x = tie.startPoint.x; x <= tie.endPoint.x; ++x) {
            const Engine::Vector2Int p(x, tie.startPoint.y);
            // The last grid row is not part of the visible board: with size.y of 10, rows 0 to 8
            // pass and row 9 is refused. This test has to come before the container lookup, so
            // that the lookup gets only coordinates inside the grid.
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

// The move override must leave the level it applies to (by catalogue id) a budget
// of at least one move and no more than the largest a document may ask for.
void CheckMoves(const CustomLevelModel& model, const LevelV2::CustomLevelConfig& custom,
                LoadedLevels& levels, const std::string& path, const std::string& label,
                std::vector<LevelIssue>& out) {
    const std::int32_t maxMoves = NormalLevelData::kMaxMoveCount;
    if (model.customType != CustomLevelModel::CustomType::Addition) return;
    if (model.move < -maxMoves || model.move > maxMoves) return;  // reported on its own
    // Compares addresses, not contents: lookup returns the first model for a level, so a later
    // duplicate stops here because its move is never applied. The model must therefore be the
    // element inside `custom`, not a copy of it.
    if (custom.GetCustomLevelModel(model.levelId) != &model) return;
    const NormalLevelData* level = levels.Get(model.levelId);
    if (!level) return;
    // The sum is taken in 64 bits so that it cannot wrap before the range test. With a computed
    // budget of 20, a move of -19 leaves 1 and passes, while -20 leaves 0 and is an error.
    const std::int64_t budget =
        static_cast<std::int64_t>(ComputeMoveBudget(model.levelId, level->GetMoveCount())) +
        model.move;
    if (budget < 1 || budget > NormalLevelData::kMaxMoveCount * 2)
        out.push_back({IssueSeverity::Error, label, path + ".move",
                       "expected the budget after adding " + std::to_string(model.move) +
                           " moves to stay from 1 to " +
                           std::to_string(NormalLevelData::kMaxMoveCount * 2) + ", found " +
                           std::to_string(budget)});
}

// The objectives after the override must be reachable in the level it applies to.
void CheckObjectives(const CustomLevelModel& model, const LevelV2::CustomLevelConfig& custom,
                     LoadedLevels& levels, const std::string& path, const std::string& label,
                     std::vector<LevelIssue>& out) {
    if (custom.GetCustomLevelModel(model.levelId) != &model) return;
    const NormalLevelData* level = levels.Get(levels.catalogue().GetLevelID(model.levelId));
    if (!level) return;
    // The check runs on the merged list, so an amount that is fine on its own can still fail once
    // it is added to what the level already asks for.
    const auto objectives = custom.GetLevelObjectives(level->GetLevelObjectives(), model.levelId);
    // Only Replace can end up empty, when it has no colour entries and no amount above 0; Addition
    // appends its kinds even with an amount of 0. As a warning, this does not make RefuseBroken
    // drop the model.
    if (objectives.empty())
        out.push_back({IssueSeverity::Warning, label, path,
                       "the override leaves no objective: the level is won at once"});
    // A merged objective may combine the level's amount with the override's, so every finding
    // points at the model as a whole, whatever the objective's index.
    LevelDocumentCheck::CheckReachable(
        objectives, *level, label, [&](std::size_t) { return path; }, out);
}

// The issues of model `m`, with the levels it names loaded through `levels`.
std::vector<LevelIssue> CheckOne(const LevelV2::CustomLevelConfig& custom, std::size_t m,
                                 LoadedLevels& levels, const std::string& source) {
    std::vector<LevelIssue> out;
    {
        const CustomLevelModel& model = custom.customLevelData[m];
        const std::string path = Json::PathWithIndex("$.customLevelData", m);
        const std::string label = source + " (level " + std::to_string(model.levelId) + ")";
        auto error = [&](std::string at, std::string message) {
            out.push_back({IssueSeverity::Error, label, std::move(at), std::move(message)});
        };
        if (model.levelId < 1) error(path + ".levelId", "expected a level of 1 or more");
        // Being shadowed is a warning, so the model stays in the list. Its own fields and ties are
        // still checked below, but its budget and objectives are not.
        if (custom.GetCustomLevelModel(model.levelId) != &model)
            out.push_back({IssueSeverity::Warning, label, path + ".levelId",
                           "an earlier override of this level wins; this one is never used"});
        const auto type = static_cast<int>(model.customType);
        if (type != 0 && type != 1)
            error(path + ".customType",
                  "expected 0 (Replace) or 1 (Addition), found " + std::to_string(type));
        const std::int32_t maxMoves = NormalLevelData::kMaxMoveCount;
        // For Replace the move is the whole budget, so it must be at least 1. For Addition, tested
        // next, it is a difference and may be zero or negative.
        if (model.customType == CustomLevelModel::CustomType::Replace &&
            (model.move <= 0 || model.move > maxMoves))
            error(path + ".move", "expected a move budget from 1 to " + std::to_string(maxMoves) +
                                      " for Replace, found " + std::to_string(model.move));
        if (model.customType == CustomLevelModel::CustomType::Addition &&
            (model.move < -maxMoves || model.move > maxMoves))
            error(path + ".move", "expected from " + std::to_string(-maxMoves) + " to " +
                                      std::to_string(maxMoves) + " moves to add, found " +
                                      std::to_string(model.move));
        const std::int32_t maxAmount = NormalLevelData::kMaxObjectiveAmount;
        const std::pair<const char*, std::int32_t> amounts[] = {
            {".candyObjective", model.candyObjective},
            {".rainbowObjective", model.rainbowObjective},
            {".frozenObjective", model.frozenObjective},
        };
        // Zero is allowed here because it means no such objective in Replace and nothing added in
        // Addition. A colour entry below must ask for at least 1.
        for (const auto& [key, amount] : amounts)
            if (amount < 0 || amount > maxAmount)
                error(path + key, "expected an amount from 0 to " + std::to_string(maxAmount) +
                                      ", found " + std::to_string(amount));
        for (std::size_t i = 0; i < model.particularColorObjectives.size(); ++i) {
            const auto& entry = model.particularColorObjectives[i];
            const auto colour = static_cast<int>(entry.jellyType);
            const std::string at = Json::PathWithIndex(path + ".particularColorObjectives", i);
            // Default (0) and Rainbow (21) are both refused, since an entry here has to name one
            // particular colour.
            if (colour < 1 || colour > Common::kJellyColorCount)
                error(at + ".jellyType",
                      "expected a colour from 1 to 20, found " + std::to_string(colour));
            if (entry.number < 1 || entry.number > maxAmount)
                error(at + ".number", "expected 1 to " + std::to_string(maxAmount) + ", found " +
                                          std::to_string(entry.number));
        }
        CheckTies(model, levels, path, label, out);
        CheckMoves(model, custom, levels, path, label, out);
        CheckObjectives(model, custom, levels, path, label, out);
    }
    return out;
}

}  // namespace

std::vector<LevelIssue> CustomLevelCheck::Check(const LevelV2::CustomLevelConfig& custom,
                                                const OriginalLevelConfig& catalogue,
                                                const std::string& source) {
    std::vector<LevelIssue> out;
    LoadedLevels levels(catalogue);
    for (std::size_t m = 0; m < custom.customLevelData.size(); ++m) {
        auto issues = CheckOne(custom, m, levels, source);
        out.insert(out.end(), std::make_move_iterator(issues.begin()),
                   std::make_move_iterator(issues.end()));
    }
    return out;
}

// Each pass stops at the first model with an error, erases it and starts again from the front.
// Take two overrides of level 5, the first broken: the second gets only the shadowed warning at
// first, and its budget and objectives are checked once the first is gone. Every repeat has
// removed one model, so the loop ends. Warnings never remove anything.
std::vector<std::string> CustomLevelCheck::RefuseBroken(LevelV2::CustomLevelConfig& custom,
                                                        const OriginalLevelConfig& catalogue,
                                                        const std::string& source) {
    std::vector<std::string> refused;
    LoadedLevels levels(catalogue);
    // Removing a model can make a later one for the same level the one that plays,
    // so the check runs again until every remaining model passes.
    for (bool removed = true; removed;) {
        removed = false;
        auto& models = custom.customLevelData;
        for (std::size_t m = 0; m < models.size(); ++m) {
            const auto issues = CheckOne(custom, m, levels, source);
            const auto error = std::find_if(issues.begin(), issues.end(), [](const LevelIssue& i) {
                return i.severity == IssueSeverity::Error;
            });
            if (error == issues.end()) continue;
            // The message is built before the erase, while models[m] is still the refused model.
            // The index in its path counts positions at that moment, after any earlier removals.
            refused.push_back("The override of level " + std::to_string(models[m].levelId) +
                              " in " + source + " is not played: " + error->path + ": " +
                              error->message);
            models.erase(models.begin() + static_cast<std::ptrdiff_t>(m));
            removed = true;
            break;
        }
    }
    return refused;
}

std::vector<LevelIssue> CustomLevelCheck::CheckModel(const LevelV2::CustomLevelConfig& custom,
                                                     std::size_t m,
                                                     const OriginalLevelConfig& catalogue,
                                                     const std::string& source) {
    // The cache lives for this call only, so checking a whole list is cheaper through Check. `m`
    // must be a valid index, as it is used without a range test.
    LoadedLevels levels(catalogue);
    return CheckOne(custom, m, levels, source);
}

}  // namespace Tavo::Features::GamePlay
