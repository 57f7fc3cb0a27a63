// Turning a level document into the definition the level controller plays.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "level_data/level_data.h"
#include "level_data/level_data_adapter.h"
#include "level_log.h"

using namespace Tavo::Features::GamePlay;
using Engine::Vector2Int;
using Doc = nlohmann::ordered_json;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// A small valid document on a 5 x 4 board; tests change what they look at.
Doc BaseDocument() {
    // Each call parses a fresh document, so a test can change its copy freely. The ordered JSON
    // type keeps keys in the order written, and the weight tests rely on that.
    return Doc::parse(R"({
        "editor_version": 3, "move_count": 20, "min_move_count": 15, "max_move_count": 25,
        "objectives": [{"ItemIdentifier": {"item_type": "JELLY", "item_color": "", "item_level": 0},
                        "Amount": 10}],
        "item_type_probabilities": {"JELLY": 9, "CANDY": 1},
        "jelly_color_pool": ["Color1", "Color2"],
        "jelly_color_count_probabilities": {"0": {"0": 1, "1": 1}},
        "grid_size": {"x": 5, "y": 4},
        "cell_container_data_collection": [],
        "predefined_spawn_item_container_data_collection": [],
        "revision": 1})");
}

// The points are slots inside one block, with x and y of 0 or 1, and not board cells. The colour
// is passed through unchecked so that tests can also write names that do not parse.
Doc Jelly(const char* colour, std::vector<std::pair<int, int>> points) {
    Doc item = {
        {"item_identifier", {{"item_type", "JELLY"}, {"item_color", colour}, {"item_level", 0}}},
        {"occupied_cell_points", Doc::array()}};
    for (auto [x, y] : points)
        item["occupied_cell_points"].push_back({{"x", x}, {"y", y}});
    return item;
}

// The level is written as item_level, which becomes the wooden or the frozen level depending on
// the type.
Doc Box(const char* type, int level, Doc contained = Doc::array()) {
    return {{"item_identifier", {{"item_type", type}, {"item_color", ""}, {"item_level", level}}},
            {"occupied_cell_points", Doc::array()},
            {"contained_item_data_collection", contained}};
}

Doc Cell(int index, Doc items) {
    return {{"Index", index}, {"ItemContainerData", {{"ItemDataCollection", items}}}};
}

NormalLevelData Load(const Doc& doc) {
    NormalLevelData level;
    // The document is turned into text and read back, so tests cover parsing as well as
    // conversion. EXPECT is used because ASSERT returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_TRUE(level.LoadDataFromString(doc.dump()));
    return level;
}

class ConversionTest : public ::testing::Test {
protected:
    LevelTest::ErrorLog log;
};

}  // namespace

TEST_F(ConversionTest, ColourPoolPairsWithWeightsByPosition) {
    Doc doc = BaseDocument();
    // The string that is no colour drops out before pairing; 0 and a missing value
    // both become 1; the keys of the weight table are never read.
    doc["jelly_color_pool"] = {"COLOR_1", "color3", "Purple", "Color5"};
    // Once "Purple" is gone, Color1 takes 2, Color3 takes the 0 that turns into 1, and Color5
    // finds no third weight and gets 1. The 7 stands in the second table and reaches no colour.
    doc["jelly_color_count_probabilities"] = {{"0", {{"z", 2}, {"a", 0}}}, {"1", {{"0", 7}}}};
    EXPECT_THAT(Load(doc).GetJellyTypeProbabilities(),
                ElementsAre(Pair(JellyType::Color1, 2.0f), Pair(JellyType::Color3, 1.0f),
                            Pair(JellyType::Color5, 1.0f)));
}

TEST_F(ConversionTest, ColourStringsIgnoreUnderscoresAndCase) {
    struct Case {
        const char* text;
        std::optional<JellyType> expected;
    };
    // Names and bare numbers are both accepted, and spaces around a number do no harm. A leading
    // zero after the name, a number beyond the known values, a negative number and an empty string
    // all give no value, which is distinct from "0", a valid Default.
    const Case cases[] = {
        {"Color7", JellyType::Color7},
        {"COLOR_20", JellyType::Color20},
        {"c_o_l_o_r_2", JellyType::Color2},
        {"rainbow", JellyType::Rainbow},
        {"12", JellyType::Color12},
        {" 3 ", JellyType::Color3},
        {"0", JellyType::Default},
        {"Color21", std::nullopt},
        {"Color01", std::nullopt},
        {"22", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"Colour1", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tavo::Features::Common::ParseJellyType(c.text), c.expected) << c.text;
}

TEST_F(ConversionTest, ItemWeightsKeepJellyAndCandyInDocumentOrder) {
    Doc doc = BaseDocument();
    // Of the two spellings of jelly the result carries the 8 of "JELLY", and WOODEN_BOX gets no
    // weight. Candy comes first in the result because it comes first here.
    doc["item_type_probabilities"] =
        Doc::parse(R"({"CANDY": 2, "WOODEN_BOX": 1, "jelly": 5, "JELLY": 8})");
    EXPECT_THAT(Load(doc).GetItemTypeProbabilities(),
                ElementsAre(Pair(ItemType::Candy, 2.0f), Pair(ItemType::Jelly, 8.0f)));
}

TEST_F(ConversionTest, StartCellsLandOnTheirNode) {
    Doc doc = BaseDocument();
    // An index runs along the rows of the 5 wide board: x is index % 5 and y is index / 5. So 7 is
    // (2, 1), 3 is (3, 0), 9 is (4, 1) and 12 is (2, 2).
    doc["cell_container_data_collection"] = {
        Cell(7, {Jelly("Color1", {{0, 0}, {1, 0}})}),  // column 2, row 1
        Cell(3, {Jelly("Color2", {{0, 0}})}),
        Cell(3, {Jelly("Color1", {{1, 1}})}),  // a later entry replaces the earlier
        Cell(9, {{{"item_identifier", {{"item_type", "TNT"}}}}}),  // TNT only: nothing
        Cell(12, {Jelly("Color2", {{0, 1}})}),
    };
    NormalLevelData level = Load(doc);
    EXPECT_EQ(level.ConvertIndexToPosition(7), Vector2Int(2, 1));
    const LevelItemContainer* at7 = level.GetLevelItemContainerAt(2, 1);
    ASSERT_NE(at7, nullptr);
    EXPECT_EQ(at7->index, 7);
    EXPECT_THAT(at7->levelItemDataCollection[0].occupiedCellPoints,
                ElementsAre(Vector2Int(0, 0), Vector2Int(1, 0)));
    ASSERT_NE(level.GetLevelItemContainerAt(3, 0), nullptr);
    // Two entries name index 3, and the colour of the second one shows that it replaced the first
    // instead of being added to it.
    EXPECT_EQ(level.GetLevelItemContainerAt(3, 0)->levelItemDataCollection[0].jellyType,
              JellyType::Color1);
    // A cell whose items all drop out stays null; it does not become an empty container. Dropping
    // TNT writes no error line either, as the empty log confirms.
    EXPECT_EQ(level.GetLevelItemContainerAt(4, 1), nullptr);
    EXPECT_NE(level.GetLevelItemContainerAt(2, 2), nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(ConversionTest, ItemKindsAndTheirErrorLines) {
    // The candy carries a colour on purpose: the conversion has to ignore it and leave Default.
    Doc candy = {{"item_identifier", {{"item_type", "CANDY"}, {"item_color", "Color4"}}},
                 {"occupied_cell_points", {{{"x", 1}, {"y", 1}}}}};
    // The base type decides the kind for this form of identifier. The item type "X" is unknown,
    // yet it causes no error line.
    Doc nested = {{"containable_item_identifier",
                   {{"base_item_type", "JELLY"}, {"item_type", "X"}, {"item_color", "Color6"}}}};
    Doc items = {Jelly("Color9", {{0, 0}}),
                 Jelly("Mauve", {{0, 1}}),
                 candy,
                 {{"item_identifier", {{"item_type", "TNT"}}}},
                 {{"item_identifier", {{"item_type", "WOODEN_BOX"}}}},
                 {{"item_identifier", {{"item_type", "BOMB"}}}},
                 nested};
    ItemContainerData data;
    Engine::Json::FromTree(Doc{{"ItemDataCollection", items}}, data);
    // Seven items go in and four come out. TNT, the wooden box and BOMB are dropped, while the
    // jelly with the unknown colour stays.
    auto converted = LevelDataAdapter::GetLevelItemData(data.ItemDataCollection);
    ASSERT_EQ(converted.size(), 4u);
    EXPECT_EQ(converted[0].jellyType, JellyType::Color9);
    EXPECT_EQ(converted[1].itemType, ItemType::Jelly);
    EXPECT_EQ(converted[1].jellyType, JellyType::Default);  // kept after "parse enum failed!"
    EXPECT_EQ(converted[2].itemType, ItemType::Candy);
    EXPECT_EQ(converted[2].jellyType, JellyType::Default);
    EXPECT_EQ(converted[3].jellyType, JellyType::Color6);
    // The list is matched exactly and in order, so it also proves that TNT and the wooden box are
    // dropped without a line, unlike BOMB.
    EXPECT_THAT(log.lines, ElementsAre("parse enum failed!", "Can not parse item type: BOMB"));
}

TEST_F(ConversionTest, IcedAndWoodenStartCellsDifferFromPredefinedSpawns) {
    Doc doc = BaseDocument();
    // For start cells the box level is kept as written: wood 3 stays 3, and ice 2 keeps its level
    // along with the jelly inside.
    doc["cell_container_data_collection"] = {
        Cell(0, {Box("WOODEN_BOX", 3)}),
        Cell(1, {Box("ICED_CONTAINER", 2, {Jelly("Color2", {{0, 0}, {0, 1}})})}),
        Cell(2, {Box("ICED_CONTAINER", 1)}),  // an empty iced start container stays
    };
    doc["predefined_spawn_item_container_data_collection"] = {
        {{"ItemDataCollection", {Box("WOODEN_BOX", 3)}}},
        {{"ItemDataCollection", {Box("ICED_CONTAINER", 2)}}},  // empty: dropped
        {{"ItemDataCollection", {Box("ICED_CONTAINER", 2, {Jelly("Color1", {{1, 0}})})}}},
        {{"ItemDataCollection", {{{"item_identifier", {{"item_type", "TNT"}}}}}}},  // dropped
    };
    NormalLevelData level = Load(doc);
    const auto* wooden = level.GetLevelItemContainerAt(0, 0);
    ASSERT_NE(wooden, nullptr);
    EXPECT_EQ(wooden->woodenLevel, 3);
    EXPECT_EQ(wooden->GetBlockContainerType(), BlockContainerType::Wooden);
    const auto* iced = level.GetLevelItemContainerAt(1, 0);
    ASSERT_NE(iced, nullptr);
    EXPECT_EQ(iced->frozenLevel, 2);
    EXPECT_EQ(iced->GetBlockContainerType(), BlockContainerType::Frozen);
    ASSERT_EQ(iced->levelItemDataCollection.size(), 1u);
    EXPECT_EQ(iced->levelItemDataCollection[0].jellyType, JellyType::Color2);
    // The node exists although it holds no items, so a null check alone does not tell whether a
    // cell contains jelly.
    ASSERT_NE(level.GetLevelItemContainerAt(2, 0), nullptr);
    EXPECT_TRUE(level.GetLevelItemContainerAt(2, 0)->levelItemDataCollection.empty());

    const auto& spawns = level.GetPredefinedSpawnItemContainerDataCollection();
    // Four entries go in and two remain, so positions shift: spawns[1] comes from the third entry
    // of the document.
    ASSERT_EQ(spawns.size(), 2u);
    EXPECT_EQ(spawns[0].woodenLevel, 1);  // always level 1 in the spawn list
    EXPECT_EQ(spawns[0].index, 0);
    EXPECT_EQ(spawns[1].frozenLevel, 2);
}

TEST_F(ConversionTest, BlockContainerTypeTestsWoodFirst) {
    // Both levels are set so that the order of the two tests decides the answer. Swapping them
    // would report a frozen container here.
    LevelItemContainer both;
    both.frozenLevel = 2;
    both.woodenLevel = 1;
    EXPECT_EQ(both.GetBlockContainerType(), BlockContainerType::Wooden);
    EXPECT_EQ(LevelItemContainer{}.GetBlockContainerType(), BlockContainerType::Normal);
}

TEST_F(ConversionTest, ObjectivesCountEveryColourAndDropUnknownKinds) {
    Doc doc = BaseDocument();
    // The colour and the item level have no effect on an objective: jelly of Color2 counts as any
    // jelly, and ice of level 2 as any ice. Rainbow jelly becomes an ordinary jelly objective of
    // its own and is not merged with the first one.
    doc["objectives"] = Doc::parse(R"([
        {"ItemIdentifier": {"item_type": "JELLY", "item_color": "Color2"}, "Amount": 10},
        {"ItemIdentifier": {"item_type": "SUPER", "item_color": ""}, "Amount": 4},
        {"ItemIdentifier": {"item_type": "RAINBOW_JELLY"}, "Amount": 3},
        {"ItemIdentifier": {"item_type": "CANDY"}, "Amount": 2},
        {"ItemIdentifier": {"item_type": "ICED_CONTAINER", "item_level": 2}, "Amount": 5},
        {"ItemIdentifier": {"item_type": "WOODEN_BOX"}, "Amount": 1}])");
    NormalLevelData level = Load(doc);
    EXPECT_THAT(
        level.GetLevelObjectives(),
        ElementsAre(LevelObjective(ItemType::Jelly, 10, JellyType::Default),
                    LevelObjective(ItemType::Jelly, 3), LevelObjective(ItemType::Candy, 2),
                    LevelObjective(ItemType::Frozen, 5), LevelObjective(ItemType::WOODEN, 1)));
    EXPECT_THAT(log.lines, ElementsAre("Can not parse level objective type: SUPER"));
}

TEST_F(ConversionTest, MoveBudgetIsComputedInSinglePrecision) {
    // The budget is moves x 1.2 rounded up: 21 gives 25.2 and so 26. In single precision 1.2 is
    // slightly too large, so 25 gives just over 30 and becomes 31, while 30 rounds to exactly 36.
    // Computing in double or with integers would change such entries.
    const std::pair<int, int> table[] = {{20, 24}, {21, 26}, {25, 31}, {30, 36},
                                         {45, 55}, {50, 61}, {0, 0},   {1, 2}};
    // Level 2 stands for the ordinary rule, because level 1 has a fixed budget that ignores the
    // move count, even a count of 0.
    for (auto [moves, budget] : table)
        EXPECT_EQ(ComputeMoveBudget(2, moves), budget) << moves;
    EXPECT_EQ(ComputeMoveBudget(1, 20), 999);
    EXPECT_EQ(ComputeMoveBudget(1, 0), 999);
}

TEST_F(ConversionTest, CarriesCountsAndSize) {
    NormalLevelData level = Load(BaseDocument());
    EXPECT_EQ(level.GetGridSize(), Vector2Int(5, 4));
    EXPECT_EQ(level.GetMoveCount(), 20);  // the budget rule is applied by the loader
    EXPECT_EQ(level.GetMinMoveCount(), 15);
    EXPECT_EQ(level.GetMaxMoveCount(), 25);
    // The outer index is the column, so a 5 x 4 board has 5 lists of 4 nodes and a node is reached
    // as [x][y].
    EXPECT_EQ(level.GetLevelItemContainers().size(), 5u);
    EXPECT_EQ(level.GetLevelItemContainers()[0].size(), 4u);
    EXPECT_TRUE(level.GetStartBlockHolderData().levelItemDataCollection.empty());
}

TEST_F(ConversionTest, UnbuildableTextLeavesTheDefinitionUnfilled) {
    // The texts fail at different stages: nothing to parse, a null or an array where an object is
    // needed, a document cut off midway, and well-formed objects whose board has no width or far
    // too many rows.
    const char* texts[] = {"",
                           "null",
                           "{\"grid_size\": ",
                           "[1, 2]",
                           R"({"grid_size": {"x": 0, "y": 5}})",
                           R"({"grid_size": {"x": 5, "y": 900}})"};
    for (const char* text : texts) {
        // A new definition for each text ensures that an empty board comes from this failed load
        // and not from an earlier one.
        NormalLevelData level;
        EXPECT_FALSE(level.LoadDataFromString(text)) << text;
        EXPECT_TRUE(level.GetLevelItemContainers().empty()) << text;
    }
}

TEST_F(ConversionTest, PositionAndSlotsOfABlock) {
    struct Case {
        std::vector<Vector2Int> points;
        BlockPosition expected;
    };
    // The position follows from the lowest x and the lowest y among the points, whatever their
    // order: (1, 1) with (0, 1) gives x 0 and y 1, the top left. A block without points counts as
    // bottom left.
    const Case cases[] = {
        {{}, BlockPosition::BottomLeft},
        {{{1, 1}, {0, 1}}, BlockPosition::TopLeft},
        {{{1, 1}, {1, 0}}, BlockPosition::BottomRight},
        {{{1, 1}}, BlockPosition::TopRight},
        {{{0, 1}, {1, 1}, {0, 0}, {1, 0}}, BlockPosition::BottomLeft},
    };
    for (const auto& c : cases) {
        LevelItemData item;
        item.occupiedCellPoints = c.points;
        EXPECT_EQ(item.GetPosition(), c.expected);
    }

    // Each value spells its own indexes, x as the tens and y as the units.
    int slots[2][2] = {{0, 1}, {10, 11}};  // slots[x][y]
    LevelItemData item;
    // The result follows the order of the points, not of the array, and a point outside the 2 x 2
    // array is left out instead of being read.
    item.occupiedCellPoints = {{1, 1}, {0, 1}, {2, 0}};
    auto found = item.GetSlots(slots);
    ASSERT_EQ(found.size(), 2u);  // (2, 0) names no slot
    // Addresses are compared, so the result must point into the caller's array, where writes
    // through it take effect, and not at copies.
    EXPECT_EQ(found[0], &slots[1][1]);
    EXPECT_EQ(found[1], &slots[0][1]);
}
