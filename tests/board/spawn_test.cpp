/*
 * Checks the random contents given to new containers: their shape, the effect of item and colour
 * weights, and the order in which prepared contents are handed out. Weight tables are built by
 * small helpers, passed to the generators, and the results are counted or spawned as real
 * containers. The fixture seeds the engine's random source before each test, so the many-draw
 * loops and frequency bounds repeat identically from run to run. It also records log messages,
 * which one test uses to check how an empty table is reported.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/random_by_probabilities.h"
#include "board/random_utils.h"
#include "board/spawn_generation.h"
#include "board_fixture.h"
#include "engine/log.h"
#include "engine/random.h"

using namespace BoardTest;

namespace {

ItemTypeProbabilities Items(std::initializer_list<std::pair<ItemType, float>> entries) {
    ItemTypeProbabilities m;
    for (auto& [k, v] : entries)
        m.Set(k, v);
    return m;
}
// Every listed colour gets the same weight, so the number of entries alone sets the size of the
// colour pool.
JellyTypeProbabilities Colours(std::initializer_list<JellyType> colours) {
    JellyTypeProbabilities m;
    for (JellyType c : colours)
        m.Set(c, 1.0f);
    return m;
}

struct Tally {
    int jellies = 0;
    int candies = 0;
};
// Anything that is not a candy counts as a jelly.
Tally Count(const LevelItemContainer& c) {
    Tally t;
    for (const auto& item : c.levelItemDataCollection)
        (item.itemType == ItemType::Candy ? t.candies : t.jellies)++;
    return t;
}

class SpawnTest : public BoardFixture {
protected:
    void SetUp() override {
        BoardFixture::SetUp();
        Engine::Random::InitState(20261223u);
        // The listener captures `this`, so it has to be removed in TearDown before the fixture
        // goes away.
        m_Listener = Engine::Debug::AddListener(
            [this](Engine::LogType, const std::string& m) { logs.push_back(m); });
    }
    void TearDown() override {
        Engine::Debug::RemoveListener(m_Listener);
        BoardFixture::TearDown();
    }
    std::vector<std::string> logs;

private:
    int m_Listener = 0;
};

}  // namespace

TEST_F(SpawnTest, EveryGeneratedContentIsWellFormed) {
    const JellyTypeProbabilities five =
        Colours({Red, Blue, Green, JellyType::Color4, JellyType::Color5});
    const ItemTypeProbabilities mixed = Items({{ItemType::Jelly, 3}, {ItemType::Candy, 1}});
    std::map<int, int> sizes;
    for (int i = 0; i < 400; ++i) {
        LevelItemContainer c = CreateItemContainerFromRandomData(mixed, five, 2);
        EXPECT_EQ(c.GetBlockContainerType(), BlockContainerType::Normal);
        const auto& items = c.levelItemDataCollection;
        ASSERT_GE(items.size(), 1u);
        ASSERT_LE(items.size(), 3u);
        sizes[static_cast<int>(items.size())]++;
        // Sets drop duplicates, so a repeated quarter or colour shows up below as a set smaller
        // than the number of blocks.
        std::set<std::pair<int, int>> quarters;
        std::set<JellyType> colours;
        for (const auto& item : items) {
            ASSERT_EQ(item.occupiedCellPoints.size(), 1u);
            quarters.insert({item.occupiedCellPoints[0].x, item.occupiedCellPoints[0].y});
            if (item.itemType == ItemType::Jelly)
                colours.insert(item.jellyType);
            else
                EXPECT_EQ(item.jellyType, JellyType::Default);
        }
        EXPECT_EQ(quarters.size(), items.size()) << "two blocks on one quarter";
        EXPECT_EQ(static_cast<int>(colours.size()), Count(c).jellies) << "a colour twice";
        EXPECT_LE(Count(c).candies, 1);
        if (items.size() == 1) {
            EXPECT_EQ(items[0].itemType, ItemType::Jelly);  // a lone block is never a candy
            EXPECT_EQ(items[0].occupiedCellPoints[0], (Engine::Vector2Int{0, 0}));
        }
    }
    // Each size has to turn up at least once in the 400 draws; otherwise the checks above might
    // never have seen one of them.
    EXPECT_GT(sizes[1], 0);
    EXPECT_GT(sizes[2], 0);
    EXPECT_GT(sizes[3], 0);
}

TEST_F(SpawnTest, SmallColourPoolsCapTheBlockCount) {
    for (int i = 0; i < 200; ++i) {
        // Only candy has a weight, yet one colour allows just one block, and a lone block has to
        // be a jelly. The colour pool and the lone-block rule thus win over the item weights.
        LevelItemContainer one =
            CreateItemContainerFromRandomData(Items({{ItemType::Candy, 1}}), Colours({Blue}), 0);
        ASSERT_EQ(one.levelItemDataCollection.size(), 1u);
        EXPECT_EQ(one.levelItemDataCollection[0].jellyType, Blue);
        EXPECT_EQ(Count(one).candies, 0);

        LevelItemContainer two = CreateItemContainerFromRandomData(Items({{ItemType::Jelly, 1}}),
                                                                   Colours({Red, Blue}), 0);
        EXPECT_LE(two.levelItemDataCollection.size(), 2u);
    }
    // One colour grows to fill the whole container.
    BaseBlockContainer* c = Spawn(
        CreateItemContainerFromRandomData(Items({{ItemType::Jelly, 1}}), Colours({Green}), 0));
    ASSERT_EQ(c->blocks.size(), 1u);
    // The single block takes all four quarters once the container has been spawned.
    EXPECT_EQ(c->blocks[0]->GetOccupiedSlots().size(), 4u);
}

TEST_F(SpawnTest, ItemWeightsDecideTheCandy) {
    const JellyTypeProbabilities colours = Colours({Red, Blue, Green});
    for (int i = 0; i < 200; ++i) {
        auto never = CreateItemContainerFromRandomData(
            Items({{ItemType::Jelly, 1}, {ItemType::Candy, 0}}), colours, 0);
        EXPECT_EQ(Count(never).candies, 0);
        auto always = CreateItemContainerFromRandomData(Items({{ItemType::Candy, 1}}), colours, 0);
        // A content of one block is a jelly even with candy-only weights, so only larger contents
        // can show the candy. There it is exactly one, never one per block.
        if (always.levelItemDataCollection.size() > 1) {
            EXPECT_EQ(Count(always).candies, 1);
        }
    }
    // Neither kind weighted: jellies only, never a failure.
    auto odd = CreateItemContainerFromRandomData(Items({}), colours, 0);
    EXPECT_GE(Count(odd).jellies, 1);
}

TEST_F(SpawnTest, WeightedChoiceFollowsTheWeightsInMapOrder) {
    Engine::OrderedMap<int, float> weights;
    weights.Set(10, 1.0f);
    weights.Set(20, 0.0f);
    weights.Set(30, 3.0f);
    std::map<int, int> hits;
    // SelectRandom returns an optional, which holds a key here because the table is not empty.
    for (int i = 0; i < 4000; ++i)
        hits[*RandomByProbabilities::SelectRandom(weights)]++;
    EXPECT_EQ(hits[20], 0);
    // The weights 1 and 3 out of a total of 4 give shares of 0.25 and 0.75. With 4000 draws the
    // standard deviation is about 0.007, so a margin of 0.03 leaves more than four of them.
    EXPECT_NEAR(hits[10] / 4000.0, 0.25, 0.03);
    EXPECT_NEAR(hits[30] / 4000.0, 0.75, 0.03);

    Engine::OrderedMap<int, float> zeros;
    zeros.Set(7, 0.0f);
    zeros.Set(8, 0.0f);
    // With a total of zero the first key in map order is chosen, so an all-zero table still gives
    // a result. Only an empty table gives none, and it logs a message.
    EXPECT_EQ(RandomByProbabilities::SelectRandom(zeros), 7);  // r is exactly 0

    EXPECT_EQ(RandomByProbabilities::SelectRandom(Engine::OrderedMap<int, float>{}), std::nullopt);
    EXPECT_NE(std::find(logs.begin(), logs.end(), "Can not random in zero entries dictionary!"),
              logs.end());

    // WeightRandom returns a position in the list, not a weight. All zeros select position 0,
    // while otherwise entries of weight zero are passed over.
    EXPECT_EQ(RandomUtils::WeightRandom({0.0f, 0.0f}), 0);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(RandomUtils::WeightRandom({0.0f, 2.0f, 0.0f}), 1);
}

TEST_F(SpawnTest, PreparedContentsComeFirstAndStillConsumeDraws) {
    const ItemTypeProbabilities items = Items({{ItemType::Jelly, 4}, {ItemType::Candy, 1}});
    const JellyTypeProbabilities colours = Colours({Red, Blue, Green, JellyType::Color4});

    Engine::Random::InitState(99u);
    std::vector<LevelItemContainer> generated;
    std::deque<LevelItemContainer> none;
    for (int i = 0; i < 8; ++i)
        generated.push_back(ChooseNextContainerContent(none, items, colours));

    // The same seed as in the first run, so that both runs can be compared position by position.
    Engine::Random::InitState(99u);
    std::deque<LevelItemContainer> prepared;
    for (int i = 0; i < 5; ++i) {
        // Color10 is not in the colour pool, and the index starts at 100, so a prepared content
        // cannot be mistaken for a generated one.
        LevelItemContainer c = Content({Jelly(JellyType::Color10, {{0, 0}})});
        c.index = 100 + i;
        prepared.push_back(c);
    }
    prepared.push_back(SpawnRainbowItemData());
    std::vector<LevelItemContainer> handed;
    // Eight calls meet six prepared contents: the first six empty the queue from the front, and
    // the last two fall back to the generator.
    for (int i = 0; i < 8; ++i)
        handed.push_back(ChooseNextContainerContent(prepared, items, colours));

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(handed[i].index, 100 + i);
    EXPECT_EQ(handed[5], SpawnRainbowItemData());
    EXPECT_TRUE(prepared.empty());
    // The generator ran for the prepared ones too: later contents are the same as in
    // a run without prepared contents, at the same position.
    EXPECT_EQ(handed[6], generated[6]);
    EXPECT_EQ(handed[7], generated[7]);
}

TEST_F(SpawnTest, RainbowContentFillsItsContainer) {
    BaseBlockContainer* c = Spawn(SpawnRainbowItemData());
    ASSERT_EQ(c->blocks.size(), 1u);
    EXPECT_EQ(static_cast<JellyBlock*>(c->blocks[0])->type, Rainbow);
    EXPECT_EQ(c->blocks[0]->transform()->localScale(), (Engine::Vector3{2, 2, 1}));
}

TEST_F(SpawnTest, TheSimpleGeneratorUsesFiveColoursOnce) {
    for (int i = 0; i < 200; ++i) {
        // Passing true asks for a frozen container, which gets level 1 or 2; false leaves the
        // level at 0, as checked after the loop.
        LevelItemContainer c = SpawnRandomItemData(true);
        EXPECT_GE(c.frozenLevel, 1);
        EXPECT_LE(c.frozenLevel, 2);
        std::set<JellyType> colours;
        for (const auto& item : c.levelItemDataCollection)
            if (item.itemType == ItemType::Jelly) {
                EXPECT_GE(static_cast<int>(item.jellyType), 1);
                EXPECT_LE(static_cast<int>(item.jellyType), 5);
                colours.insert(item.jellyType);
            }
        EXPECT_EQ(static_cast<int>(colours.size()), Count(c).jellies);
    }
    EXPECT_EQ(SpawnRandomItemData(false).frozenLevel, 0);
}
