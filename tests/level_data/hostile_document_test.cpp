// Level documents written to break the readers: each is refused with an error that
// names what is wrong, and nothing crashes, wraps or grows without bound.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "level_data/level_check.h"
#include "level_data/level_data.h"
#include "level_log.h"
#include "support/level_doc_builder.h"

using namespace Tavo::Features::GamePlay;
using ::testing::HasSubstr;

namespace {

// A small valid level with two start cells and one spawn, as text to edit.
std::string BaseDocument() {
    // The edits below search this text for exact pieces such as "move_count":20 with no space
    // after the colon, so they depend on the compact form the builder writes and on the values
    // chosen here.
    return TestSupport::LevelDocBuilder(5, 7)
        .Moves(20)
        .Objective("JELLY", 10)
        .Cell(0, 0, "RR/BB")
        .Cell(1, 0, "GG/GG")
        .Spawn("RR/RR")
        .Json();
}

// Replaces the first `from` in `text` with `to`.
std::string Edit(std::string text, const std::string& from, const std::string& to) {
    // A missing piece fails the test instead of quietly checking an unedited document. EXPECT is
    // used because ASSERT returns without a value and cannot stand in a function that returns a
    // string.
    const auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// Warnings are left out, so an empty result means no errors, not no issues.
std::string ErrorsOf(const std::vector<LevelIssue>& issues) {
    std::string out;
    for (const auto& issue : issues)
        if (issue.severity == IssueSeverity::Error) out += issue.ToString() + "\n";
    return out;
}

}  // namespace

TEST(HostileDocumentTest, EachIsRefusedWithItsReason) {
    LevelTest::ErrorLog quiet;
    // The unedited document has to be free of errors first; otherwise a refusal below might not
    // come from the edit.
    ASSERT_EQ(ErrorsOf(LevelDocumentCheck::Check(BaseDocument(), "base")), "");
    // Deeply nested items inside an iced container: 40 levels of
    // contained_item_data_collection nest 80 arrays and objects.
    std::string nested = R"({"item_identifier": {"item_type": "JELLY", "item_color": "Color1"}})";
    // Each round wraps the text so far in one object and one array, two levels at a time. The 80
    // levels pass the limit of 64 before the arrays around them are counted.
    for (int i = 0; i < 40; ++i)
        nested = R"({"item_identifier": {"item_type": "ICED_CONTAINER", "item_level": 1},)"
                 R"( "contained_item_data_collection": [)" +
                 nested + "]}";

    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // In the repeated key cases the extra key is placed before or after the real one, and the
    // message names the later spelling as repeating the earlier. 1789569707 fits 32 bits as a
    // count, but the budget is larger than the count and would not. 1e39 and 1e308 both fit a
    // double but exceed a float's maximum of about 3.4e38, so the range has to be checked before
    // narrowing.
    const Case cases[] = {
        {"a key written twice in other letter case, the later array shorter",
         Edit(BaseDocument(), "\"cell_container_data_collection\"",
              R"("Cell_Container_Data_Collection": [], "cell_container_data_collection")"),
         "$.cell_container_data_collection: key \"cell_container_data_collection\" repeats "
         "\"Cell_Container_Data_Collection\""},
        {"the spawn list twice, the later one empty",
         Edit(BaseDocument(), "\"revision\"",
              R"("PREDEFINED_SPAWN_ITEM_CONTAINER_DATA_COLLECTION": [], "revision")"),
         "repeats \"predefined_spawn_item_container_data_collection\""},
        {"a move count whose budget would not fit 32 bits",
         Edit(BaseDocument(), "\"move_count\":20", "\"move_count\":1789569707"),
         "$.move_count: expected a move count from 0 to 100000, found 1789569707"},
        {"an objective amount beyond any level",
         Edit(BaseDocument(), "\"Amount\":10", "\"Amount\":2147483647"),
         "$.objectives[0].Amount: expected an amount from 0 to 100000, found 2147483647"},
        {"a weight too large for a float", Edit(BaseDocument(), "\"JELLY\":1.0", "\"JELLY\":1e39"),
         "$.item_type_probabilities.JELLY: number out of range"},
        {"a weight that is a double's largest",
         Edit(BaseDocument(), "\"JELLY\":1.0", "\"JELLY\":1e308"),
         "$.item_type_probabilities.JELLY: number out of range"},
        {"items nested deeper than the readers allow",
         Edit(BaseDocument(), "\"predefined_spawn_item_container_data_collection\":[",
              "\"predefined_spawn_item_container_data_collection\":[{\"ItemDataCollection\":[" +
                  nested + "]},"),
         "$: JSON nested deeper than 64 arrays and objects"},
    };
    for (const auto& c : cases) {
        const auto issues = LevelDocumentCheck::Check(c.text, "hostile");
        EXPECT_TRUE(LevelDocumentCheck::HasErrors(issues)) << c.what;
        // This is a substring match, so an edit may cause further errors beside the one named.
        EXPECT_THAT(ErrorsOf(issues), HasSubstr(c.error)) << c.what;
    }
}

TEST(HostileDocumentTest, HugeStringsAreCutInMessages) {
    LevelTest::ErrorLog quiet;
    const std::string colour(500000, 'Q');
    const auto issues = LevelDocumentCheck::Check(
        Edit(BaseDocument(), "\"Color1\"", "\"" + colour + "\""), "hostile");
    // Without this the loop would pass on an empty list.
    ASSERT_FALSE(issues.empty());
    // The limit covers the whole line, path included, though the colour has 500000 characters. A
    // failure prints only the first 200.
    for (const auto& issue : issues)
        EXPECT_LT(issue.ToString().size(), 400u) << issue.ToString().substr(0, 200);
}

TEST(HostileDocumentTest, MoveBudgetStaysInRangeForAnyCount) {
    // The smallest count used here whose budget passes the 32-bit maximum is held at that maximum
    // instead of wrapping negative.
    EXPECT_EQ(ComputeMoveBudget(2, 1789569707), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ComputeMoveBudget(2, std::numeric_limits<std::int32_t>::max()),
              std::numeric_limits<std::int32_t>::max());
    // A negative count gives 0, not a negative budget.
    EXPECT_EQ(ComputeMoveBudget(2, -5), 0);
    EXPECT_EQ(ComputeMoveBudget(2, NormalLevelData::kMaxMoveCount), 120001);  // the float product
}
