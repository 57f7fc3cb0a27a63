// Tie squares (binding, breaking with the band animation of the emptied end) and
// the first-play tutorial of level 1.
#include <gtest/gtest.h>

#include <ostream>

#include "board/grid.h"
#include "board/grid_node.h"
#include "board/level_controller.h"
#include "board/level_helper.h"
#include "board/tie_line_segment.h"
#include "engine/transform.h"
#include "flow/game.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "support/board_fixture.h"
#include "support/level_doc_builder.h"

namespace {

using namespace Tavo::Features::GamePlay;
using TestSupport::LevelDocBuilder;
namespace Events = Tavo::EventList::GamePlay;
using State = BaseLevelController::State;
using Tavo::Features::LevelV2::CustomLevelModel;

class TieTest : public TestSupport::BoardFixture {
protected:
    void TieRow(int level, Engine::Vector2Int from, Engine::Vector2Int to) {
        CustomLevelModel m;
        m.levelId = level;
        m.customType = CustomLevelModel::CustomType::Addition;
        m.tieSquareData = {{from, to}};
        custom.customLevelData.push_back(m);
    }
    // Every segment placed under the level's object holder.
    std::vector<TieLineSegment*> Segments() const {
        std::vector<TieLineSegment*> out;
        Engine::Transform* holder = Level().levelObjectHolder;
        for (int i = 0; i < holder->childCount(); ++i)
            if (auto* s = holder->GetChild(i)->gameObject()->GetComponent<TieLineSegment>())
                out.push_back(s);
        return out;
    }
};

TEST_F(TieTest, SandwichedContainersNeverMergeAndTiedOnesNeverFall) {
    TieRow(2, {0, 2}, {4, 2});
    LevelDocBuilder doc(5, 6);
    doc.Objective("JELLY", 50);
    const char* row[] = {"GB/GB", "BY/BY", "RR/RR", "YG/YG", "BG/BG"};
    for (int x = 0; x < 5; ++x)
        doc.Cell(x, 2, row[x]);  // nothing below them
    Play(doc.Json(), 2, {"RR/RR", "PP/PP"});
    ASSERT_EQ(Segments().size(), 1u);
    TieLineSegment* tie = Segments()[0];
    EXPECT_EQ(tie->GetBlockCount(), 5);
    EXPECT_TRUE(tie->tie5->activeSelf());
    EXPECT_FALSE(tie->tie3->activeSelf());

    ASSERT_TRUE(Drop(2));  // red on the sandwiched red
    EXPECT_EQ(At(2, 3), "RR/RR");
    EXPECT_EQ(Count(Events::MERGED_JELLY_BLOCKS), 0);
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(At(x, 2), row[x]) << "column " << x;
}

struct BreakCase {
    const char* name;
    int column;        // where the breaking red drops
    const char* left;  // the end containers
    const char* right;
    const char* animation;
};
void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

class TieBreakTest : public TieTest, public ::testing::WithParamInterface<BreakCase> {};

// Emptying an end point by a merge breaks the tie ("animation" for the start end,
// "animation2" for the other); the next fall pass then drops what it held.
TEST_P(TieBreakTest, EmptiedEndBreaksTheTieAndItsContainersFallAgain) {
    TieRow(2, {0, 1}, {2, 1});
    Play(LevelDocBuilder(3, 6)
             .Objective("JELLY", 50)
             .Cell(0, 0, "GG/GG")
             .Cell(2, 0, "BB/BB")
             .Cell(0, 1, GetParam().left)
             .Cell(1, 1, "PP/PP")
             .Cell(2, 1, GetParam().right)
             .Json(),
         2, {"GG/GG", "RR/RR"});
    ASSERT_TRUE(Drop(2 - GetParam().column));  // merges nothing: a fall pass runs
    EXPECT_EQ(At(1, 1), "PP/PP");              // tied: still over the free node
    EXPECT_EQ(At(1, 0), "");

    ASSERT_TRUE(Drop(GetParam().column));
    EXPECT_EQ(Count(Events::MERGED_JELLY_BLOCKS), 2);
    EXPECT_EQ(At(1, 0), "PP/PP");
    EXPECT_TRUE(Level().GetTieLineSegments()->empty());
    ASSERT_EQ(Segments().size(), 1u);
    EXPECT_EQ(Segments()[0]->skeletonTie3->History(),
              std::vector<std::string>{GetParam().animation});
    EXPECT_FALSE(Segments()[0]->tie3->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Cases, TieBreakTest,
                         ::testing::Values(BreakCase{"StartEnd", 0, "RR/RR", "YY/YY", "animation"},
                                           BreakCase{"OtherEnd", 2, "YY/YY", "RR/RR",
                                                     "animation2"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A lone candy collected because a merge happened next to it leaves the tie it
// ends in place; the container object it leaves behind goes back to the pool and
// must come back untied when it is handed out again.
TEST_F(TieTest, CandyCollectedNextToAMergeKeepsTheTieButItsObjectComesBackUntied) {
    TieRow(2, {0, 0}, {2, 0});
    Play(LevelDocBuilder(3, 6)
             .Objective("JELLY", 50)
             .Objective("CANDY", 5)
             .ItemWeights(1, 1)
             .Cell(0, 0, "$./..")
             .Cell(1, 0, "PP/PP")
             .Cell(2, 0, "YY/YY")
             .Cell(0, 1, "GG/GG")
             .Json(),
         2, {"GG/GG", "RR/RR", "BB/BB", "YY/YY"});
    ASSERT_TRUE(Drop(1));
    EXPECT_EQ(Count(Events::RESOLVED_CANDY_BLOCK), 1);
    ASSERT_EQ(Level().GetTieLineSegments()->size(), 1u);  // not broken
    const TieLineSegments* ties = &*Level().GetTieLineSegments();
    EXPECT_TRUE(LevelHelper::IsSandWitchedBlockContainer(
        ties, Board().GetGridNode(1, 0)->GetBlockContainer()));
    // Every container handed out from now on is free of the tie.
    for (int column : {0, 1, 2}) {
        ASSERT_NE(Level().GetCurrentBlockContainer(), nullptr);
        EXPECT_FALSE(LevelHelper::IsATiedBlock(ties, Level().GetCurrentBlockContainer()));
        ASSERT_TRUE(Drop(column));
    }
}

TEST_F(TieTest, TieWhoseStartNodeIsFreeBindsNothing) {
    TieRow(2, {0, 1}, {2, 1});
    Play(
        LevelDocBuilder(3, 6).Objective("JELLY", 50).Cell(1, 1, "PP/PP").Cell(2, 1, "YY/YY").Json(),
        2, {"GG/GG"});
    EXPECT_EQ(LogCount("cant find base block container at: (0, 1)"), 1);
    ASSERT_TRUE(Drop(0));
    EXPECT_EQ(At(1, 0), "PP/PP");  // nothing held them up
    EXPECT_EQ(At(2, 0), "YY/YY");
}

TEST_F(TieTest, TiesDoNotCarryOverToTheNextLevel) {
    TieRow(2, {0, 0}, {2, 0});
    std::string doc = LevelDocBuilder(3, 6)
                          .Objective("JELLY", 50)
                          .Cell(0, 0, "GG/GG")
                          .Cell(1, 0, "PP/PP")
                          .Cell(2, 0, "YY/YY")
                          .Json();
    Play(doc, 3);
    EXPECT_EQ(Level().GetTieLineSegments()->size(), 0u);  // the tie belongs to level 2
    Level().DisposeLevel();
    Headless().Load(2);
    EXPECT_EQ(Level().GetTieLineSegments()->size(), 1u);
    Level().DisposeLevel();
    Headless().Load(3);
    EXPECT_EQ(Level().GetTieLineSegments()->size(), 0u);
    EXPECT_EQ(Segments().size(), 0u);
}

class TutorialTest : public TestSupport::BoardFixture {};

TEST_F(TutorialTest, FirstLevelAcceptsTheFirstReleaseOnlyOverTheLeftColumn) {
    Play(
        LevelDocBuilder(4, 6).Moves(30).Objective("JELLY", 50).Spawn("RR/BB").Spawn("GG/GG").Json(),
        1);
    EXPECT_EQ(Level().MoveNumber(), 999);
    EXPECT_EQ(Level().GetState(), State::Tutorial);
    EXPECT_EQ(Held(), "RR/BB");
    ASSERT_TRUE(Level().firstPlayTutorial->IsRunning());
    EXPECT_TRUE(Level().firstPlayTutorial->dragToMove->activeSelf());

    EXPECT_FALSE(Headless().Drop(3));  // refused: the container stays in hand
    EXPECT_EQ(Held(), "RR/BB");
    EXPECT_EQ(Board().GetCurrentHighLightIndex(), -1);
    EXPECT_EQ(Count(Events::DROP_A_BLOCK), 0);

    ASSERT_TRUE(Drop(0));
    EXPECT_EQ(At(0, 0), "RR/BB");
    EXPECT_EQ(Count(Events::COMPLETE_TUTORIAL), 1);
    EXPECT_FALSE(Level().firstPlayTutorial->IsRunning());
    EXPECT_FALSE(Level().firstPlayTutorial->dragToMove->activeSelf());
    EXPECT_EQ(Held(), "GG/GG");

    ASSERT_TRUE(Drop(3));
    EXPECT_EQ(At(3, 0), "GG/GG");
    EXPECT_EQ(Level().MoveNumber(), 997);
    // The tutorial stays shown (only its hint hides) and keeps hearing releases until
    // the level is disposed; each one completes it again, which only moves the state
    // back to Beginning between cascades.
    EXPECT_EQ(Count(Events::COMPLETE_TUTORIAL), 2);
    EXPECT_FALSE(Level().firstPlayTutorial->IsRunning());
    Level().DisposeLevel();
    ClearEvents();
    Tavo::Features::Common::EventDispatcher::RaiseEvent(Events::DROP_A_BLOCK);
    EXPECT_EQ(Count(Events::COMPLETE_TUTORIAL), 0) << "a disposed tutorial hears nothing";
}

TEST_F(TutorialTest, OtherLevelsHaveNoTutorialAndNoPredefinedSpawns) {
    Play(LevelDocBuilder(4, 6).Objective("JELLY", 50).Spawn("RR/BB").Json(), 2);
    EXPECT_EQ(Level().GetState(), State::Beginning);
    EXPECT_FALSE(Level().firstPlayTutorial->IsRunning());
    EXPECT_NE(Held(), "RR/BB");
    ASSERT_TRUE(Drop(3));
}

}  // namespace

namespace {

// The game settings switch for ties turns them off for every level.
TEST_F(TieTest, TiesNeedTheGameSettingsSwitch) {
    TieRow(2, {0, 0}, {2, 0});
    Tavo::Pool::Get<Tavo::Game>()->isHaveSquareTie = false;
    Play(LevelDocBuilder(3, 6)
             .Objective("JELLY", 50)
             .Cell(0, 0, "GG/GG")
             .Cell(1, 0, "PP/PP")
             .Cell(2, 0, "YY/YY")
             .Json(),
         2);
    Tavo::Pool::Get<Tavo::Game>()->isHaveSquareTie = true;
    EXPECT_TRUE(Level().GetTieLineSegments()->empty());
}

}  // namespace
