// The level check: the game refuses only documents no board can be built from; the
// designers' rules are warnings for the lint tool, and such levels play as written.
// A level's conversion messages are written once, by the load that plays it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <utility>

#include "level_data/level_check.h"
#include "level_data/level_loader.h"
#include "level_data/original_level_config.h"
#include "level_log.h"

using namespace Tavo::Features::GamePlay;
using ::testing::HasSubstr;

namespace {

// A 5 x 8 level document, one part at a time.
struct Doc {
    std::string moves = R"("move_count": 10,)";
    std::string objectives = R"([{"ItemIdentifier": {"item_type": "JELLY"}, "Amount": 10}])";
    std::string cells = "[]";
    std::string grid = R"({"x": 5, "y": 8})";
    std::string pool = R"(["Color1", "Color2"])";

    std::string Text() const {
        return "{" + moves + R"("objectives": )" + objectives + R"(,
            "item_type_probabilities": {"JELLY": 10},
            "jelly_color_pool": )" +
               pool + R"(,
            "jelly_color_count_probabilities": {"0": {"0": 1, "1": 1}},
            "grid_size": )" +
               grid + R"(, "cell_container_data_collection": )" + cells +
               R"(, "predefined_spawn_item_container_data_collection": []})";
    }
    Doc& Moves(std::string v) { return moves = std::move(v), *this; }
    Doc& Objectives(std::string v) { return objectives = std::move(v), *this; }
    Doc& Cells(std::string v) { return cells = std::move(v), *this; }
    Doc& Grid(std::string v) { return grid = std::move(v), *this; }
    Doc& Pool(std::string v) { return pool = std::move(v), *this; }
};

std::string IcedCell(int index, int level) {
    return R"([{"Index": )" + std::to_string(index) +
           R"(, "ItemContainerData": {"ItemDataCollection": [
            {"item_identifier": {"item_type": "ICED_CONTAINER", "item_level": )" +
           std::to_string(level) + R"(}, "contained_item_data_collection": [
                {"item_identifier": {"item_type": "JELLY", "item_color": "Color2"},
                 "occupied_cell_points": [{"x": 0, "y": 0}]}]}]}}])";
}

struct CheckCase {
    const char* what;
    std::string document;
    std::string path;  // where the one issue is reported
    IssueSeverity severity;
};

void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.what;
}

class LevelCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(LevelCheckTest, ReportsOneIssueOfItsKind) {
    const CheckCase& c = GetParam();
    LevelTest::ErrorLog quiet;
    auto issues = LevelDocumentCheck::Check(c.document, "level 2");
    ASSERT_EQ(issues.size(), 1u) << (issues.empty() ? "" : issues[0].ToString());
    EXPECT_EQ(issues[0].path, c.path) << issues[0].ToString();
    EXPECT_EQ(issues[0].severity, c.severity) << issues[0].ToString();
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LevelCheckTest,
    ::testing::Values(
        // Designers' rules: the level plays as written.
        CheckCase{"a missing move count", Doc().Moves("").Text(), "$.move_count",
                  IssueSeverity::Warning},
        CheckCase{"a start container in the hidden row", Doc().Cells(IcedCell(35, 1)).Text(),
                  "$.cell_container_data_collection[0].Index", IssueSeverity::Warning},
        CheckCase{"an iced container of level 0", Doc().Cells(IcedCell(1, 0)).Text(),
                  "$.cell_container_data_collection[0].ItemContainerData.ItemDataCollection[0]."
                  "item_identifier.item_level",
                  IssueSeverity::Warning},
        CheckCase{"a single row", Doc().Grid(R"({"x": 5, "y": 1})").Text(), "$.grid_size.y",
                  IssueSeverity::Warning},
        CheckCase{
            "an objective the level cannot meet",
            Doc()
                .Objectives(R"([{"ItemIdentifier": {"item_type": "WOODEN_BOX"}, "Amount": 2}])")
                .Text(),
            "$.objectives[0].Amount", IssueSeverity::Warning},
        // What no board can be built from: refused.
        CheckCase{"a colour listed twice", Doc().Pool(R"(["Color1", "COLOR_1"])").Text(),
                  "$.jelly_color_pool[1]", IssueSeverity::Error},
        CheckCase{"a cell off the board", Doc().Cells(IcedCell(40, 1)).Text(),
                  "$.cell_container_data_collection[0].Index", IssueSeverity::Error},
        CheckCase{"a board past the size cap", Doc().Grid(R"({"x": 5, "y": 500})").Text(),
                  "$.grid_size.y", IssueSeverity::Error}),
    [](const ::testing::TestParamInfo<CheckCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

// A catalogue level that breaks only designers' rules is played as itself, not
// replaced by the next level.
TEST(LevelCheckPlayTest, ALevelBreakingOnlyDesignRulesPlaysItself) {
    LevelTest::ErrorLog errors;
    OriginalLevelConfig config;
    config.listLevelDataFiles = {"level_1", "level_2", "level_3"};
    config.ConvertToLevelConfigModel();
    for (auto& model : config.levelData)
        model.SetText(Doc().Text());
    // No moves, an iced container of level 0 in the hidden row.
    config.levelData[1].SetText(Doc().Moves("").Cells(IcedCell(35, 0)).Text());
    auto level = LevelLoader::GetLevelData(config, 2);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetLevelID(), 2);
    EXPECT_EQ(level->GetMoveCount(), 0);
    ASSERT_NE(level->GetLevelItemContainerAt(0, 7), nullptr);
    EXPECT_TRUE(errors.lines.empty()) << errors.lines.front();
}

// The check converts to count what a level offers; the messages of the conversion
// come only from the load.
TEST(LevelCheckPlayTest, ConversionErrorsAreLoggedOnce) {
    LevelTest::ErrorLog errors;
    OriginalLevelConfig config;
    config.listLevelDataFiles = {"level_1", "level_2"};
    config.ConvertToLevelConfigModel();
    const std::string oddItem = R"([{"Index": 0, "ItemContainerData": {"ItemDataCollection": [
            {"item_identifier": {"item_type": "JELLY", "item_color": "Color1"},
             "occupied_cell_points": [{"x": 0, "y": 0}]},
            {"item_identifier": {"item_type": "SUPER"}, "occupied_cell_points": [{"x": 1, "y": 0}]}
        ]}}])";
    for (auto& model : config.levelData)
        model.SetText(Doc().Cells(oddItem).Text());
    ASSERT_NE(LevelLoader::GetLevelData(config, 2), nullptr);
    int count = 0;
    for (const std::string& line : errors.lines)
        if (line.find("Can not parse item type: SUPER") != std::string::npos) ++count;
    EXPECT_EQ(count, 1);
}

}  // namespace
