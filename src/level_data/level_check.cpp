/*
 * Checks the JSON text of one level and reports what is wrong as a list of LevelIssue errors and
 * warnings. LevelDocumentCheck::Check parses the text, fills an OriginalLevelData record from the
 * tree and hands both to a Checker: the tree shows whether a key is present, the record holds the
 * typed values. Only a document without errors is then converted to a NormalLevelData, whose
 * content CountLevelContent tallies so that CheckReachable can hold each objective against it. The
 * Checker gathers issues until Take moves them out, so Take is called last.
 */
#include "level_data/level_check.h"

// Sections: reporting helpers - containers and items - document rules.

#include <algorithm>
#include <array>
#include <optional>

#include "engine/json_record.h"
#include "engine/log.h"
#include "level_data/common_types.h"
#include "level_data/document_vocabulary.h"
#include "level_data/level_data.h"
#include "level_data/level_document.h"

namespace Tavo::Features::GamePlay {

namespace Json = Engine::Json;

namespace {
// A string an objective may name (the conversion keeps it).
bool IsObjectiveType(std::string_view text) {
    // Both steps must succeed: the text has to be a document item type, and that type has to map
    // to an objective type. CheckObjectives and Check share this test, so the objectives warned
    // about as dropped are exactly the ones left out of `places`.
    auto type = ParseDocumentItemType(text);
    return type && ObjectiveItemType(*type);
}
}  // namespace

std::string LevelIssue::ToString() const {
    std::string kind = severity == IssueSeverity::Error ? "error" : "warning";
    return kind + ": " + level + ": " + path + ": " + message;
}

// Warnings do not count, and an empty list gives false. Check uses this to decide whether a
// document may be converted, and GameConfig::Load uses it to decide whether overrides must be
// refused, so raising a rule from warning to error changes what gets played.
bool LevelDocumentCheck::HasErrors(const std::vector<LevelIssue>& issues) {
    for (const auto& issue : issues)
        if (issue.severity == IssueSeverity::Error) return true;
    return false;
}

namespace {

// ---- reporting helpers -----------------------------------------------------------

class Checker {
public:
    // A checker serves one document: the level name given here is stamped on each issue it
    // records.
    explicit Checker(std::string level) : m_level(std::move(level)) {}

    // An error keeps Check from converting the document, so the reachability warnings are then
    // absent from the result; a warning has no such effect.
    void Error(std::string path, std::string message) {
        m_issues.push_back({IssueSeverity::Error, m_level, std::move(path), std::move(message)});
    }
    void Warning(std::string path, std::string message) {
        m_issues.push_back({IssueSeverity::Warning, m_level, std::move(path), std::move(message)});
    }
    // Moves the list out, so the checker must not be used for further reporting afterwards.
    std::vector<LevelIssue> Take() { return std::move(m_issues); }

    // The member `key` of `object`, reported as missing when absent or null.
    const Json::Tree* Require(const Json::Tree& object, const std::string& path,
                              std::string_view key) {
        // An explicit null counts as absent, because the record would hold only its default for
        // it. The null pointer returned after the report lets callers stop without adding a second
        // message.
        const Json::Tree* value = Json::FindMember(object, key);
        if (!value || value->is_null()) {
            Error(Json::PathWithKey(path, key),
                  "missing required key \"" + std::string(key) + "\"");
            return nullptr;
        }
        return value;
    }

    // ---- containers and items ----------------------------------------------------

    void CheckItems(const std::vector<ItemData>& items, const std::string& path) {
        // Indexed as coveredBy[x][y]: for each of the four quarters of a container, the index of
        // the item that first claimed it, or empty while the quarter is free.
        std::array<std::array<std::optional<std::size_t>, 2>, 2> coveredBy{};
        for (std::size_t i = 0; i < items.size(); ++i) {
            const ItemData& item = items[i];
            const std::string itemPath = Json::PathWithIndex(path, i);
            CheckItemKind(item, itemPath);
            for (std::size_t p = 0; p < item.occupied_cell_points.size(); ++p) {
                const CellPoint& point = item.occupied_cell_points[p];
                const std::string pointPath =
                    Json::PathWithIndex(Json::PathWithKey(itemPath, "occupied_cell_points"), p);
                // This range test must come before the lookup in coveredBy, which has only indices
                // 0 and 1 in each direction. A point such as (2, 0) is reported and skipped, and
                // the item's other points are still checked.
                if (point.x < 0 || point.x > 1 || point.y < 0 || point.y > 1) {
                    Error(pointPath, "expected a quarter with x and y of 0 or 1, found (" +
                                         std::to_string(point.x) + ", " + std::to_string(point.y) +
                                         ")");
                    continue;
                }
                // An item that lists the same quarter twice is accepted, since the owner is then
                // itself. On a clash the first owner stays: if items 0, 1 and 2 all claim (0, 0),
                // the errors for 1 and 2 both name item 0.
                auto& owner = coveredBy[point.x][point.y];
                if (owner && *owner != i)
                    Error(pointPath, "quarter (" + std::to_string(point.x) + ", " +
                                         std::to_string(point.y) + ") is already covered by " +
                                         Json::PathWithIndex(path, *owner));
                else
                    owner = i;
            }
        }
    }

    void CheckItemKind(const ItemData& item, const std::string& path) {
        // Kind() is empty when the item has neither identifier, which leaves no type or colour to
        // judge, so the check ends with this one error.
        const auto kind = item.Kind();
        if (!kind) {
            Error(path, "expected \"item_identifier\" or \"containable_item_identifier\"");
            return;
        }
        const std::string& type = kind->type;
        const std::string& colour = kind->colour;
        // `known` is optional, and an empty optional compares unequal to any item type, so an
        // unparsed string passes the Jelly test below and reaches the "not known" branch. Jelly is
        // the one type whose colour matters here. Other recognised types, apart from RainbowJelly,
        // pass without a message.
        const auto known = ParseDocumentItemType(type);
        if (known == DocumentItemType::Jelly) {
            if (!Common::ParseJellyType(colour))
                Warning(path, Json::QuoteForMessage(colour) +
                                  " is not a jelly colour; the jelly plays as Default");
        } else if (!known || known == DocumentItemType::RainbowJelly) {
            Warning(path, "item type " + Json::QuoteForMessage(type) +
                              " is not known; the item is skipped");
        }
    }

    // One container: a non-empty ItemDataCollection whose first item names itself.
    // A wooden box in the spawn list always plays at level 1, so only start cells
    // need a level on it.
    void CheckContainer(const Json::Tree* tree, const ItemContainerData& data,
                        const std::string& path, bool isStartCell) {
        // `tree` and `data` describe the same container and must stay paired: the tree tells a
        // missing list from an empty one, while the record supplies the items.
        const std::string listPath = Json::PathWithKey(path, "ItemDataCollection");
        if (!tree || !tree->is_object()) return;  // reported by the caller or the reader
        if (!Require(*tree, path, "ItemDataCollection")) return;
        if (data.ItemDataCollection.empty()) {
            Error(listPath, "expected at least one item in a container");
            return;
        }
        // The empty list was ruled out just above, so front() is valid. The first item decides
        // what the whole container is, which is why it alone must carry item_identifier.
        const ItemData& first = data.ItemDataCollection.front();
        if (!first.item_identifier) {
            Error(Json::PathWithKey(Json::PathWithIndex(listPath, 0), "item_identifier"),
                  "missing required key \"item_identifier\" on the first item of a container");
            return;
        }
        const std::string& kind = first.item_identifier->item_type;
        const auto obstacle = ParseDocumentItemType(kind);
        // For an obstacle container the first item stands for the obstacle itself, so the outer
        // list is not checked for quarters. What an iced container holds sits one level deeper, in
        // contained_item_data_collection, and is checked there; a wooden box gets no check of
        // contents.
        if (obstacle && IsObstacleContainer(*obstacle)) {
            // As an example, a wooden box of level 0 draws a warning on a start cell but none in
            // the spawn list, while an iced container of level 0 draws one in both places.
            const bool iced = obstacle == DocumentItemType::IcedContainer;
            // Level 0 still plays: an iced container without ice is a normal one, a
            // wooden box without wood an empty container.
            if (first.item_identifier->item_level < 1 && (isStartCell || iced))
                Warning(Json::PathWithKey(
                            Json::PathWithKey(Json::PathWithIndex(listPath, 0), "item_identifier"),
                            "item_level"),
                        "expected a level of 1 or more for " + kind + ", found " +
                            std::to_string(first.item_identifier->item_level) +
                            "; it plays without its obstacle");
            if (iced)
                CheckItems(first.contained_item_data_collection,
                           Json::PathWithKey(Json::PathWithIndex(listPath, 0),
                                             "contained_item_data_collection"));
            return;
        }
        // A plain container: the first item is an ordinary item too, so the full list, including
        // that item, is checked for kinds and quarters.
        CheckItems(data.ItemDataCollection, listPath);
    }

    // ---- document rules ----------------------------------------------------------
    // Errors are what no board can be built from: a missing required key, a cell off
    // the board, a colour listed twice, a container without a first item naming it,
    // a quarter outside its container, a board larger than the size cap. Everything
    // else is a designer's rule: a warning, and the level plays as written.

    void CheckDocument(const Json::Tree& root, const OriginalLevelData& doc) {
        static constexpr std::string_view kRequired[] = {
            "objectives",
            "item_type_probabilities",
            "jelly_color_pool",
            "jelly_color_count_probabilities",
            "grid_size",
            "cell_container_data_collection",
            "predefined_spawn_item_container_data_collection",
        };
        // Each key is tried even after one is missing, so a single run lists all the gaps. The
        // section checks below can therefore return silently when their key is absent.
        for (auto key : kRequired)
            Require(root, "$", key);

        // `moves` stays in scope for the whole else-if chain, so the value tests apply only when
        // the key is present and not null. A count of -5 is a warning because it still plays as 0,
        // whereas one above kMaxMoveCount is an error.
        if (const Json::Tree* moves = Json::FindMember(root, "move_count");
            !moves || moves->is_null())
            Warning("$.move_count",
                    "missing \"move_count\": the level has no moves (level 1 always has 999)");
        else if (doc.move_count < 0)
            Warning("$.move_count", "expected a move count of 0 or more, found " +
                                        std::to_string(doc.move_count) + "; it plays as 0");
        else if (doc.move_count > NormalLevelData::kMaxMoveCount)
            Error("$.move_count", "expected a move count from 0 to " +
                                      std::to_string(NormalLevelData::kMaxMoveCount) + ", found " +
                                      std::to_string(doc.move_count));
        // The grid comes first because CheckCells may use the board size only when it is known to
        // be valid.
        const bool gridOk = CheckGrid(root, doc);
        CheckPool(root, doc);
        CheckItemWeights(doc);
        CheckObjectives(doc, Json::FindMember(root, "objectives") != nullptr);
        CheckCells(root, doc, gridOk);
        CheckSpawns(root, doc);
    }

    bool CheckGrid(const Json::Tree& root, const OriginalLevelData& doc) {
        const Json::Tree* grid = Json::FindMember(root, "grid_size");
        // An absent or null grid_size was already reported among the required keys. Returning
        // false tells CheckCells that it has no board to measure against.
        if (!grid || !grid->is_object()) return false;
        // The range tests below run only when both keys are present, so a default value in the
        // record is not reported as if the designer had written it.
        bool ok = Require(*grid, "$.grid_size", "x") && Require(*grid, "$.grid_size", "y");
        // The cap also bounds the width * height table that CheckCells allocates, so a huge size
        // in the document must not get past it.
        const int max = NormalLevelData::kMaxGridSide;
        if (ok && (doc.grid_size.x < 1 || doc.grid_size.x > max)) {
            Error("$.grid_size.x", "expected a column count from 1 to " + std::to_string(max) +
                                       ", found " + std::to_string(doc.grid_size.x));
            ok = false;
        }
        if (ok && (doc.grid_size.y < 1 || doc.grid_size.y > max)) {
            Error("$.grid_size.y", "expected a row count from 1 to " + std::to_string(max) +
                                       ", found " + std::to_string(doc.grid_size.y));
            ok = false;
        }
        // One row is only a warning and leaves `ok` true, so the cells are still checked. With
        // height 1 every valid index lies in row 0, which is also the top row, so each start cell
        // then draws the hidden-row warning as well.
        if (ok && doc.grid_size.y < 2)
            Warning("$.grid_size.y",
                    "expected at least 2 rows (the top row is hidden), found 1: every container "
                    "lands in the hidden row");
        return ok;
    }

    void CheckPool(const Json::Tree& root, const OriginalLevelData& doc) {
        // An absent pool was already reported among the required keys.
        if (!Json::FindMember(root, "jelly_color_pool")) return;
        // Holds each distinct colour with the index of its first listing. Comparing parsed colours
        // instead of strings means that two spellings which parse to the same colour count as a
        // duplicate.
        std::vector<std::pair<Common::JellyType, std::size_t>> seen;
        for (std::size_t i = 0; i < doc.jelly_color_pool.size(); ++i) {
            const std::string path = Json::PathWithIndex("$.jelly_color_pool", i);
            auto colour = Common::ParseJellyType(doc.jelly_color_pool[i]);
            if (!colour) {
                Warning(path, Json::QuoteForMessage(doc.jelly_color_pool[i]) +
                                  " is not a jelly colour; it is left out of the pool");
                continue;
            }
            bool duplicate = false;
            for (const auto& [earlier, at] : seen) {
                if (earlier != *colour) continue;
                // The message names the first listing: with the same colour at indices 0, 2 and 3,
                // the errors at 2 and 3 both point to 0.
                Error(path, "expected each colour once, but " + Common::JellyTypeName(*colour) +
                                " is already listed at " +
                                Json::PathWithIndex("$.jelly_color_pool", at));
                duplicate = true;
                break;
            }
            if (!duplicate) seen.emplace_back(*colour, i);
        }
        // Unknown strings never enter `seen`, so a pool made up only of those also gets this
        // warning, on top of one warning per entry.
        if (seen.empty())
            Warning("$.jelly_color_pool",
                    "expected at least one jelly colour in the pool: generated jellies have none");

        const Json::Tree* weights = Json::FindMember(root, "jelly_color_count_probabilities");
        if (!weights || !weights->is_object()) return;
        // The entry is looked up by its exact key, as the conversion does.
        if (!weights->contains("0")) {
            Error(Json::PathWithKey("$.jelly_color_count_probabilities", "0"),
                  "missing required key \"0\" (the colour weights)");
            return;
        }
        // The record may lack the entry even though the tree has it, so the lookup result is
        // tested before use.
        if (const auto* inner = doc.jelly_color_count_probabilities.Find("0"))
            for (const auto& [key, value] : *inner)
                if (value < 0.0f)
                    Warning(Json::PathWithKey(
                                Json::PathWithKey("$.jelly_color_count_probabilities", "0"), key),
                            "expected a weight of 0 or more, found " + std::to_string(value));
    }

    void CheckItemWeights(const OriginalLevelData& doc) {
        bool jelly = false;
        for (const auto& [key, value] : doc.item_type_probabilities) {
            if (value < 0.0f)
                Warning(Json::PathWithKey("$.item_type_probabilities", key),
                        "expected a weight of 0 or more, found " + std::to_string(value));
            // The weight must be above 0 as well as the key being a jelly. A jelly weight of -1
            // therefore gives two warnings, one for the negative value and one for the missing
            // jelly weight; a weight of 0 gives only the second.
            if (ParseDocumentItemType(key) == DocumentItemType::Jelly && value > 0.0f) jelly = true;
        }
        if (!jelly)
            Warning("$.item_type_probabilities",
                    "no weight above 0 for \"JELLY\": generated containers hold candies only");
    }

    void CheckObjectives(const OriginalLevelData& doc, bool hasObjectives) {
        // Counts the objectives that survive conversion. One with a bad amount still counts,
        // because its kind is known; only unknown kinds are left out.
        std::size_t playable = 0;
        for (std::size_t i = 0; i < doc.objectives.size(); ++i) {
            const std::string path = Json::PathWithIndex("$.objectives", i);
            const Objective& objective = doc.objectives[i];
            const std::string& type = objective.ItemIdentifier.item_type;
            if (!IsObjectiveType(type)) {
                Warning(path + ".ItemIdentifier.item_type",
                        "objective type " + Json::QuoteForMessage(type) +
                            " is not known; the objective is dropped");
                continue;
            }
            if (objective.Amount < 0)
                Warning(path + ".Amount", "expected an amount of 0 or more, found " +
                                              std::to_string(objective.Amount) +
                                              "; the objective is met from the start");
            else if (objective.Amount > NormalLevelData::kMaxObjectiveAmount)
                Error(path + ".Amount", "expected an amount from 0 to " +
                                            std::to_string(NormalLevelData::kMaxObjectiveAmount) +
                                            ", found " + std::to_string(objective.Amount));
            ++playable;
        }
        // `hasObjectives` keeps a missing key, which was already reported, from drawing this
        // warning too. A list that holds only unknown kinds does get it.
        if (playable == 0 && hasObjectives)
            Warning("$.objectives", "the level has no objective and is won at once");
    }

    void CheckCells(const Json::Tree& root, const OriginalLevelData& doc, bool gridOk) {
        const Json::Tree* cells = Json::FindMember(root, "cell_container_data_collection");
        if (!cells || !cells->is_array()) return;
        const int width = doc.grid_size.x;
        const int height = doc.grid_size.y;
        // One slot per node, holding the index of the cell that filled it first. Without a valid
        // grid it stays empty, and the `gridOk` test below must then guard each access.
        std::vector<std::optional<std::size_t>> used(gridOk ? width * height : 0);
        // The tree is the one found by exact key first; the record may have been read
        // from a key in other letter case (reported as an error), so never index past
        // either of them.
        const std::size_t count =
            std::min(doc.cell_container_data_collection.size(), cells->size());
        for (std::size_t i = 0; i < count; ++i) {
            const std::string path = Json::PathWithIndex("$.cell_container_data_collection", i);
            const Json::Tree& cellTree = (*cells)[i];
            if (!cellTree.is_object()) {
                Error(path, "expected a cell object, found " + Json::KindName(cellTree));
                continue;
            }
            const CellContainerData& cell = doc.cell_container_data_collection[i];
            const Json::Tree* index = Json::FindMember(cellTree, "Index");
            // This is only a warning, because the record's default index still places the
            // container.
            if (!index || index->is_null())
                Warning(path + ".Index", "missing \"Index\": the container starts on node 0");
            if (gridOk) {
                // Nodes are numbered row by row, with the hidden row last. On a board 5 wide and 7
                // high, valid indices run from 0 to 34; index 30 gives 30 / 5 = 6 = height - 1 and
                // is hidden, while 29 gives row 5 and is visible. The range test must come first,
                // since the index is then used to address `used`.
                if (cell.Index < 0 || cell.Index >= width * height) {
                    Error(path + ".Index",
                          "expected a node index from 0 to " + std::to_string(width * height - 1) +
                              " on the " + std::to_string(width) + " x " + std::to_string(height) +
                              " board, found " + std::to_string(cell.Index));
                } else if (cell.Index / width == height - 1) {
                    Warning(path + ".Index",
                            "expected a node below the hidden top row (index under " +
                                std::to_string(width * (height - 1)) + "), found " +
                                std::to_string(cell.Index) +
                                "; the level is lost for lack of space after the first drop");
                    used[cell.Index] = i;
                } else if (auto& earlier = used[cell.Index]) {
                    // The slot keeps the first cell, so a third container on the same node is also
                    // reported against the first.
                    Warning(path + ".Index",
                            "node " + std::to_string(cell.Index) + " is also filled by " +
                                Json::PathWithIndex("$.cell_container_data_collection", *earlier) +
                                "; this later container replaces it");
                } else {
                    earlier = i;
                }
            }
            // The result may be null; CheckContainer returns at once in that case, as the missing
            // key has just been reported.
            const Json::Tree* container = Require(cellTree, path, "ItemContainerData");
            CheckContainer(container, cell.ItemContainerData, path + ".ItemContainerData",
                           /*isStartCell=*/true);
        }
    }

    void CheckSpawns(const Json::Tree& root, const OriginalLevelData& doc) {
        const Json::Tree* spawns =
            Json::FindMember(root, "predefined_spawn_item_container_data_collection");
        if (!spawns || !spawns->is_array()) return;
        // The smaller of the two sizes is used for the same reason as in CheckCells: tree and
        // record may come from different keys, and both are indexed below.
        const std::size_t count =
            std::min(doc.predefined_spawn_item_container_data_collection.size(), spawns->size());
        for (std::size_t i = 0; i < count; ++i) {
            const std::string path =
                Json::PathWithIndex("$.predefined_spawn_item_container_data_collection", i);
            const Json::Tree& tree = (*spawns)[i];
            if (!tree.is_object()) {
                Error(path, "expected a container object, found " + Json::KindName(tree));
                continue;
            }
            CheckContainer(&tree, doc.predefined_spawn_item_container_data_collection[i], path,
                           /*isStartCell=*/false);
        }
    }

private:
    std::string m_level;
    std::vector<LevelIssue> m_issues;
};

// The check converts the document only to count what it offers; the conversion's
// own messages belong to the load that plays it, so they are written once.
bool ConvertQuietly(NormalLevelData& level, std::string_view text) {
    // The log switch is shared by the whole engine, so its earlier state is saved and put back
    // instead of simply being turned on. A caller that had logging off finds it still off.
    const bool logging = Engine::Debug::IsLogEnabled();
    Engine::Debug::SetLogEnabled(false);
    bool ok = false;
    try {
        ok = level.LoadDataFromString(text);
    } catch (...) {
        // The exception path must restore the switch too, or one failed conversion would silence
        // the log for the rest of the run.
        Engine::Debug::SetLogEnabled(logging);
        throw;
    }
    Engine::Debug::SetLogEnabled(logging);
    return ok;
}

}  // namespace

// Tallies what a level can offer an objective. Obstacle containers are counted, because only the
// placed and predefined ones are known, while candies and colours are recorded merely as present
// or not. The start board, the spawn list and the generation weights all contribute.
LevelContent CountLevelContent(const NormalLevelData& level) {
    LevelContent content;
    // Keeps each colour once, stored as an int, which is the form UnreachableObjective searches
    // for.
    auto addColour = [&](JellyType colour) {
        int value = static_cast<int>(colour);
        if (std::find(content.colours.begin(), content.colours.end(), value) ==
            content.colours.end())
            content.colours.push_back(value);
    };
    auto visit = [&](const LevelItemContainer& container) {
        if (container.GetBlockContainerType() == BlockContainerType::Wooden) ++content.woodenBoxes;
        if (container.GetBlockContainerType() == BlockContainerType::Frozen)
            ++content.icedContainers;
        // Items inside obstacle containers are visited as well, so a colour found only in an iced
        // container still counts as present.
        for (const auto& item : container.levelItemDataCollection) {
            if (item.itemType == ItemType::Candy) content.candies = true;
            if (item.itemType == ItemType::Jelly) addColour(item.jellyType);
        }
    };
    for (const auto& column : level.GetLevelItemContainers())
        for (const auto& node : column)
            if (node) visit(*node);
    for (const auto& spawn : level.GetPredefinedSpawnItemContainerDataCollection())
        visit(spawn);
    if (const float* candy = level.GetItemTypeProbabilities().Find(ItemType::Candy);
        candy && *candy > 0.0f)
        content.candies = true;
    for (const auto& [colour, weight] : level.GetJellyTypeProbabilities())
        addColour(colour);
    return content;
}

// Returns an empty string when nothing speaks against the objective, otherwise the text of the
// warning. An amount of 0 or less is met from the start, so it is never called unreachable.
std::string UnreachableObjective(const LevelObjective& objective, const LevelContent& content) {
    if (objective.amount <= 0) return "";
    auto tooMany = [&](const char* what, int available) {
        return "expected at most " + std::to_string(available) + " (the " + what +
               " of the level), found " + std::to_string(objective.amount);
    };
    switch (objective.itemType) {
        case ItemType::Frozen:
            // With 3 iced containers in the level and an amount of 5, the text reads "expected at
            // most 3 (the iced containers of the level), found 5"; an amount of 3 passes.
            if (objective.amount > content.icedContainers)
                return tooMany("iced containers", content.icedContainers);
            return "";
        case ItemType::WOODEN:
            if (objective.amount > content.woodenBoxes)
                return tooMany("wooden boxes", content.woodenBoxes);
            return "";
        case ItemType::Candy:
            // Only presence is tested, not the amount, because generated containers can supply
            // more candies than the level lists.
            if (!content.candies)
                return "expected candies on the board or among generated items for a candy "
                       "objective";
            return "";
        case ItemType::Jelly: {
            const int colour = static_cast<int>(objective.jellyType);
            // Default and Rainbow name no particular colour, so there is nothing to look up among
            // the level's colours.
            if (objective.jellyType == JellyType::Default ||
                objective.jellyType == JellyType::Rainbow)
                return "";
            if (std::find(content.colours.begin(), content.colours.end(), colour) ==
                content.colours.end())
                return "expected a colour that appears in the level, found " +
                       Common::JellyTypeName(objective.jellyType);
            return "";
        }
        default:
            return "";
    }
}

std::vector<LevelIssue> LevelDocumentCheck::Check(std::string_view text,
                                                  const std::string& levelName) {
    // Issues appear in the order of the stages: parsing, then types, then document rules, then
    // reachability. Only an unparsed text or a root that is not an object ends the check early.
    Checker checker(levelName);
    Json::ReadReport report;
    auto tree = Json::Parse(text, &report);
    for (const auto& issue : report.Issues())
        checker.Error(issue.path, issue.message);
    if (!tree) return checker.Take();
    if (!tree->is_object()) {
        checker.Error("$", "expected a level document object, found " + Json::KindName(*tree));
        return checker.Take();
    }

    OriginalLevelData doc;
    Json::ReadReport types;
    // Type errors do not stop the check: the record keeps what could be read, and the document
    // rules still run on it, so one pass reports both kinds of problem.
    Json::FromTree(*tree, doc, &types);
    for (const auto& issue : types.Issues())
        checker.Error(issue.path, issue.message);
    checker.CheckDocument(*tree, doc);
    auto issues = checker.Take();
    NormalLevelData level;
    // Conversion is tried only on a document without errors, and a failed conversion simply leaves
    // out the reachability warnings.
    if (!HasErrors(issues) && ConvertQuietly(level, text)) {
        // The converted objectives drop unknown kinds; map them back to their places.
        std::vector<std::size_t> places;
        // Entry n of `places` is the document index of converted objective n. If the second of
        // three objectives is unknown, `places` is {0, 2}, and a problem with converted objective
        // 1 is reported at document index 2. This holds only while IsObjectiveType accepts the
        // same strings as the conversion; otherwise places[i] names the wrong entry or runs past
        // the end.
        for (std::size_t i = 0; i < doc.objectives.size(); ++i) {
            const auto& type = doc.objectives[i].ItemIdentifier.item_type;
            if (IsObjectiveType(type)) places.push_back(i);
        }
        CheckReachable(
            level.GetLevelObjectives(), level, levelName,
            [&](std::size_t i) {
                return Json::PathWithKey(Json::PathWithIndex("$.objectives", places[i]), "Amount");
            },
            issues);
    }
    return issues;
}

void LevelDocumentCheck::CheckReachable(
    const std::vector<LevelObjective>& objectives, const NormalLevelData& level,
    const std::string& label, const std::function<std::string(std::size_t)>& objectivePath,
    std::vector<LevelIssue>& out) {
    // The content is counted once and reused for each objective. The objectives are passed apart
    // from the level, so a caller can hold another list of goals against the same board, with
    // `objectivePath` turning an index in that list into the path to report.
    const LevelContent content = CountLevelContent(level);
    for (std::size_t i = 0; i < objectives.size(); ++i) {
        std::string problem = UnreachableObjective(objectives[i], content);
        // Appends to `out` and leaves what is already there. These are warnings, so an unreachable
        // goal alone does not make HasErrors true.
        if (!problem.empty())
            out.push_back({IssueSeverity::Warning, label, objectivePath(i), std::move(problem)});
    }
}

}  // namespace Tavo::Features::GamePlay
