// The merge cascade: which blocks merge and in what order, obstacles wearing down,
// candies collected both ways, the fall pass, combos.
#include <gtest/gtest.h>

#include <any>
#include <ostream>

#include "board/gameplay_events.h"
#include "board/level_controller.h"
#include "engine/runtime.h"
#include "framework/event_list.h"
#include "support/board_fixture.h"
#include "support/level_doc_builder.h"

namespace {

using namespace Tavo::Features::GamePlay;
using Tavo::Features::Common::JellyType;
using TestSupport::LevelDocBuilder;
namespace Events = Tavo::EventList::GamePlay;

class CascadeTest : public TestSupport::BoardFixture {
protected:
    std::vector<JellyType> MergedColours() const {
        std::vector<JellyType> out;
        for (const auto* e : Events(Events::MERGED_JELLY_BLOCKS))
            out.push_back(std::any_cast<MergedJellyBlocks>(e->data).jellyType);
        return out;
    }
    std::vector<int> Combos() const {
        std::vector<int> out;
        for (const auto* e : Events(Events::GET_COMBO_JELLY_BLOCK))
            out.push_back(std::any_cast<int>(e->data));
        return out;
    }
};

constexpr JellyType R = JellyType::Color1;
constexpr JellyType G = JellyType::Color2;
constexpr JellyType B = JellyType::Color3;

TEST_F(CascadeTest, TouchingSameColourMergesAndTheRestRegrowsIntoTheFreedQuarters) {
    Play(LevelDocBuilder(3, 6).Objective("JELLY", 9).Cell(0, 0, "RR/RR").Json(), 2, {"RB/RB"});
    ASSERT_TRUE(Drop(1));
    EXPECT_EQ(MergedColours(), (std::vector<JellyType>{R, R}));
    EXPECT_EQ(At(0, 0), "");
    EXPECT_EQ(At(1, 0), "BB/BB");
    EXPECT_EQ(ObjectivesLeft(), std::vector<int>{7});
}

TEST_F(CascadeTest, DiagonalQuartersNeverTouch) {
    Play(LevelDocBuilder(3, 6).Objective("JELLY", 9).Cell(0, 0, "GG/GG").Cell(0, 1, "RR/RR").Json(),
         2, {"RG/BY"});
    ASSERT_TRUE(Drop(1));  // lands on (1, 0): its red quarter is diagonal to the red above left
    EXPECT_EQ(Count(Events::MERGED_JELLY_BLOCKS), 0);
}

// A rainbow groups with what it touches under Rainbow, and the search goes on
// through the touched blue into the blue next to it: the first blue is in both.
TEST_F(CascadeTest, RainbowGroupComesFirstAndCountsTowardsEveryColourObjective) {
    custom.customLevelData.push_back([] {
        Tavo::Features::LevelV2::CustomLevelModel m;
        m.levelId = 2;
        m.customType = Tavo::Features::LevelV2::CustomLevelModel::CustomType::Replace;
        m.rainbowObjective = 10;
        m.particularColorObjectives = {{JellyType::Color3, 10}, {JellyType::Color4, 10}};
        return m;
    }());
    Play(LevelDocBuilder(3, 6).Moves(10).Cell(0, 0, "BB/BB").Cell(1, 0, "BB/BB").Json(), 2,
         {"**/**"});
    ASSERT_TRUE(Drop(2));
    EXPECT_EQ(MergedColours(), (std::vector<JellyType>{B, JellyType::Rainbow, B, B}));
    // Blue: three blue events and the rainbow; yellow: the rainbow; any colour: all four.
    EXPECT_EQ(ObjectivesLeft(), (std::vector<int>{6, 9, 6}));
    EXPECT_EQ(Combos(), std::vector<int>{2});
}

TEST_F(CascadeTest, ThawedFrozenContainerJoinsTheQueueFallsAndMergesInItsTurn) {
    Play(LevelDocBuilder(3, 6)
             .Objective("JELLY", 20)
             .Objective("ICED_CONTAINER", 1)
             .Cell(0, 0, "RR/RR")
             .Cell(1, 0, "GG/GG")
             .Cell(1, 1, "F1:RR/RR")
             .Json(),
         2, {"GG/GG"});
    ASSERT_TRUE(Drop(2));
    EXPECT_EQ(Count(Events::RESOLVED_FROZEN_BLOCK), 1);
    EXPECT_EQ(MergedColours(), (std::vector<JellyType>{G, G, R, R}));
    EXPECT_EQ(At(1, 0), "");
    EXPECT_EQ(At(1, 1), "");
    EXPECT_EQ(ObjectivesLeft(), (std::vector<int>{16, 0}));
    EXPECT_EQ(Combos(), std::vector<int>{2});
}

TEST_F(CascadeTest, FrozenAboveLevelZeroNeitherMergesNorFalls) {
    Play(LevelDocBuilder(3, 6).Objective("JELLY", 20).Cell(0, 1, "F2:RR/RR").Json(), 2,
         {"RR/RR", "BB/BB"});
    ASSERT_TRUE(Drop(1));  // lands on (1, 0); the red above-left is frozen
    EXPECT_EQ(Count(Events::MERGED_JELLY_BLOCKS), 0);
    EXPECT_EQ(At(0, 1), "F2:RR/RR");  // still hovering: never hit, so it does not fall
}

TEST_F(CascadeTest, WoodenBoxBreaksOnTheSecondNeighbourMerge) {
    Play(LevelDocBuilder(2, 6)
             .Objective("JELLY", 20)
             .Objective("WOODEN_BOX", 1)
             .Cell(0, 0, "RR/RR")
             .Cell(1, 0, "W2")
             .Json(),
         2, {"RR/RR", "GG/GG", "GG/GG"});
    ASSERT_TRUE(Drop(0));  // red pair next to the box: level 1
    EXPECT_EQ(At(1, 0), "W1");
    EXPECT_EQ(Count(Events::RESOLVED_WOODEN_BOX), 0);
    ASSERT_TRUE(Drop(0));  // green rests at (0, 0), nothing merges
    ASSERT_TRUE(Drop(0));  // green on green next to the box: it breaks
    EXPECT_EQ(Count(Events::RESOLVED_WOODEN_BOX), 1);
    EXPECT_EQ(At(1, 0), "");
    EXPECT_EQ(ObjectivesLeft(), (std::vector<int>{16, 0}));
}

TEST_F(CascadeTest, CandyLeftAloneInAMergedContainerIsCollected) {
    Play(LevelDocBuilder(3, 6).Objective("CANDY", 2).ItemWeights(1, 1).Cell(0, 0, "RR/RR").Json(),
         2, {"R$/R."});
    ASSERT_TRUE(Drop(1));
    auto candies = Events(Events::RESOLVED_CANDY_BLOCK);
    ASSERT_EQ(candies.size(), 1u);
    EXPECT_EQ(std::any_cast<ResolvedCandyBlock>(candies[0]->data).position.xy(),
              (Engine::Vector2{1.0f, 0.0f}));
    EXPECT_EQ(At(1, 0), "");
    EXPECT_EQ(ObjectivesLeft(), std::vector<int>{1});
}

TEST_F(CascadeTest, CandyOnlyNeighbourIsCollectedAndWhatRestsOnItFallsInTheSamePass) {
    Play(LevelDocBuilder(3, 6)
             .Objective("CANDY", 1)
             .Objective("JELLY", 20)
             .Cell(0, 0, "$./..")
             .Cell(0, 1, "GG/GG")
             .Cell(1, 0, "RR/RR")
             .Json(),
         2, {"RR/RR"});
    ASSERT_TRUE(Drop(1));
    auto candies = Events(Events::RESOLVED_CANDY_BLOCK);
    ASSERT_EQ(candies.size(), 1u);
    EXPECT_EQ(std::any_cast<ResolvedCandyBlock>(candies[0]->data).position.xy(),
              (Engine::Vector2{0.0f, 0.0f}));
    EXPECT_EQ(At(0, 0), "GG/GG");
    EXPECT_EQ(At(0, 1), "");
    EXPECT_EQ(ObjectivesLeft(), (std::vector<int>{0, 18}));
}

// The fall pass walks the rows upward and each fall frees its node at once, so a
// whole column closes its gap in one pass: both containers above the merged one
// take their new nodes in the same frame.
TEST_F(CascadeTest, FallPassClosesAWholeColumnInOnePass) {
    Play(LevelDocBuilder(2, 7)
             .Objective("JELLY", 20)
             .Cell(0, 0, "RR/RR")
             .Cell(0, 1, "GG/GG")
             .Cell(0, 2, "BB/BB")
             .Json(),
         2, {"RY/RY"});
    ASSERT_TRUE(Headless().Drop(1));
    ASSERT_TRUE(Engine::Runtime::RunUntil([&] { return At(0, 0) == "GG/GG"; }, 2000));
    EXPECT_EQ(At(0, 1), "BB/BB");
    EXPECT_EQ(At(0, 2), "");
    RunUntilStill();
    EXPECT_EQ(At(1, 0), "YY/YY");
}

struct ComboCase {
    const char* name;
    std::vector<std::pair<int, const char*>> cells;  // column on row 0 (or 1 when > 9)
    const char* dropped;
    int column;
    std::vector<int> combos;
};
void PrintTo(const ComboCase& c, std::ostream* os) {
    *os << c.name;
}

class ComboTest : public CascadeTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(ComboTest, CountsMergeGroupsOfTheCascade) {
    LevelDocBuilder doc(4, 6);
    doc.Objective("JELLY", 50);
    for (auto [at, notation] : GetParam().cells)
        doc.Cell(at % 10, at / 10, notation);
    Play(doc.Json(), 2, {GetParam().dropped});
    ASSERT_TRUE(Drop(GetParam().column));
    EXPECT_EQ(Combos(), GetParam().combos);
    EXPECT_EQ(Level().GetComboCount(), GetParam().combos.empty() ? 1 : GetParam().combos[0]);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComboTest,
    ::testing::Values(ComboCase{"OneGroup", {{1, "RR/RR"}}, "RR/RR", 2, {}},
                      ComboCase{"TwoColoursAtOnce", {{0, "RR/RR"}, {2, "GG/GG"}}, "RG/RG", 1, {2}},
                      ComboCase{"SecondGroupAfterTheFall",
                                {{0, "GG/GG"}, {1, "RR/RR"}, {11, "GG/GG"}},
                                "RR/RR",
                                2,
                                {2}}),
    [](const auto& info) { return std::string(info.param.name); });

// From the second merge group of a cascade on, a combo icon pops up at the group's
// centre, in front of the board (later counts further in front).
TEST_F(CascadeTest, ComboIconShowsForTheSecondGroupAtItsCentre) {
    std::vector<std::pair<Engine::Vector3, int>> icons;
    SetComboVfxSpawner([&](Engine::Vector3 at, int count) { icons.emplace_back(at, count); });
    Play(LevelDocBuilder(4, 6)
             .Objective("JELLY", 50)
             .Cell(0, 0, "GG/GG")
             .Cell(1, 0, "RR/RR")
             .Cell(1, 1, "GG/GG")
             .Json(),
         2, {"RR/RR"});
    ASSERT_TRUE(Drop(2));
    SetComboVfxSpawner({});
    ASSERT_EQ(icons.size(), 1u);
    EXPECT_EQ(icons[0].second, 2);
    EXPECT_NEAR(icons[0].first.x, 0.5f, 1e-4f);  // between the two green containers
    EXPECT_NEAR(icons[0].first.y, 0.0f, 1e-4f);
    EXPECT_NEAR(icons[0].first.z, -6.2f, 1e-4f);
}

TEST_F(CascadeTest, LandingThatMergesNothingStillSettlesAndHandsOutTheNext) {
    Play(LevelDocBuilder(3, 6).Objective("JELLY", 50).Json(), 2, {"RR/RR", "GG/GG"});
    ASSERT_TRUE(Drop(0));
    EXPECT_EQ(Count(Events::COMPLETE_MERGE_ANIMATION), 1);
    EXPECT_EQ(Combos(), std::vector<int>{});
    auto spawned = Events(Events::SPAWN_NEXT_BLOCK);
    ASSERT_EQ(spawned.size(), 1u);
    EXPECT_EQ(std::any_cast<BaseBlockContainer*>(spawned[0]->data),
              Level().GetCurrentBlockContainer());
}

}  // namespace
