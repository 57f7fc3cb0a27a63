// The turn loop: loading, moves, aiming and release, win and both losses.
#include <gtest/gtest.h>

#include <any>
#include <ostream>

#include "app/game_scene.h"
#include "board/base_block_container.h"
#include "board/gameplay_events.h"
#include "board/grid.h"
#include "board/level_controller.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/transform.h"
#include "framework/event_list.h"
#include "support/board_fixture.h"
#include "support/level_doc_builder.h"

namespace {

using namespace Tavo::Features::GamePlay;
using Tavo::Features::Common::LoseType;
using TestSupport::LevelDocBuilder;
namespace Events = Tavo::EventList::GamePlay;
using State = BaseLevelController::State;

// Adds typed views of the recorded events to the board fixture. The loss type is read from
// param.p0 and the move count from data. A by-value any_cast throws on another type, so these
// helpers also pin what each event carries.
class TurnLoopTest : public TestSupport::BoardFixture {
protected:
    // Keeps the order in which Events lists the losses, so a test can check which loss came first
    // as well as how many there were.
    std::vector<LoseType> Losses() const {
        std::vector<LoseType> out;
        for (const auto* e : Events(Events::LEVEL_LOSE))
            out.push_back(std::any_cast<LoseType>(e->param.p0));
        return out;
    }
    std::vector<int> MoveCounts() const {
        std::vector<int> out;
        for (const auto* e : Events(Events::UPDATE_MOVE_COUNT))
            out.push_back(std::any_cast<int>(e->data));
        return out;
    }
};

TEST_F(TurnLoopTest, LoadPlacesStartContainersHandsOutPreparedOneAndAnnouncesInOrder) {
    // The board has a different width and height (4 by 6), so a swap of the two would show in the
    // area check below.
    Play(LevelDocBuilder(4, 6).Moves(10).Objective("JELLY", 3).Cell(1, 0, "RR/BB").Json(), 2,
         {"GG/GG"});
    EXPECT_EQ(Board().GetWidth(), 4);
    EXPECT_EQ(At(1, 0), "RR/BB");
    EXPECT_EQ(Held(), "GG/GG");
    EXPECT_EQ(Level().MoveNumber(), 12);  // 10 × 1.2
    EXPECT_EQ(Level().GetState(), State::Beginning);
    // Names gets the three events of interest and the expected vector fixes their order: area
    // first, then objectives, then the move count.
    EXPECT_EQ(Names({Events::UPDATE_GAMEPLAY_AREA, Events::UPDATE_NEW_LEVEL_OBJECTIVES,
                     Events::UPDATE_MOVE_COUNT}),
              (std::vector<std::string>{std::string(Events::UPDATE_GAMEPLAY_AREA),
                                        std::string(Events::UPDATE_NEW_LEVEL_OBJECTIVES),
                                        std::string(Events::UPDATE_MOVE_COUNT)}));
    auto area = std::any_cast<UpdateGamePlayArea>(Events(Events::UPDATE_GAMEPLAY_AREA)[0]->data);
    EXPECT_EQ(area.size, (Engine::Vector2{4.0f, 6.0f}));
    // The centre is (4 - 1) / 2 = 1.5 and (6 - 1) / 2 = 2.5, because cell positions are whole
    // numbers starting at 0, so the middle lies between cells.
    EXPECT_EQ(area.center, (Engine::Vector2{1.5f, 2.5f}));
}

TEST_F(TurnLoopTest, DropLandsOnLowestFreeNodeCostsOneMoveAndHandsOutTheNext) {
    // Node (2, 0) is taken, so the drop in column 2 must stop at (2, 1). The colours differ and
    // the objective of 50 is out of reach, so neither a merge nor a win disturbs the count.
    Play(LevelDocBuilder(3, 6).Moves(10).Objective("JELLY", 50).Cell(2, 0, "GG/GG").Json(), 2,
         {"RR/RR", "BB/BB"});
    ASSERT_TRUE(Drop(2));
    EXPECT_EQ(At(2, 1), "RR/RR");
    EXPECT_EQ(Level().MoveNumber(), 11);
    EXPECT_EQ(Held(), "BB/BB");
    // The merge animation event is expected even though nothing merges here: the next container is
    // handed out after it in both cases.
    EXPECT_EQ(
        Names({Events::DROP_A_BLOCK, Events::BLOCK_LANDING, Events::COMPLETE_MERGE_ANIMATION,
               Events::SPAWN_NEXT_BLOCK}),
        (std::vector<std::string>{
            std::string(Events::DROP_A_BLOCK), std::string(Events::BLOCK_LANDING),
            std::string(Events::COMPLETE_MERGE_ANIMATION), std::string(Events::SPAWN_NEXT_BLOCK)}));
    EXPECT_EQ(Count(Events::GET_COMBO_JELLY_BLOCK), 0);
}

TEST_F(TurnLoopTest, AimingClampsToTheBoardAndTheHeldContainerGlidesThere) {
    Play(LevelDocBuilder(5, 6).Objective("JELLY", 50).Json(), 2, {"RR/RR"});
    // An x of -7 lies left of the board and must select column 0. The drag to 9 must select column
    // 4, the last of five.
    Headless().PointerDown({-7.0f, 2.0f, 0.0f});
    EXPECT_EQ(Level().GetCurrentSelectedX(), 0);
    EXPECT_EQ(Board().GetCurrentHighLightIndex(), 0);
    Headless().Drag({9.0f, 2.0f, 0.0f});
    EXPECT_EQ(Level().GetCurrentSelectedX(), 4);
    // The selected column changes at once while the held container moves over several frames, so
    // its position is compared after 60 steps and with a tolerance.
    Headless().Step(60);
    EXPECT_NEAR(Level().GetCurrentBlockContainer()->transform()->position().x, 4.0f, 0.01f);
    Headless().PointerUp({9.0f, 2.0f, 0.0f});
    // On an accepted release the highlight goes back to -1, which stands for no column.
    EXPECT_EQ(Board().GetCurrentHighLightIndex(), -1);
    RunUntilStill();
    EXPECT_EQ(At(4, 0), "RR/RR");
}

TEST_F(TurnLoopTest, ReleaseDuringTheCascadeIsIgnoredAndKeepsTheHighlight) {
    // The start container and the dropped one share a colour and end up side by side, so the turn
    // really passes through Merging, the state this test needs to catch.
    Play(LevelDocBuilder(3, 6).Objective("JELLY", 50).Cell(0, 0, "RR/RR").Json(), 2,
         {"RR/RR", "BB/BB"});
    ASSERT_TRUE(Headless().Drop(1));
    // Runs just far enough to reach Merging, with a limit of 600, so the pointer events below
    // arrive in the middle of the cascade.
    ASSERT_TRUE(
        Engine::Runtime::RunUntil([&] { return Level().GetState() == State::Merging; }, 600));
    Headless().PointerDown({2.0f, 2.0f, 0.0f});
    Headless().PointerUp({2.0f, 2.0f, 0.0f});
    // The press still moves the highlight to column 2. The refused release does not clear it,
    // unlike an accepted one, which sets it to -1.
    EXPECT_EQ(Board().GetCurrentHighLightIndex(), 2);
    // The one event belongs to the first drop. Together with BB/BB still being held at the end, it
    // shows that the second release dropped nothing.
    EXPECT_EQ(Count(Events::DROP_A_BLOCK), 1);
    RunUntilStill();
    EXPECT_EQ(Held(), "BB/BB");
}

TEST_F(TurnLoopTest, MoveCountIsNeverStoredOrReportedBelowZero) {
    Play(LevelDocBuilder(3, 6).Moves(0).Objective("JELLY", 50).Json(), 2, {"RR/RR"});
    // The setter clamps to 0, so later code can compare the count with zero without meeting a
    // negative value.
    Level().MoveNumber(-3);
    EXPECT_EQ(Level().MoveNumber(), 0);
    ASSERT_TRUE(Drop(1));  // a budget of 0 still lets the held container go
    EXPECT_EQ(Level().MoveNumber(), 0);
    // Checks the reported values as well as the stored one, since listeners get the count from the
    // event and not from the getter.
    for (int moves : MoveCounts())
        EXPECT_GE(moves, 0);
}

// One scenario for the last move. The name becomes the suffix of the generated test, so it must be
// unique and made of letters, digits or underscores.
struct LastMoveCase {
    const char* name;
    const char* dropped;
    bool won;
    std::vector<LoseType> losses;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LastMoveCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const LastMoveCase& c, std::ostream* os) {
    *os << c.name;
}

class LastMoveTest : public TurnLoopTest, public ::testing::WithParamInterface<LastMoveCase> {};

// With no move left after the drop, a cascade that completes the objectives wins
// (the win test comes first); one that does not loses by moves.
TEST_P(LastMoveTest, WinOnTheLastMoveBeatsTheMoveLoss) {
    // The drop in column 1 lands beside RR/RR in column 0. An equal colour merges and meets the
    // objective of 2, while BB/BB leaves it open.
    Play(LevelDocBuilder(2, 5).Moves(0).Objective("JELLY", 2).Cell(0, 0, "RR/RR").Json(), 2,
         {GetParam().dropped});
    ASSERT_TRUE(Drop(1));
    EXPECT_EQ(Count(Events::LEVEL_WIN), GetParam().won ? 1 : 0);
    EXPECT_EQ(Losses(), GetParam().losses);
    EXPECT_EQ(Level().GetState(), GetParam().won ? State::LevelWin : State::LevelLose);
    // Both endings leave the hand empty, because no further container is dealt once the level is
    // decided.
    EXPECT_EQ(Held(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, LastMoveTest,
                         ::testing::Values(LastMoveCase{"Merge", "RR/RR", true, {}},
                                           LastMoveCase{
                                               "NoMerge", "BB/BB", false, {LoseType::OutOfMoves}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TurnLoopTest, ContainerLeftInTheHiddenRowLosesBySpaceAndPlayGoesOnWhileMovesRemain) {
    // A single column of three nodes with the lower two filled. The drop can rest nowhere but in
    // the top row, and the three colours differ, so no merge frees it.
    Play(LevelDocBuilder(1, 3)
             .Moves(10)
             .Objective("JELLY", 50)
             .Cell(0, 0, "RR/RR")
             .Cell(0, 1, "GG/GG")
             .Json(),
         2, {"BB/BB", "YY/YY"});
    ASSERT_TRUE(Drop(0));
    EXPECT_EQ(At(0, 2), "BB/BB");
    EXPECT_EQ(Losses(), std::vector<LoseType>{LoseType::OutOfSpace});
    EXPECT_EQ(Held(), "YY/YY");
    // The loss event alone does not end the level: with moves left the next container is dealt and
    // the state stays out of LevelLose.
    EXPECT_NE(Level().GetState(), State::LevelLose);
}

TEST_F(TurnLoopTest, OutOfSpaceOnTheLastMoveIsFollowedByOutOfMoves) {
    Play(LevelDocBuilder(1, 3)
             .Moves(0)
             .Objective("JELLY", 50)
             .Cell(0, 0, "RR/RR")
             .Cell(0, 1, "GG/GG")
             .Json(),
         2, {"BB/BB"});
    ASSERT_TRUE(Drop(0));
    // Space is reported before moves, so a listener that takes the first loss sees OutOfSpace.
    EXPECT_EQ(Losses(), (std::vector<LoseType>{LoseType::OutOfSpace, LoseType::OutOfMoves}));
    EXPECT_EQ(Level().GetState(), State::LevelLose);
    // Two loss events go out but the level enters its lost state once, which the single log line
    // shows.
    EXPECT_EQ(LogCount("Level Lose"), 1);
}

TEST_F(TurnLoopTest, LevelWithoutObjectivesIsWonAfterItsFirstCascade) {
    // With no objective to miss, the win test passes as soon as it runs. It runs after a cascade,
    // so one drop is needed and an untouched level is not yet won.
    Play(LevelDocBuilder(3, 5).Json(), 2, {"RR/RR"});
    ASSERT_TRUE(Drop(0));
    EXPECT_EQ(Count(Events::LEVEL_WIN), 1);
    EXPECT_EQ(LogCount("Level Win"), 1);
    EXPECT_EQ(Held(), "");
}

TEST_F(TurnLoopTest, DisposeReturnsEverythingAndTheNextLevelStartsClean) {
    Play(LevelDocBuilder(3, 5)
             .Objective("JELLY", 9)
             .Cell(0, 0, "RR/RR")
             .Cell(1, 0, "F2:GG/GG")
             .Json(),
         2, {"BB/BB"});
    // After disposal the holder has no children and no container is held. Leftovers would
    // otherwise mix with the containers of the next load.
    Level().DisposeLevel();
    EXPECT_EQ(Level().levelObjectHolder->childCount(), 0);
    EXPECT_EQ(Level().GetCurrentBlockContainer(), nullptr);
    Headless().Load(2);
    EXPECT_EQ(At(0, 0), "RR/RR");
    EXPECT_EQ(At(1, 0), "F2:GG/GG");
    // Just checks that something is held, because this load is given no list of prepared
    // containers.
    EXPECT_FALSE(Held().empty());
}

}  // namespace

namespace {

// A finger on the screen reaches the board through the engine's pointer stream:
// the scene's gameplay camera framing the board turns screen points into world
// points.
TEST_F(TurnLoopTest, ScreenPointerDrivesAimAndReleaseThroughTheCamera) {
    // The size is set before the level loads, so the camera and the pointer points below work with
    // the same screen.
    Engine::Screen::Internal::SetSize(540, 1170);
    Play(LevelDocBuilder(5, 8).Objective("JELLY", 50).Json(), 2, {"RR/RR", "GG/GG"});
    Engine::Camera* camera = Tavo::App::FindGamePlay().camera;
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(Engine::Camera::main(), camera);

    // Turns the wanted board columns into screen points, the inverse of the path the pointer input
    // takes. The test thus holds no pixel values that depend on the framing.
    Engine::Vector3 column2 = camera->WorldToScreenPoint({2.0f, 2.0f, 0.0f});
    Engine::Vector3 column4 = camera->WorldToScreenPoint({4.0f, 2.0f, 0.0f});
    Engine::Input::SimulatePointer(Engine::PointerPhase::Down, column2.xy());
    // A simulated pointer event is followed by one step, so the frame loop can hand it on before
    // the highlight is read.
    Headless().Step();
    EXPECT_EQ(Board().GetCurrentHighLightIndex(), 2);
    Engine::Input::SimulatePointer(Engine::PointerPhase::Drag, column4.xy());
    Headless().Step();
    Engine::Input::SimulatePointer(Engine::PointerPhase::Up, column4.xy());
    Headless().Step();
    RunUntilStill();
    EXPECT_EQ(At(4, 0), "RR/RR");
    EXPECT_EQ(Held(), "GG/GG");
}

}  // namespace
