// Boosters in play: rainbow, shuffle (postponed during a cascade), add moves,
// remove lines and its choice of rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <any>

#include "board/gameplay_events.h"
#include "board/grid.h"
#include "board/grid_node.h"
#include "board/level_controller.h"
#include "engine/random.h"
#include "engine/runtime.h"
#include "framework/event_list.h"
#include "support/board_fixture.h"
#include "support/level_doc_builder.h"

namespace {

using namespace Tavo::Features::GamePlay;
using Tavo::Features::Common::HelperType;
using TestSupport::LevelDocBuilder;
namespace Events = Tavo::EventList::GamePlay;
using State = BaseLevelController::State;

class BoosterTest : public TestSupport::BoardFixture {
protected:
    // Runs until the dropped container has landed and the cascade is under way.
    void DropAndWaitForCascade(int column) {
        ASSERT_TRUE(Headless().Drop(column));
        ASSERT_TRUE(
            Engine::Runtime::RunUntil([&] { return Level().GetState() == State::Merging; }, 2000));
    }
    // Index of the n-th (0-based) event of that name among all recorded events.
    int IndexOf(std::string_view name, int nth = 0) const {
        auto names = Names();
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == name && nth-- == 0) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(BoosterTest, RainbowReplacesTheHeldContainer) {
    Play(LevelDocBuilder(3, 6).Objective("JELLY", 9).Json(), 2, {"RG/BY", "GG/GG"});
    Headless().UseBooster(HelperType::RainbowBlock);
    EXPECT_EQ(Held(), "**/**");
    ASSERT_TRUE(Drop(0));
    EXPECT_EQ(Held(), "GG/GG");  // the replaced content is gone for good
}

TEST_F(BoosterTest, RainbowUsedWhileNothingIsHeldIsTheNextContainer) {
    Play(LevelDocBuilder(3, 6).Objective("JELLY", 9).Json(), 2, {"RG/BY", "GG/GG"});
    ASSERT_TRUE(Headless().Drop(0));
    Headless().UseBooster(HelperType::RainbowBlock);
    RunUntilStill();
    EXPECT_EQ(Held(), "GG/GG");  // prepared contents come first, in order
    ASSERT_TRUE(Drop(2));
    EXPECT_EQ(Held(), "**/**");
}

// Requested during a cascade, the shuffle waits for the cascade to settle, runs
// after "Gameplay.COMPLETE_MERGE_ANIMATION" and before the win test; its own
// cascade then decides, once.
TEST_F(BoosterTest, ShuffleDuringACascadeRunsAfterItSettlesAndBeforeTheWinTest) {
    Play(LevelDocBuilder(3, 6).Objective("JELLY", 2).Cell(0, 0, "RR/RR").Cell(2, 0, "GG/GG").Json(),
         2, {"RR/RR"});
    DropAndWaitForCascade(1);
    Headless().UseBooster(HelperType::Shuffle);
    EXPECT_EQ(Count(Events::COMPLETE_MERGE_ANIMATION), 0);
    RunUntilStill();
    EXPECT_EQ(Count(Events::COMPLETE_MERGE_ANIMATION), 2);
    EXPECT_EQ(Count(Events::LEVEL_WIN), 1);
    EXPECT_LT(IndexOf(Events::COMPLETE_MERGE_ANIMATION, 1), IndexOf(Events::LEVEL_WIN));
    EXPECT_EQ(Count(Events::SPAWN_NEXT_BLOCK), 0);
    EXPECT_EQ(Level().GetState(), State::LevelWin);
}

// Between release and landing no cascade runs yet, but one is about to: the
// shuffle waits for it rather than running a second cascade beside it.
TEST_F(BoosterTest, ShuffleWhileTheDroppedContainerFallsWaitsForItsCascade) {
    Play(
        LevelDocBuilder(3, 6).Objective("JELLY", 50).Cell(0, 0, "RG/BY").Cell(2, 0, "GB/YR").Json(),
        2, {"PP/PP", "GG/GG"});
    ASSERT_TRUE(Headless().Drop(1));
    ASSERT_EQ(Count(Events::BLOCK_LANDING), 0);
    Headless().UseBooster(HelperType::Shuffle);
    EXPECT_FALSE(Level().GetState() == State::Merging);
    RunUntilStill();
    EXPECT_EQ(Count(Events::COMPLETE_MERGE_ANIMATION), 2);
    EXPECT_EQ(Count(Events::SPAWN_NEXT_BLOCK), 1);
    EXPECT_LT(IndexOf(Events::BLOCK_LANDING), IndexOf(Events::COMPLETE_MERGE_ANIMATION));
    EXPECT_EQ(Held(), "GG/GG");
}

TEST_F(BoosterTest, ShuffleKeepsFrozenAndTiedContainersOnTheirNodes) {
    custom.customLevelData.push_back([] {
        Tavo::Features::LevelV2::CustomLevelModel m;
        m.levelId = 2;
        m.customType = Tavo::Features::LevelV2::CustomLevelModel::CustomType::Addition;
        m.tieSquareData = {{{0, 1}, {2, 1}}};
        return m;
    }());
    LevelDocBuilder doc(4, 8);
    doc.Objective("JELLY", 50).Colours({"Color1", "Color2", "Color3", "Color4", "Color5"});
    const char* row0[] = {"RG/BY", "F2:GB/YP", "BY/PR", "YP/RG"};
    const char* row1[] = {"PR/GB", "RB/GY", "GY/RB", "BR/YG"};
    for (int x = 0; x < 4; ++x)
        doc.Cell(x, 0, row0[x]).Cell(x, 1, row1[x]);
    doc.Cell(3, 2, "YG/BR");
    Play(doc.Json(), 2, {"PP/PP"});
    Engine::Random::InitState(7);
    Headless().UseBooster(HelperType::Shuffle);
    EXPECT_EQ(At(1, 0), "F2:GB/YP");
    EXPECT_EQ(At(0, 1), "PR/GB");
    EXPECT_EQ(At(1, 1), "RB/GY");
    EXPECT_EQ(At(2, 1), "GY/RB");
    std::vector<std::string> moved = {At(0, 0), At(2, 0), At(3, 0), At(3, 1), At(3, 2)};
    std::vector<std::string> before = {"RG/BY", "BY/PR", "YP/RG", "BR/YG", "YG/BR"};
    std::sort(moved.begin(), moved.end());
    std::sort(before.begin(), before.end());
    EXPECT_EQ(moved, before);  // the same containers, only redistributed
    RunUntilStill();
}

TEST_F(BoosterTest, ShuffleIsRefusedOnceTheLevelIsWon) {
    Play(LevelDocBuilder(3, 6).Cell(0, 0, "RG/BY").Cell(1, 0, "GB/YR").Json(), 2, {"PP/PP"});
    ASSERT_TRUE(Drop(2));
    ASSERT_EQ(Level().GetState(), State::LevelWin);
    Engine::Random::InitState(3);
    Headless().UseBooster(HelperType::Shuffle);
    EXPECT_EQ(At(0, 0), "RG/BY");
    EXPECT_EQ(At(1, 0), "GB/YR");
    EXPECT_FALSE(Level().IsBusy());
}

TEST_F(BoosterTest, AddMovesAfterRunningOutGivesFiveMovesAndAFreshContainer) {
    Play(LevelDocBuilder(3, 6).Moves(0).Objective("JELLY", 9).Json(), 2, {"RG/BY", "GG/GG"});
    ASSERT_TRUE(Drop(0));
    ASSERT_EQ(Level().GetState(), State::LevelLose);
    Headless().UseBooster(HelperType::AddMoves);
    EXPECT_EQ(Level().MoveNumber(), 5);
    EXPECT_EQ(Held(), "GG/GG");
    EXPECT_EQ(Level().GetState(), State::Beginning);
    ASSERT_TRUE(Drop(1));
    EXPECT_EQ(Level().MoveNumber(), 4);
}

TEST_F(BoosterTest, RemoveLinesClearsTheTwoHighestOccupiedRowsBelowTheHiddenOne) {
    LevelDocBuilder doc(2, 10);
    doc.Objective("JELLY", 50).Objective("ICED_CONTAINER", 1).Objective("CANDY", 5);
    for (int y = 0; y <= 4; ++y)
        doc.Cell(0, y, "RG/BY").Cell(1, y, "GB/YR");
    doc.Cell(1, 4, "F2:RG/BY").Cell(0, 3, "$$/RG");
    Play(doc.Json(), 2, {"PP/PP"});
    Headless().UseBooster(HelperType::RemoveLines);
    for (int x = 0; x < 2; ++x) {
        EXPECT_EQ(At(x, 4), "");
        EXPECT_EQ(At(x, 3), "");
        EXPECT_NE(At(x, 2), "");
    }
    EXPECT_EQ(Count(Events::RESOLVED_FROZEN_BLOCK), 1);
    EXPECT_EQ(Count(Events::RESOLVED_CANDY_BLOCK), 1);  // two candies, one container
    EXPECT_EQ(Count(Events::MERGED_JELLY_BLOCKS), 0);   // removed jellies do not count
    EXPECT_EQ(ObjectivesLeft(), (std::vector<int>{50, 0, 4}));
    EXPECT_EQ(Level().GetState(), State::Beginning);
    EXPECT_EQ(Held(), "PP/PP");
}

// The lose screen's continue after running out of space: the container left in the
// hidden row falls into the cleared rows and gets its merge check.
TEST_F(BoosterTest, ContinueAfterOutOfSpaceClearsTopRowsAndTheHiddenRowFallsAndMerges) {
    LevelDocBuilder doc(1, 5);  // rows 0-3 visible, row 4 hidden
    doc.Objective("JELLY", 50)
        .Cell(0, 0, "GG/GG")
        .Cell(0, 1, "RR/RR")
        .Cell(0, 2, "BB/BB")
        .Cell(0, 3, "YY/YY");
    Play(doc.Json(), 2, {"RR/RR", "PP/PP"});
    ASSERT_TRUE(Drop(0));
    ASSERT_EQ(Headless().FirstLoss(), Tavo::Features::Common::LoseType::OutOfSpace);
    ClearEvents();
    Headless().UseBooster(HelperType::RemoveLines);
    EXPECT_EQ(Count(Events::LEVEL_CONTINUE), 1);
    EXPECT_EQ(At(0, 4), "");
    EXPECT_EQ(At(0, 3), "");
    EXPECT_EQ(At(0, 2), "RR/RR");  // the hidden row's container takes its new node at once
    EXPECT_TRUE(Level().IsBusy());
    RunUntilStill();
    EXPECT_EQ(Count(Events::MERGED_JELLY_BLOCKS), 2);  // red on red once it has fallen
    EXPECT_EQ(At(0, 1), "");
    EXPECT_EQ(At(0, 0), "GG/GG");
    EXPECT_EQ(Count(Events::LEVEL_LOSE), 0);
    EXPECT_EQ(Held(), "PP/PP");
}

}  // namespace
