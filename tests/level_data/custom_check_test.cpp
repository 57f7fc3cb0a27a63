// The check of the per-level overrides against the levels they change.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "headless/headless_level.h"
#include "level_data/custom_level_check.h"
#include "level_data/game_config.h"
#include "level_log.h"
#include "support/level_doc_builder.h"

using namespace Tavo::Features::GamePlay;
using Tavo::Features::LevelV2::CustomLevelConfig;
using Tavo::Features::LevelV2::CustomLevelModel;
using Tavo::Features::LevelV2::TieSquareModel;
using ::testing::HasSubstr;

namespace {

// Level 13 of a small catalogue: 6 x 9 with start containers on all of row 0 and
// on (0, 1) and (5, 1); its colours are Color1, Color2 and Color3 and it has no ice.
std::shared_ptr<Tavo::GameConfig> Catalogue() {
    // The builder makes a 6 x 9 board, while the tie message below speaks of a visible 6 x 8 one,
    // so the top row is not open to ties. Ties in row 0 find a container at every x, and row 1 has
    // gaps from x = 1 to 4.
    TestSupport::LevelDocBuilder doc(6, 9);
    doc.Moves(26).Objective("JELLY", 30);  // a budget of 32
    const char* row[] = {"RG/RG", "BB/RR", "GB/GB", "RR/BG", "BR/BR", "GG/BB"};
    for (int x = 0; x < 6; ++x)
        doc.Cell(x, 0, row[x]);
    doc.Cell(0, 1, "BG/BG").Cell(5, 1, "RB/RB");
    return HeadlessLevel::ConfigWithDocument(13, doc.Json());
}

// Gives a Replace override with valid amounts (30 moves, 20 rainbow). A case then breaks one
// thing, which is what lets the loop below demand exactly one issue.
CustomLevelModel Override(std::vector<TieSquareModel> ties) {
    CustomLevelModel model;
    model.levelId = 13;
    model.customType = CustomLevelModel::CustomType::Replace;
    model.move = 30;
    model.rainbowObjective = 20;
    model.tieSquareData = std::move(ties);
    return model;
}

}  // namespace

TEST(CustomCheckTest, EachBrokenOverrideIsReportedWithItsPath) {
    LevelTest::ErrorLog quiet;
    auto config = Catalogue();
    // This is a reference into the config, so config has to stay alive for the whole test.
    const auto& catalogue = *config->originalLevelConfig;

    struct Case {
        const char* what;
        CustomLevelModel model;
        std::string path;  // empty: no issue expected
        std::string message;
        // Objectives the level can never meet are designer warnings: the level plays.
        IssueSeverity severity = IssueSeverity::Error;
    };
    // Both indexes are 0 because a case is checked as the only override of its own config and
    // holds at most one tie.
    const std::string tie = "$.customLevelData[0].tieSquareData[0]";
    std::vector<Case> cases;
    // The length counts both ends: 3 - 1 + 1 = 3 here, the shortest allowed, and 4 - 0 + 1 = 5 in
    // the next case, the longest.
    cases.push_back({"a tie of three", Override({{{1, 0}, {3, 0}}}), "", ""});
    cases.push_back({"a tie of five", Override({{{0, 0}, {4, 0}}}), "", ""});
    cases.push_back(
        {"two rows", Override({{{0, 0}, {2, 1}}}), tie, "expected both end points in one row"});
    // All six containers of row 0 exist, so the length alone, 5 - 0 + 1 = 6, is what gets refused.
    cases.push_back(
        {"six long", Override({{{0, 0}, {5, 0}}}), tie, "expected a tie over 3 to 5 containers"});
    // With the ends swapped the length is 1 - 3 + 1 = -1, which falls under the minimum of 3.
    cases.push_back(
        {"right to left", Override({{{3, 0}, {1, 0}}}), tie, "expected a tie over 3 to 5"});
    // Row 1 has containers only at x = 0 and x = 5. Both (1, 1) and (2, 1) are free, yet only the
    // first of them is reported.
    cases.push_back({"over a free node", Override({{{0, 1}, {2, 1}}}), tie,
                     "expected a start container at (1, 1)"});
    // The length of 3 is fine, but the columns run from 0 to 5, so x = 6 lies outside.
    cases.push_back({"off the board", Override({{{4, 0}, {6, 0}}}), tie,
                     "expected nodes on the visible 6 x 8 board"});

    CustomLevelModel noMoves = Override({});
    noMoves.move = 0;
    cases.push_back({"Replace without moves", noMoves, "$.customLevelData[0].move",
                     "expected a move budget from 1 to 100000 for Replace, found 0"});
    CustomLevelModel hugeMoves = Override({});
    hugeMoves.move = 2147483647;
    cases.push_back({"Replace with more moves than any level", hugeMoves,
                     "$.customLevelData[0].move", "for Replace, found 2147483647"});
    // Level 13 has a move_count of 26, so a budget of 32 before the override.
    CustomLevelModel takesAll = Override({});
    // Addition changes the level's own budget: 32 - 32 = 0. The amount -32 is itself within the
    // allowed range, so only the check of the sum can catch this case.
    takesAll.customType = CustomLevelModel::CustomType::Addition;
    takesAll.rainbowObjective = 0;
    takesAll.move = -32;
    cases.push_back({"Addition that leaves no move", takesAll, "$.customLevelData[0].move",
                     "expected the budget after adding -32 moves to stay from 1 to 200000, "
                     "found 0"});
    // The copy is still an Addition. Its amount is refused by its own range, as adding 32 to the
    // largest 32-bit value would overflow.
    CustomLevelModel wraps = takesAll;
    wraps.move = 2147483647;
    cases.push_back({"Addition that would wrap the budget", wraps, "$.customLevelData[0].move",
                     "expected from -100000 to 100000 moves to add, found 2147483647"});
    CustomLevelModel negativeCandy = Override({});
    negativeCandy.customType = CustomLevelModel::CustomType::Addition;
    // 32 + 3 = 35 is a valid budget, which leaves the negative candy amount as the only issue.
    negativeCandy.move = 3;
    negativeCandy.rainbowObjective = 0;
    negativeCandy.candyObjective = -5;
    cases.push_back({"a negative amount", negativeCandy, "$.customLevelData[0].candyObjective",
                     "expected an amount from 0 to 100000, found -5"});
    // The length is 2147483647 + 2147483648 + 1 = 4294967296, which 32 bits would wrap to 0, so it
    // has to be computed in a wider type. The lowest value is written as a subtraction because
    // 2147483648 does not fit an int literal.
    cases.push_back({"tie ends at the far ends of the 32-bit range",
                     Override({{{-2147483647 - 1, 0}, {2147483647, 0}}}), tie,
                     "expected a tie over 3 to 5 containers, left to right, found 4294967296"});
    CustomLevelModel absentColour = Override({});
    // The level shows Color1 to Color3 only. The issue's path names the whole override, not the
    // objective field.
    absentColour.particularColorObjectives = {{JellyType::Color9, 10}};
    cases.push_back({"a colour the level never shows", absentColour, "$.customLevelData[0]",
                     "expected a colour that appears in the level, found Color9",
                     IssueSeverity::Warning});
    CustomLevelModel tooMuchIce = Override({});
    tooMuchIce.frozenObjective = 1;
    cases.push_back({"ice the level does not have", tooMuchIce, "$.customLevelData[0]",
                     "expected at most 0 (the iced containers of the level), found 1",
                     IssueSeverity::Warning});

    for (const auto& c : cases) {
        CustomLevelConfig custom;
        custom.customLevelData.push_back(c.model);
        const auto issues = CustomLevelCheck::Check(custom, catalogue, "custom.json");
        if (c.path.empty()) {
            EXPECT_TRUE(issues.empty())
                << c.what << ": " << (issues.empty() ? "" : issues[0].ToString());
            // A valid case has no issues[0] to look at.
            continue;
        }
        // The size has to be asserted before issues[0] is read. A failure here ends the test, so
        // later cases do not run.
        ASSERT_EQ(issues.size(), 1u) << c.what;
        EXPECT_EQ(issues[0].severity, c.severity) << c.what;
        EXPECT_EQ(issues[0].path, c.path) << c.what;
        EXPECT_THAT(issues[0].message, HasSubstr(c.message)) << c.what;
        // The text joins the file name passed to Check with the level id from the model.
        EXPECT_THAT(issues[0].ToString(), HasSubstr("custom.json (level 13)")) << c.what;
    }
}
