/*
 * Checks how sheet rows become a list of typed records. The header row picks a field for each
 * column, cells are converted by that field's type, and the target list changes only when the
 * whole table converts. The result is compared with the old list to report how many records
 * changed, and the same comparison is tested on its own. Shape() is the description of Row that
 * the conversions here share.
 */
#include "devtools/google_sheet_utility.h"

#include <gtest/gtest.h>

namespace {

using Tavo::Modules::GoogleSheetUtility;
using Tavo::Modules::SheetParseError;
using Tavo::Modules::SheetRecordShape;
using Tavo::Modules::SheetRows;

// Shape() names these in the same order, so a name's place in that list agrees with its value.
enum class Reward : std::int32_t { Coins = 0, Shuffle = 1, RainbowBlock = 2 };

// The defaults of level, value and name differ from what an empty cell writes, so a test can tell
// a field set to 0 or "" from one left alone.
struct Row {
    std::int32_t level = -1;
    float value = -1;
    bool active = false;
    std::string name = "unset";
    Reward reward = Reward::Shuffle;
    std::vector<std::int32_t> tags;
    static void DescribeJson(Engine::Json::Shape<Row>& s) {
        s.Field("level", &Row::level)
            .Field("value", &Row::value)
            .Field("active", &Row::active)
            .Field("name", &Row::name)
            .Field("reward", &Row::reward)
            .Field("tags", &Row::tags);
    }
};

SheetRecordShape<Row> Shape() {
    SheetRecordShape<Row> s;
    s.Field("level", &Row::level)
        .Field("value", &Row::value)
        .Field("active", &Row::active)
        .Field("name", &Row::name)
        .Enum("reward", &Row::reward, {"Coins", "Shuffle", "RainbowBlock"})
        .Field("tags", &Row::tags);
    return s;
}

TEST(GoogleSheetUtility, HeaderMapsToFieldsAndCellsConvert) {
    // Headers match without regard to case, outer blanks or a part in parentheses, so "Value
    // (usd)" finds value. Enum cells are matched loosely too: "rainbow block" is RainbowBlock.
    const SheetRows rows = {
        {"Level", "Value (usd)", " ACTIVE ", "Name", "Reward (kind)", "tags", "Unknown"},
        {"3", "1.5", "false", "x, y", "rainbow block", "7", "z"},
        {"", "", "", "", "", "", ""},  // blank: dropped
        {"4", "", "", "", ""},         // short: missing cells are empty
    };
    std::vector<Row> list;
    const auto report =
        GoogleSheetUtility::ParseCSVToConfigObject(rows, "Table", Shape(), list, {});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].level, 3);
    EXPECT_FLOAT_EQ(list[0].value, 1.5f);
    EXPECT_TRUE(list[0].active);  // any text counts as true, "false" too
    EXPECT_EQ(list[0].name, "x, y");
    EXPECT_EQ(list[0].reward, Reward::RainbowBlock);
    EXPECT_EQ(list[0].tags, std::vector<std::int32_t>{7});
    EXPECT_EQ(list[1].level, 4);
    EXPECT_FLOAT_EQ(list[1].value, 0.0f);
    EXPECT_FALSE(list[1].active);
    EXPECT_EQ(list[1].name, "");
    EXPECT_EQ(list[1].reward, Reward::Shuffle);  // empty enum cell stores nothing
    EXPECT_EQ(list[1].tags, std::vector<std::int32_t>{0});
    EXPECT_EQ(report.unmappedHeaders, std::vector<std::string>{"column 7 \"Unknown\""});
}

TEST(GoogleSheetUtility, BadCellNamesRowAndColumnAndKeepsTheOldList) {
    std::vector<Row> list(1);
    list[0].level = 99;
    // The first record converts and the second fails, so a parser that filled the list as it went
    // would lose level 99. The message counts the header as row 1, which puts "abc" in row 3.
    const SheetRows rows = {{"level", "value"}, {"1", "2"}, {"2", "abc"}};
    try {
        GoogleSheetUtility::ParseCSVToConfigObject(rows, "Table", Shape(), list, {});
        FAIL() << "no error";
    } catch (const SheetParseError& e) {
        EXPECT_STREQ(e.what(), "row 3, column 2 (value): \"abc\" is not a number");
    }
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].level, 99);
    EXPECT_THROW(GoogleSheetUtility::ParseCSVToConfigObject({}, "T", Shape(), list, {}),
                 SheetParseError);
    const SheetRows badEnum = {{"reward"}, {"gems"}};
    EXPECT_THROW(GoogleSheetUtility::ParseCSVToConfigObject(badEnum, "T", Shape(), list, {}),
                 SheetParseError);
}

TEST(GoogleSheetUtility, ChangeCount) {
    std::vector<Row> a(3), b(3), grown(5);
    b[1].name = "changed";
    grown[0].level = 5;
    EXPECT_EQ(GoogleSheetUtility::CalculateChange(&a, &a), 0);
    EXPECT_EQ(GoogleSheetUtility::CalculateChange(&a, &b), 1);
    EXPECT_EQ(GoogleSheetUtility::CalculateChange(&a, &grown), 3);  // two more, one differs
    // A null list counts as empty, so all three records of the other side are changes.
    EXPECT_EQ(GoogleSheetUtility::CalculateChange<Row>(nullptr, &a), 3);
    EXPECT_EQ(GoogleSheetUtility::CalculateChange<Row>(&b, nullptr), 3);
    EXPECT_EQ(GoogleSheetUtility::CalculateChange<Row>(nullptr, nullptr), 0);

    std::vector<Row> list(a);
    int reported = -1;
    bool completed = false;
    // Only level is mapped, so the rows with -1 equal the default records they replace.
    const SheetRows rows = {{"level"}, {"-1"}, {"-1"}, {"8"}, {"9"}};
    reported = GoogleSheetUtility::ParseCSVToConfigObject(rows, "T", Shape(), list, [&](bool ok) {
                   completed = ok;
               }).changeCount;
    EXPECT_TRUE(completed);
    // One row added, one changed (level 8 where -1 was).
    EXPECT_EQ(reported, 2);
}

TEST(GoogleSheetUtility, RaggedRows) {
    // A row with a single empty cell is not ragged; the number returned counts from one with the
    // header included.
    EXPECT_EQ(GoogleSheetUtility::FindRaggedRow({{"a", "b"}, {"1", "2"}, {""}}), std::nullopt);
    EXPECT_EQ(GoogleSheetUtility::FindRaggedRow({{"a", "b"}, {"1", "2"}, {"1", "2", "3"}}), 3u);
    EXPECT_EQ(GoogleSheetUtility::FindRaggedRow({{"a", "b"}, {"1"}}), 2u);
}

TEST(GoogleSheetUtility, ShippedDownloadOnlySaysItIsForTheTools) {
    std::string error;
    bool completed = false;
    GoogleSheetUtility::DownLoadCsvEditor(
        "https://x", [&](SheetRows) { completed = true; }, [&](std::string e) { error = e; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(error, GoogleSheetUtility::AUTHORING_ONLY_MESSAGE);
}

}  // namespace
