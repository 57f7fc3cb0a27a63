// The level flow through the controller bus on the real game scene: which screen is
// in front after each event, locking, level progress, and the level-start report.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "board/level_controller.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "flow/flow_analytics.h"
#include "flow/game.h"
#include "flow/game_controller.h"
#include "flow/gameplay_group.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "level_data/common_types.h"
#include "screens/screen_in_game.h"
#include "screens/screen_level_lose.h"
#include "screens/screen_level_win.h"
#include "screens/ui_group.h"
#include "services/tracking_events.h"
#include "support/temp_dir.h"

using namespace Tavo;
using Features::Common::LoseType;
namespace G = EventList::GamePlay;

namespace {
// Drives the real game scene through controller events in headless frames and checks what comes
// out: the screen in front, the screens shown, the lock, the level and the analytics reports.
// SetUp loads the scene on a temporary data folder and plays two frames, so a test begins with the
// first level already running and its start reports already in the list. Tests then raise an
// event, run frames where a delay or a screen change matters, and read the state back through the
// small helpers. The parameterised suite replays a table of event sequences on this same fixture,
// while the single tests look at report order, level time and the reported-level lists.
class GameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        // One frame is 1/60 s of game time. The frame counts in the tests are worked out with 60
        // frames per second, so they have to change along with this step.
        Engine::Runtime::Configure({true, 1.0 / 60.0});
        Engine::Application::SetPersistentDataPath(m_dir.str());
        // The sink has to be in place before the scene loads, because the level started by SetUp
        // sends reports that the level-start test compares.
        FlowAnalytics::SetSink([this](const FlowReport& r) { reports.push_back(r); });
        App::LoadGameScene({nullptr, /*boardLooks=*/false});
        Engine::Runtime::RunFrames(2);  // start: the first level begins
        ui = Pool::Get<UIGroup>();
        gameplay = Pool::Get<GamePlayGroup>();
    }
    void TearDown() override {
        // The fixture, and m_dir with it, is destroyed only after TearDown, so the runtime is
        // reset while the data folder object still exists.
        Engine::Runtime::Reset();
        Engine::Application::SetPersistentDataPath("");
    }
    // Names the gameplay state by comparing its pointer with the three screens. This is not the
    // same as being visible: right after a win the state is already the win screen while that
    // screen is still hidden.
    std::string Front() const {
        ScreenUI* s = gameplay->GameState;
        if (!s) return "none";
        if (s == ui->GetScreenInGame()) return "in-game";
        if (s == ui->GetScreenLevelWin()) return "win";
        if (s == ui->GetScreenLevelLose()) return "lose";
        return "other";
    }
    // Lists the visible screens in a fixed order, in-game, win, lose, whatever order they opened
    // in. Expected lists must use that order, since vectors compare element by element.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        if (ui->GetScreenInGame()->IsShow) out.push_back("in-game");
        if (ui->GetScreenLevelWin()->IsShow) out.push_back("win");
        if (ui->GetScreenLevelLose()->IsShow) out.push_back("lose");
        return out;
    }
    int Level() const { return Pool::Get<PlayerSecret>()->level; }
    bool Locked() { return ui->GetScreenInGame()->screenLock->activeSelf(); }

    TestSupport::TempDir m_dir;
    // Everything the sink has received since SetUp. A test that is not about the start-up reports
    // clears it first.
    std::vector<FlowReport> reports;
    UIGroup* ui = nullptr;
    GamePlayGroup* gameplay = nullptr;
};

struct FlowStep {
    // Only a view, so the event name must outlive the table; the rows use the EventList constants.
    std::string_view event;
    std::any p0;
    float seconds = 0.1f;  // game time played after the event
};

struct FlowCase {
    // Becomes part of the gtest name, so it must be unique in the table and hold only letters,
    // digits or underscores.
    const char* name;
    std::vector<FlowStep> steps;
    std::string front;
    std::vector<std::string> shown;
    // Change against the level before the first step, not an absolute level.
    int levelDelta;
    bool locked;
};

class FlowTableTest : public GameFlowTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(FlowTableTest, EventsMoveTheFlow) {
    const FlowCase& c = GetParam();
    int level = Level();
    for (const FlowStep& s : c.steps) {
        EventController::RaiseEvent(s.event, EventParam{{}, s.p0});
        // The cast drops fractions and the added frame makes sure that at least one runs. 1.3 s
        // gives 78 + 1 = 79 frames, about 1.32 s and still short of the 1.5 s delay; 2.0 s gives
        // 121 frames, well past it.
        Engine::Runtime::RunFrames(static_cast<int>(s.seconds * 60.0f) + 1);
    }
    // Checked once, after the last step, so a row describes only the end of its sequence.
    EXPECT_EQ(Front(), c.front);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Level() - level, c.levelDelta);
    EXPECT_EQ(Locked(), c.locked);
}

const std::any kNone;
// Each row gets a freshly loaded scene. The two win rows differ only in the time played: the level
// has advanced and the lock is on before the win screen shows. The in-game screen stays shown
// under the win and lose screens, and a loss does not lock it.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowTableTest,
    ::testing::Values(
        FlowCase{"StartUpPlays", {}, "in-game", {"in-game"}, 0, false},
        FlowCase{"NewGameReplays", {{G::NEW_GAME, kNone}}, "in-game", {"in-game"}, 0, false},
        // Locked at once, the win screen only after 1.5 s.
        FlowCase{"WinBeforeTheDelay", {{G::LEVEL_WIN, kNone, 1.3f}}, "win", {"in-game"}, 1, true},
        FlowCase{
            "WinAfterTheDelay", {{G::LEVEL_WIN, kNone, 2.0f}}, "win", {"in-game", "win"}, 1, true},
        FlowCase{"SkipIsAWin", {{G::LEVEL_SKIP, kNone, 2.0f}}, "win", {"in-game", "win"}, 1, true},
        FlowCase{"NextAfterWin",
                 {{G::LEVEL_WIN, kNone, 2.0f}, {G::NEW_GAME, kNone, 1.0f}},
                 "in-game",
                 {"in-game"},
                 1,
                 false},
        FlowCase{"Lose",
                 {{G::LEVEL_LOSE, LoseType::OutOfMoves, 1.0f}},
                 "lose",
                 {"in-game", "lose"},
                 0,
                 false},
        FlowCase{"ContinueAfterLose",
                 {{G::LEVEL_LOSE, LoseType::OutOfMoves, 1.0f}, {G::LEVEL_CONTINUE, kNone, 1.0f}},
                 "in-game",
                 {"in-game"},
                 0,
                 false},
        FlowCase{"RetryAfterLose",
                 {{G::LEVEL_LOSE, LoseType::OutOfSpace, 1.0f}, {G::NEW_GAME, kNone, 1.0f}},
                 "in-game",
                 {"in-game"},
                 0,
                 false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameFlowTest, LoseWithoutATypeKeepsThePreviousOne) {
    EventController::RaiseEvent(G::LEVEL_LOSE, EventParam{{}, LoseType::OutOfSpace});
    Engine::Runtime::RunFrames(30);
    // A new game in between means the lose type has to survive a level restart, not just a second
    // event.
    EventController::RaiseEvent(G::NEW_GAME);
    Engine::Runtime::RunFrames(30);
    EventController::RaiseEvent(G::LEVEL_LOSE);
    Engine::Runtime::RunFrames(30);
    EXPECT_EQ(ui->GetScreenLevelLose()->loseType, LoseType::OutOfSpace);
    EXPECT_TRUE(ui->GetScreenLevelLose()->IsShow);
}

TEST_F(GameFlowTest, UnknownLevelTypeRaisesTheArgumentErrorAndLoadsNothing) {
    int loads = 0;
    int listener = Engine::Debug::AddListener([&](Engine::LogType, const std::string& line) {
        // rfind with position 0 matches only at the start of the line, so this counts lines that
        // begin with the text.
        if (line.rfind("Playing level", 0) == 0) ++loads;
    });
    try {
        gameplay->SetNewLevel(1, static_cast<Features::Common::LevelType>(7));
        // A non-fatal failure lets the test go on to remove the listener, which holds a reference
        // to the local counter.
        ADD_FAILURE() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "levelType");
    }
    Engine::Debug::RemoveListener(listener);
    EXPECT_EQ(loads, 0);
}

using Kind = FlowReport::Kind;
// Shorthands for reports without a value; user properties carry one and are written out in full.
FlowReport Obj(const char* n) {
    return {Kind::EventObject, n, ""};
}
FlowReport Named(const std::string& n) {
    return {Kind::NamedEvent, n, ""};
}

TEST_F(GameFlowTest, LevelStartReportKeepsItsOrderAndIsSentOncePerFirstStart) {
    // The start-up level 1: first start.
    std::vector<FlowReport> first = {Obj("PlayLevelDetail"),
                                     Obj("PlayLevelFirstTime"),
                                     {Kind::UserProperty, "Level", "1"},
                                     Obj("PlayLevel"),
                                     Named("play_level_1")};
    EXPECT_EQ(reports, first);
    EXPECT_EQ(Pool::Get<PlayerSecret>()->countPlayLevel, 1);

    // A replay counts an attempt and sends no first-time report.
    reports.clear();
    EventController::RaiseEvent(G::NEW_GAME);
    // No frames run after the event, so the reports must be sent before RaiseEvent returns.
    EXPECT_EQ(reports, (std::vector<FlowReport>{Obj("PlayLevelDetail"), Obj("PlayLevel"),
                                                Named("play_level_1")}));
    EXPECT_EQ(Pool::Get<PlayerSecret>()->countPlayLevel, 2);

    // A listed first-time level sends its named event before the user property.
    auto* game = Controllers::Get<GameController>();
    // 35 is not reported by the digit rule, so play_level_35 depends on the second list and the
    // first-time event on the first.
    game->m_ListLevelFirstTimeAdjust = {35};
    game->m_ListLevelAdjust = {35};
    Pool::Get<PlayerSecret>()->level = 35;
    reports.clear();
    EventController::RaiseEvent(G::NEW_GAME);
    EXPECT_EQ(reports, (std::vector<FlowReport>{Obj("PlayLevelDetail"),
                                                Obj("PlayLevelFirstTime"),
                                                Named("play_level_first_time_35"),
                                                {Kind::UserProperty, "Level", "35"},
                                                Obj("PlayLevel"),
                                                Named("play_level_35")}));
    // The counter belongs to the current level: it went 1, 2 on level 1 and is back at 1 for the
    // first start of level 35.
    EXPECT_EQ(Pool::Get<PlayerSecret>()->countPlayLevel, 1);
}

TEST_F(GameFlowTest, WinAndLossReportTheResultAndOnlyAWinAdvances) {
    reports.clear();
    EventController::RaiseEvent(G::LEVEL_LOSE, EventParam{{}, LoseType::OutOfMoves});
    EXPECT_EQ(reports, (std::vector<FlowReport>{Obj("GameOver"), Obj("GameOverLevelDetail")}));
    EXPECT_EQ(Level(), 1);
    EventController::RaiseEvent(G::LEVEL_WIN);
    // The level moves on within the event itself, without waiting for the win screen.
    EXPECT_EQ(Level(), 2);
}

TEST_F(GameFlowTest, LevelTimeCountsTheFramesPlayedAlsoHeadless) {
    // Headless frames never wait: the level's time must come from the frames played,
    // not from the wall clock (which barely moves here).
    Engine::Runtime::RunFrames(7 * 60 + 30);
    EventController::RaiseEvent(G::LEVEL_LOSE, EventParam{{}, LoseType::OutOfMoves});
    // 7 * 60 + 30 frames are 7.5 s, reported as 7 whole seconds. The half second keeps the few
    // start-up frames from tipping the result into the next second.
    EXPECT_EQ(Pool::Get<Tavo::Game>()->TimeFinishLevel(), 7);
    const auto params = TrackingEvent::GameOver(false).GetParams();  // kept: Find points into it
    const std::any* time = params.Find("time");
    ASSERT_NE(time, nullptr);
    // any_cast throws on another stored type, so this also fixes the parameter as an int.
    EXPECT_EQ(std::any_cast<int>(*time), 7);

    // A record replaced mid-level (an A/B variant applied) has no start time.
    auto fresh = std::make_shared<Tavo::Game>();
    fresh->SetTimeEndLevel();
    EXPECT_EQ(fresh->TimeFinishLevel(), 0);
}

TEST_F(GameFlowTest, ReportedLevelsAndInterstitialCountsComeFromTheServicesEventTable) {
    // The shipped table lists play_level_3, play_level_5, play_level_first_time_5 and
    // inter_1 (rev_inter_2 and the other revenue rows are no interstitial counts).
    const GameController* game = Controllers::Get<GameController>();
    // play_level_first_time_5 also begins with play_level_, yet it must land only in the
    // first-time list; the 5 here comes from play_level_5.
    EXPECT_EQ(game->m_ListLevelAdjust, (std::vector<int>{3, 5}));
    EXPECT_EQ(game->m_ListLevelFirstTimeAdjust, (std::vector<int>{5}));
    EXPECT_EQ(game->ListEventInterAdjust, (std::vector<int>{1}));
}

TEST_F(GameFlowTest, InterstitialCountsAreReportedOnlyWhenListed) {
    Controllers::Get<GameController>()->ListEventInterAdjust = {3};
    reports.clear();
    // std::any keeps the exact type and does not convert, so the count is cast to long long
    // explicitly.
    EventController::RaiseEvent(EventList::Service::PUSH_SHOW_INTER,
                                EventParam{{}, static_cast<long long>(2)});
    EventController::RaiseEvent(EventList::Service::PUSH_SHOW_INTER,
                                EventParam{{}, static_cast<long long>(3)});
    // The count 2 is not in the list and leaves no report; 3 is and gives inter_3.
    EXPECT_EQ(reports, (std::vector<FlowReport>{Named("inter_3")}));
}

// 20 is 2 * 10 and 200 is 2 * 100, so both are reported, while 11, 110 and 999 have further
// non-zero digits and are not. 0 has no leading digit from 1 to 9 and is refused. The list adds
// levels the rule leaves out, such as 35.
TEST(PlayLevelRuleTest, LeadingDigitTimesAPowerOfTenOrListed) {
    struct Row {
        int level;
        bool reported;
    } rows[] = {{1, true},    {9, true},    {10, true},  {20, true},  {90, true},
                {11, false},  {35, false},  {100, true}, {200, true}, {110, false},
                {999, false}, {1000, true}, {0, false}};
    for (const Row& r : rows)
        EXPECT_EQ(GameController::IsPlayLevelReported(r.level, {}), r.reported) << r.level;
    EXPECT_TRUE(GameController::IsPlayLevelReported(35, {35}));
}
}  // namespace
