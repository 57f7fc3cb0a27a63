// Level numbers to catalogue ids, the loop past the last level, and playing the next
// good level when one cannot be built.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "level_data/level_loader.h"
#include "level_data/original_level_config.h"
#include "level_log.h"

using namespace Tavo::Features::GamePlay;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::string ValidLevel(int moveCount) {
    return R"({"move_count": )" + std::to_string(moveCount) + R"(,
        "objectives": [{"ItemIdentifier": {"item_type": "JELLY"}, "Amount": 10}],
        "item_type_probabilities": {"JELLY": 10},
        "jelly_color_pool": ["Color1", "Color2", "Color3"],
        "jelly_color_count_probabilities": {"0": {"0": 1, "1": 1, "2": 1}},
        "grid_size": {"x": 5, "y": 8},
        "cell_container_data_collection": [],
        "predefined_spawn_item_container_data_collection": []})";
}

// A catalogue of `count` levels whose move_count is 20 + id; `broken` ids hold
// documents that cannot be built.
OriginalLevelConfig Catalogue(int count, std::vector<int> broken = {}) {
    OriginalLevelConfig config;
    for (int i = 1; i <= count; ++i)
        config.listLevelDataFiles.push_back("level_" + std::to_string(i));
    config.ConvertToLevelConfigModel();
    for (auto& model : config.levelData) {
        bool bad = std::find(broken.begin(), broken.end(), model.id) != broken.end();
        model.SetText(bad ? std::string(R"({"grid_size": {"x": 5, "y": 8},)")
                          : ValidLevel(20 + model.id));
    }
    return config;
}

}  // namespace

TEST(CatalogueTest, LevelNumbersLoopOverIdsTenToLast) {
    const OriginalLevelConfig hundred = Catalogue(100);
    const std::pair<int, int> table[] = {{1, 1},    {9, 9},     {100, 100}, {101, 10},
                                         {102, 11}, {191, 100}, {192, 10},  {250, 68}};
    for (auto [number, id] : table) {
        EXPECT_EQ(hundred.GetLevelID(number), id) << number;
        EXPECT_EQ(OriginalLevelConfig::GetCurrentLevel(number, 100, 10), id) << number;
    }
    EXPECT_EQ(hundred.GetLevelDataInString(101), ValidLevel(30));

    // A catalogue too short for the loop range loops over all of its levels.
    const OriginalLevelConfig five = Catalogue(5);
    EXPECT_EQ(five.GetLevelID(6), 1);
    EXPECT_EQ(five.GetLevelID(12), 2);
}

TEST(CatalogueTest, EntriesAreNumberedInFileOrder) {
    const OriginalLevelConfig config = Catalogue(3);
    ASSERT_EQ(config.levelData.size(), 3u);
    EXPECT_EQ(config.levelData[2].id, 3);
    EXPECT_EQ(config.levelData[2].textAsset, "level_3");
    EXPECT_EQ(config.GetLevelConfigModel(2), &config.levelData[1]);
    EXPECT_EQ(config.GetLevelConfigModel(4), nullptr);
}

TEST(CatalogueTest, BrokenLevelIsReplacedByTheNextPlayableOne) {
    LevelTest::ErrorLog log;
    const OriginalLevelConfig config = Catalogue(12, {3, 4, 12});
    struct Case {
        int number;
        int playedId;
    };
    // 3 and 4 are broken: 5 plays; 12 is broken and last: the search goes on from 10.
    // Level 25 loops to id 12 and so plays 10 as well.
    const Case cases[] = {{2, 2}, {3, 5}, {4, 5}, {12, 10}, {25, 10}};
    for (const auto& c : cases)
        EXPECT_EQ(config.GetPlayableLevelID(c.number), c.playedId) << c.number;
    EXPECT_THAT(log.lines,
                ::testing::Contains(HasSubstr("level 3 (level_3) cannot be built; playing level 5 "
                                              "(level_5) in its place")));
    EXPECT_THAT(log.lines,
                ::testing::Contains(HasSubstr("error: level 3 (level_3): $: malformed JSON")));

    auto level = LevelLoader::GetLevelData(config, 3);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetLevelID(), 5);
    EXPECT_EQ(level->GetMoveCount(), 31);  // 25 × 1.2 in single precision lies above 30
}

TEST(CatalogueTest, NothingPlayableGivesNoLevel) {
    LevelTest::ErrorLog log;
    const OriginalLevelConfig config = Catalogue(2, {1, 2});
    EXPECT_EQ(config.GetPlayableLevelID(1), std::nullopt);
    EXPECT_EQ(LevelLoader::GetLevelData(config, 1), nullptr);
    EXPECT_THAT(log.lines, ::testing::Contains(HasSubstr("no other level can")));
}

TEST(CatalogueTest, LoaderAppliesTheBudgetByLevelNumber) {
    const OriginalLevelConfig config = Catalogue(12);
    auto first = LevelLoader::GetLevelData(config, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetMoveCount(), 999);
    auto looped = LevelLoader::GetLevelData(config, 13);  // plays id 10, move_count 30
    ASSERT_NE(looped, nullptr);
    EXPECT_EQ(looped->GetLevelID(), 10);
    EXPECT_EQ(looped->GetMoveCount(), 36);
}
