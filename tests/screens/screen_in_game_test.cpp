// The in-game screen on the real game scene: its reaction to the dispatcher's
// events, the booster buttons, restart, input routing to the board, and a
// screenshot of every screen.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/game_scene.h"
#include "board/gameplay_events.h"
#include "board/gameplay_user_input.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/player_secret.h"
#include "framework/event_controller.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "headless/flow_autoplay.h"
#include "screens/in_game_widgets.h"
#include "screens/screen_in_game.h"
#include "screens/screen_level_lose.h"
#include "screens/screen_level_win.h"
#include "screens/ui_group.h"
#include "screens/ui_spine_animation.h"
#include "sdk/ad_mediation_sdk.h"
#include "sdk/event_journal.h"
#include "support/game_scene_test.h"
#include "support/journal_lines.h"

using namespace Tavo;
using Features::Common::EventDispatcher;
using Features::Common::HelperType;
using Features::Common::ItemType;
using Features::Common::JellyType;
using Features::GamePlay::LevelObjective;
namespace GP = Features::GamePlay;
namespace G = EventList::GamePlay;

namespace {
// Tests push events in and read the widgets back. Level flow (new game, win, lose) goes through
// EventController, while objectives, moves, merges and boosters' combos go through
// EventDispatcher, so an event raised on the wrong one would miss its listeners. The two
// parameterised fixtures below reuse this one for ads, checking both the screen and the journal of
// reported events.
class ScreenInGameTest : public TestSupport::GameSceneTest {
protected:
    void Boot() override {
        GameSceneTest::Boot();
        screen = Pool::Get<UIGroup>()->GetScreenInGame();
    }
    InGameTopBanner& Banner() { return *screen->inGameTopBanner; }
    // Runs no frame after raising, and callers check the widgets at once, so the screen has to
    // update inside the event call.
    void Objectives(std::vector<LevelObjective> list, int moves) {
        EventDispatcher::RaiseEvent(G::UPDATE_NEW_LEVEL_OBJECTIVES,
                                    GP::UpdateNewLevelObjectives{list, moves});
    }
    static LevelObjective Goal(ItemType item, JellyType colour, int amount) {
        LevelObjective o;
        o.itemType = item;
        o.jellyType = colour;
        o.amount = amount;
        return o;
    }
    // Plays the player's level `level` from a fresh new game.
    void StartLevel(int level) {
        // The level is set before the event because the new game takes its level, title and
        // unlocks from the player's data.
        Pool::Get<PlayerSecret>()->level = level;
        EventController::RaiseEvent(G::NEW_GAME);
        Engine::Runtime::RunFrames(2);
    }
    // What the social SDK stand-in reported so far (it receives every event).
    std::vector<nlohmann::json> Journal(const std::string& file) {
        // Events still held in memory would be missing from the file, so they are written out
        // before it is read.
        Sdk::EventJournal::FlushAll();
        return TestSupport::JournalLines(m_dir.path(), file);
    }
    // Every screen is drawn at the game's own portrait size.
    void ShotAtGameSize(const char* name) {
        ShotOrSkip(name);
        // Without drawing there is no fresh image in m_last to measure. A skip inside a helper
        // only leaves that helper, so this one has to return by itself.
        if (!m_canShoot) return;
        EXPECT_EQ(m_last.width, 540);
        EXPECT_EQ(m_last.height, 1170);
    }

    ScreenInGame* screen = nullptr;
};

TEST_F(ScreenInGameTest, NewGameShowsTitleAndLocksSettingsOnLevelOne) {
    EXPECT_EQ(screen->txtLevel->text(), "Level 1");
    // The fixture starts on level 1, where settings stay locked; level 4 below shows the lock is
    // lifted again.
    EXPECT_FALSE(screen->btnSettings->interactable());
    StartLevel(4);
    EXPECT_EQ(screen->txtLevel->text(), "Level 4");
    EXPECT_TRUE(screen->btnSettings->interactable());
}

TEST_F(ScreenInGameTest, ObjectivesMovesAndMergesFollowTheDispatcher) {
    // Two any-colour goals (5 and 8) show that the later one replaces the earlier instead of
    // adding up to 13. Color2 feeds the red target; blue and candy have no goal here and must stay
    // hidden.
    Objectives(
        {Goal(ItemType::Jelly, JellyType::Default, 5), Goal(ItemType::Jelly, JellyType::Default, 8),
         Goal(ItemType::Jelly, JellyType::Color2, 3), Goal(ItemType::Frozen, JellyType::Default, 1),
         Goal(ItemType::Jelly, JellyType::Color9, 4)},
        12);
    EXPECT_EQ(screen->txtMovesLeft->text(), "12");
    EXPECT_EQ(screen->RainbowTargetLeft(), 8);  // the last any-colour objective
    EXPECT_EQ(Banner().redTarget->targetAmount, 3);
    EXPECT_TRUE(Banner().redTarget->gameObject()->activeSelf());
    EXPECT_FALSE(Banner().blueTarget->gameObject()->activeSelf());
    EXPECT_FALSE(Banner().candyTarget->gameObject()->activeSelf());

    EventDispatcher::RaiseEvent(G::UPDATE_MOVE_COUNT, 11);
    EXPECT_EQ(screen->txtMovesLeft->text(), "11");
    // A rainbow merge counts for the any-colour goal and for the red one alike: 8 becomes 7 and 3
    // becomes 2.
    EventDispatcher::RaiseEvent(G::MERGED_JELLY_BLOCKS,
                                GP::MergedJellyBlocks{JellyType::Rainbow, 1});
    EXPECT_EQ(screen->RainbowTargetLeft(), 7);
    EXPECT_EQ(Banner().redTarget->targetAmount, 2);
    // Five merged with two left would give -3; the target stops at 0 and shows its finish mark.
    EventDispatcher::RaiseEvent(G::MERGED_JELLY_BLOCKS,
                                GP::MergedJellyBlocks{JellyType::Color2, 5});
    EXPECT_EQ(Banner().redTarget->targetAmount, 0);  // never below 0
    EXPECT_TRUE(Banner().redTarget->imgTargetFinish->activeSelf());
    EventDispatcher::RaiseEvent(G::RESOLVED_FROZEN_BLOCK, 0);
    // The goal was a single frozen block, so this second event has nothing left to take and the
    // count must hold at 0.
    EventDispatcher::RaiseEvent(G::RESOLVED_FROZEN_BLOCK, 0);
    EXPECT_EQ(screen->FreezeCubeTargetLeft(), 0);
}

TEST_F(ScreenInGameTest, ResolvedItemsWhileTheScreenIsOffAreNotCounted) {
    Objectives({Goal(ItemType::WOODEN, JellyType::Default, 2)}, 10);
    // While the object is inactive the event is dropped, not queued: the count is still 2 after
    // switching back on. The second event then proves the screen is listening again.
    screen->gameObject()->SetActive(false);
    EventDispatcher::RaiseEvent(G::RESOLVED_WOODEN_BOX, 0);
    screen->gameObject()->SetActive(true);
    EXPECT_EQ(screen->WoodenBoxTargetLeft(), 2);
    EventDispatcher::RaiseEvent(G::RESOLVED_WOODEN_BOX, 0);
    EXPECT_EQ(screen->WoodenBoxTargetLeft(), 1);
}

TEST_F(ScreenInGameTest, ShuffleUsesTheBoosterOnlyWhenItsAnimationEnds) {
    StartLevel(6);  // both boosters unlocked
    Pool::Get<PlayerSecret>()->SetHelperShuffleAmount(1);
    Seconds(0.6f);
    auto* count =
        screen->btnShuffle->btn->gameObject()->GetComponentInChildren<UITextHelperCount>(true);
    screen->btnShuffle->btn->Click();
    // The press takes the booster from the stock and locks the button at once, but the board hears
    // of it only after the animation. The lock keeps a second press from starting another use in
    // between.
    EXPECT_EQ(Pool::Get<PlayerSecret>()->helperShuffleAmount, 0);
    EXPECT_FALSE(screen->btnShuffle->btn->interactable());
    // With the last one used, the count gives way to the ad mark.
    EXPECT_TRUE(count->imgAds->activeSelf());
    EXPECT_TRUE(helpers.empty());
    Seconds(1.0f);
    EXPECT_EQ(helpers.size(), 1u);
    EXPECT_FALSE(screen->shuffleSpineAnimation->gameObject()->activeSelf());
}

// One booster and the placement name its ad must report.
struct HelperAdCase {
    const char* name;
    HelperType type;
    const char* position;  // the rewarded placement reported
};
class HelperAdTest : public ScreenInGameTest, public ::testing::WithParamInterface<HelperAdCase> {};

TEST_P(HelperAdTest, NoneLeftGrantsOneOnlyForAnAdWatchedToTheEnd) {
    const HelperAdCase& c = GetParam();
    StartLevel(6);  // both boosters unlocked
    PlayerSecret* p = Pool::Get<PlayerSecret>();
    // Both stocks are emptied so that a press asks for an ad instead of using a booster.
    p->SetHelperRainbowBlockAmount(0);
    p->SetHelperShuffleAmount(0);
    // Reads the stock anew at each call, so the same lambda serves before and after the ad.
    auto count = [&] {
        return c.type == HelperType::Shuffle ? p->helperShuffleAmount : p->helperRainbowBlockAmount;
    };
    Engine::UI::Button* button =
        (c.type == HelperType::Shuffle ? screen->btnShuffle : screen->btnRainbow)->btn;
    Seconds(3.0f);  // the SDKs start and a rewarded ad loads

    button->Click();
    Engine::Runtime::RunFrames(5);
    ASSERT_TRUE(Sdk::AdMediationSdk::IsShowingFullscreenAd());
    EXPECT_EQ(count(), 0) << "granted before the ad was watched";
    Sdk::AdMediationSdk::PressClose();  // closed early: no booster
    // The closed ad is used up; without this wait the second press could find none ready.
    Seconds(5.0f);                      // the next one loads
    EXPECT_EQ(count(), 0);

    button->Click();
    // Lets the ad run to its own end. The limit of 3000 frames, 50 s at 60 frames a second, keeps
    // an ad that never closes from hanging the test.
    Engine::Runtime::RunUntil([] { return !Sdk::AdMediationSdk::IsShowingFullscreenAd(); }, 3000);
    Engine::Runtime::RunFrames(5);
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(helpers.empty()) << "the booster is used by pressing again";
    const auto events = Journal("social.jsonl");
    // The name is compared first, so params is read only on events of that name. This matters
    // because reading an absent key of a const JSON object with [] is undefined.
    auto has = [&](const std::string& name, const std::string& key, const std::string& value) {
        for (const auto& e : events)
            if (e.value("name", "") == name && e["params"].value(key, "") == value) return true;
        return false;
    };
    EXPECT_TRUE(has("sra_position", "position", c.position));
    EXPECT_TRUE(has("receive_helper", "from_feature", "ads_buyhelper"));
}

// The lambda turns the case name into the test's suffix, which must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(
    Boosters, HelperAdTest,
    ::testing::Values(HelperAdCase{"Rainbow", HelperType::RainbowBlock, "helper_rainbow"},
                      HelperAdCase{"Shuffle", HelperType::Shuffle, "helper_shuffle"}),
    [](const auto& info) { return std::string(info.param.name); });

struct RestartCase {
    const char* name;
    int level;
    bool adFirst;  // an interstitial shows before the level restarts
};
class RestartAdTest : public ScreenInGameTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(RestartAdTest, RestartWaitsForAPacedInterstitialFromLevelFourOn) {
    const RestartCase& c = GetParam();
    StartLevel(c.level);
    // Waited for on both levels, so the missing ad on level 3 comes from the level rule and not
    // from an ad that had not loaded.
    Seconds(3.0f);  // an interstitial loads
    // StartLevel raised a new game itself, which must not count as the restart.
    newGames = 0;
    screen->btnRestart->Click();
    Engine::Runtime::RunFrames(5);
    EXPECT_EQ(Sdk::AdMediationSdk::IsShowingFullscreenAd(), c.adFirst);
    // On level 4 the restart is held back while the ad is up; on level 3 it has already happened.
    EXPECT_EQ(newGames, c.adFirst ? 0 : 1);
    // Ends at once when no ad is showing, so both cases share this path.
    Engine::Runtime::RunUntil([] { return !Sdk::AdMediationSdk::IsShowingFullscreenAd(); }, 3000);
    Engine::Runtime::RunFrames(5);
    EXPECT_EQ(newGames, 1);
    int placements = 0, replays = 0;
    for (const auto& e : Journal("social.jsonl")) {
        // Adds 1 for each matching event, as a bool counts as 0 or 1. The replay press is reported
        // in both cases, the ad placement only when an ad was shown.
        placements +=
            e.value("name", "") == "sfa_position" && e["params"].value("position", "") == "replay";
        replays += e.value("name", "") == "click_btn_in_maingame_flow" &&
                   e["params"].value("id_button", "") == "replay";
    }
    EXPECT_EQ(placements, c.adFirst ? 1 : 0);
    EXPECT_EQ(replays, 1);
    if (!c.adFirst) return;
    // Within the pacing delay the next restart goes on at once.
    newGames = 0;
    // Follows the first ad within a few frames, so pacing must suppress a second one and the level
    // restarts without waiting.
    screen->btnRestart->Click();
    Engine::Runtime::RunFrames(2);
    EXPECT_FALSE(Sdk::AdMediationSdk::IsShowingFullscreenAd());
    EXPECT_EQ(newGames, 1);
}

// Levels 3 and 4 are the two sides of the limit.
INSTANTIATE_TEST_SUITE_P(Levels, RestartAdTest,
                         ::testing::Values(RestartCase{"Level3", 3, false},
                                           RestartCase{"Level4", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScreenInGameTest, BoostersAreLockedBelowTheirUnlockLevel) {
    EXPECT_TRUE(screen->btnRainbow->objLock->activeSelf());
    EXPECT_FALSE(screen->btnRainbow->btn->gameObject()->activeSelf());
    // Built from the button's own unlock level, so changing that level does not break the test.
    EXPECT_EQ(screen->btnRainbow->txtLevelUnlock->text(),
              "Lv. " + std::to_string(screen->btnRainbow->lvlUnlock));
}

TEST_F(ScreenInGameTest, TapOnRestartRestartsAndNeverReachesTheBoard) {
    int boardPresses = 0;
    auto* trigger = App::FindGamePlay().userInput->eventTrigger;
    // Counts presses that get through to the board's trigger.
    trigger->AddListener(Engine::EventTriggerType::PointerDown,
                         [&](const Engine::PointerEvent&) { ++boardPresses; });
    newGames = 0;
    // Sent as a tap through the input path rather than as a direct Click(), since the test is
    // about who receives the press.
    Headless::FlowAutoplay::TapButton(screen->btnRestart);
    Engine::Runtime::RunFrames(2);
    EXPECT_EQ(newGames, 1);
    EXPECT_EQ(boardPresses, 0);
    // A press on the board area below the bar still reaches the board.
    Engine::Input::SimulatePointer(Engine::PointerPhase::Down, {270, 500});
    Engine::Input::SimulatePointer(Engine::PointerPhase::Up, {270, 500});
    Engine::Runtime::RunFrames(2);
    EXPECT_EQ(boardPresses, 1);
}

TEST_F(ScreenInGameTest, LockedScreenTakesEveryTap) {
    screen->LockScreen();
    newGames = 0;
    // Level 1 shows no ad on restart, so a count of 0 here can only come from the lock.
    Headless::FlowAutoplay::TapButton(screen->btnRestart);
    Engine::Runtime::RunFrames(2);
    EXPECT_EQ(newGames, 0);
}

TEST_F(ScreenInGameTest, EveryScreenDrawsInAScreenshot) {
    // Reads the latest screenshot, so every colour check has to follow its own shot.
    auto colourAt = [this](int x, int y) { return m_last.At(x, y); };
    ShotAtGameSize("in_game");
    // Failures and skips in the helper do not end this test, and the pixels below would then be
    // read from no image.
    if (HasFatalFailure() || IsSkipped()) return;
    Engine::Color bar = colourAt(270, 200);  // the top bar's purple
    EXPECT_GT(bar.b, bar.g);
    EventController::RaiseEvent(G::LEVEL_WIN);
    // The result screen appears some time after the win; an earlier shot would show the board.
    Seconds(2.2f);
    ShotAtGameSize("win");
    Engine::Color panel = colourAt(270, 560);  // the light result panel
    EXPECT_GT(panel.r, 0.85f);
    EventController::RaiseEvent(G::NEW_GAME);
    Seconds(1.0f);
    EventController::RaiseEvent(G::LEVEL_LOSE,
                                EventParam{{}, Features::Common::LoseType::OutOfSpace});
    Seconds(1.0f);
    ShotAtGameSize("lose");
    EXPECT_GT(colourAt(270, 560).r, 0.85f);
    // The text follows from the lose type sent with the event.
    EXPECT_EQ(Pool::Get<UIGroup>()->GetScreenLevelLose()->txtReason->text(), "Out of space!");
}
}  // namespace

#include "board/level_controller.h"
#include "board/looks/combo_icon.h"
#include "engine/object_pool.h"
#include "engine/skeleton_animation.h"
#include "screens/group_combo.h"

namespace {
TEST_F(ScreenInGameTest, ComboBannerStartsAtThreeGroupsAndHidesWhenPlayed) {
    GroupCombo* combo = screen->groupCombo;
    // Counts active banners over all three lists, so a second banner shown by mistake is noticed
    // too.
    auto shown = [combo] {
        int n = 0;
        for (auto* list : {&combo->doubleSkeletons, &combo->tripleSkeletons, &combo->quadSkeletons})
            for (auto* s : *list)
                n += s->gameObject()->activeSelf() ? 1 : 0;
        return n;
    };
    EventDispatcher::RaiseEvent(G::GET_COMBO_JELLY_BLOCK, 2);
    EXPECT_EQ(shown(), 0);
    // Five groups have no list of their own and use the quad one.
    EventDispatcher::RaiseEvent(G::GET_COMBO_JELLY_BLOCK, 5);
    EXPECT_TRUE(combo->quadSkeletons.front()->gameObject()->activeSelf());
    EXPECT_EQ(shown(), 1);
    Seconds(1.5f);
    EXPECT_EQ(shown(), 0);
    // Read at each event, so switching it off works without a new game. Four groups would
    // otherwise be enough for a banner.
    combo->isUsingCombo = [] { return false; };  // the remote switch
    EventDispatcher::RaiseEvent(G::GET_COMBO_JELLY_BLOCK, 4);
    EXPECT_EQ(shown(), 0);
}

TEST_F(ScreenInGameTest, ComboIconsGoBackToThePoolAfterPlaying) {
    const auto& spawner = GP::GetComboVfxSpawner();
    ASSERT_TRUE(spawner);  // the scene with looks installs it
    const Engine::Prefab* prefab = Features::Combo::GetPrefabComboIcon(3);
    // Compared as a difference, since earlier play may have left icons parked.
    int parked = Engine::ObjectPool::CountInactive(*prefab);
    spawner({1, 1, -9}, 3);
    Seconds(0.2f);
    // Holds when the icon was newly made; one taken from the pool would lower the count by one.
    // The second check then finds it parked after 1.2 s in all.
    EXPECT_EQ(Engine::ObjectPool::CountInactive(*prefab), parked);
    Seconds(1.0f);
    EXPECT_EQ(Engine::ObjectPool::CountInactive(*prefab), parked + 1);
}
}  // namespace

#include "board/looks/candy_flight.h"
#include "flow/gameplay_group.h"
#include "level_data/game_config.h"
#include "level_data/gameplay_config.h"

namespace {
TEST_F(ScreenInGameTest, CollectedCandyFliesToTheBannerBeforeItCounts) {
    Objectives({Goal(ItemType::Candy, JellyType::Default, 2)}, 10);
    EventDispatcher::RaiseEvent(G::RESOLVED_CANDY_BLOCK, GP::ResolvedCandyBlock{{2, 1, 0}});
    // One flight is under way, and the goal still reads 2 because the candy counts on arrival.
    ASSERT_EQ(screen->m_QueueTweenId.size(), 1u);
    // rfind with start 0 looks only at the beginning, so this is a starts-with test; the rest of
    // the id may vary.
    EXPECT_EQ(screen->m_QueueTweenId.front().rfind("collect_candy", 0), 0u);
    EXPECT_EQ(screen->CandyTargetLeft(), 2);
    Seconds(3.0f);
    EXPECT_EQ(screen->CandyTargetLeft(), 1);
    EXPECT_TRUE(screen->m_QueueGrabGameObject.empty());

    // A restart during a flight leaves nothing flying.
    EventDispatcher::RaiseEvent(G::RESOLVED_CANDY_BLOCK, GP::ResolvedCandyBlock{{2, 1, 0}});
    // A copy, because the restart empties the queue and a reference would dangle.
    std::string id = screen->m_QueueTweenId.front();
    // Taken while the candy is out, so its return shows as one more.
    int parked = Engine::ObjectPool::CountInactive(GP::CandyFlightTemplate());
    // No frame runs before the checks, so the tween must be stopped, the candy parked and the
    // queue emptied within this call.
    screen->OnClickRestart();
    EXPECT_FALSE(Engine::DOTween::IsTweening(id));
    EXPECT_EQ(Engine::ObjectPool::CountInactive(GP::CandyFlightTemplate()), parked + 1);
    EXPECT_TRUE(screen->m_QueueTweenId.empty());
}
}  // namespace
