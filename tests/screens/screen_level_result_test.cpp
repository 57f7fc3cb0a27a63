// The win and lose screens on the real game scene: the reward, the paid continue and
// its price per loss, retry, double taps, the balance surviving a kill, and what the
// two screens look like.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "board/gameplay_events.h"
#include "economy/currency_bank.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "flow/game.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "screens/screen_home.h"
#include "screens/screen_level_lose.h"
#include "screens/screen_level_win.h"
#include "screens/ui_group.h"
#include "services/services_controller.h"
#include "support/game_scene_test.h"

using namespace Tavo;
using Features::Common::HelperType;
using Features::Common::LoseType;
namespace G = EventList::GamePlay;

namespace {
class ScreenLevelResultTest : public TestSupport::GameSceneTest {
protected:
    void Boot() override {
        GameSceneTest::Boot();
        win = Pool::Get<UIGroup>()->GetScreenLevelWin();
        lose = Pool::Get<UIGroup>()->GetScreenLevelLose();
    }
    void Lose(LoseType type) {
        EventController::RaiseEvent(G::LEVEL_LOSE, EventParam{{}, type});
        Seconds(0.6f);
    }

    ScreenLevelWin* win = nullptr;
    ScreenLevelLose* lose = nullptr;
};

TEST_F(ScreenLevelResultTest, WinRewardIsCreditedOnceAndNextActsOnce) {
    Coins() = 30;
    EventController::RaiseEvent(G::LEVEL_WIN);
    Seconds(2.2f);
    ASSERT_TRUE(win->IsShow);
    EXPECT_EQ(win->txtCurrentGold->text(), "30");
    newGames = 0;
    win->btnNext->Click();
    win->btnNext->Click();  // a double tap
    EXPECT_EQ(Coins(), 80) << "banked before the coins fly";
    EXPECT_EQ(win->txtCurrentGold->text(), "30") << "the counter waits for the coins";
    Seconds(1.5f);
    EXPECT_EQ(win->txtCurrentGold->text(), "80") << "and has counted up when they landed";
    EXPECT_EQ(newGames, 1) << "Next starts the next level once";
    EXPECT_EQ(Coins(), 80);
}

TEST_F(ScreenLevelResultTest, NextShowsAnInterstitialOnlyWhenPacingAllows) {
    struct Step {
        const char* what;
        int levelWon;
        bool adShown;
    };
    // Interstitials from player level 4 on (the level after the win), 45 s apart.
    const Step steps[] = {
        {"early level", 2, false},
        {"level 3 won, player level 4", 3, true},
        {"within the interval", 4, false},
    };
    auto* services = Controllers::Get<ServicesController>();
    ASSERT_NE(services, nullptr);
    // The home screen was seen already this run, so Next always goes to the next level.
    Pool::Get<ScreenHome>()->m_IsFirstShowInSession = false;
    int ads = 0, adReports = 0, clicks = 0;
    services->onPushEvent = [&](const std::string& name) {
        if (name == "show_full_ad") ++ads;
        if (name == "sfa_position") ++adReports;
        if (name == "click_btn_in_maingame_flow") ++clicks;
    };
    for (const Step& s : steps) {
        // A fresh record, as an applied A/B variant publishes it: the screens read
        // the one in Pool at each request.
        auto game = std::make_shared<Game>();
        game->timeDelayFullAds = 45.0f;
        Pool::Set(game);
        Pool::Get<PlayerSecret>()->level = s.levelWon;
        EventController::RaiseEvent(G::NEW_GAME);
        Seconds(0.5f);
        EventController::RaiseEvent(G::LEVEL_WIN);
        Seconds(2.2f);
        ASSERT_TRUE(win->IsShow) << s.what;
        const int adsBefore = ads, reportsBefore = adReports, clicksBefore = clicks;
        newGames = 0;
        win->btnNext->Click();
        win->btnNext->Click();
        // A test ad runs its few seconds before it closes and the level goes on.
        Seconds(7.0f);
        EXPECT_EQ(ads - adsBefore, s.adShown ? 1 : 0) << s.what;
        EXPECT_EQ(adReports - reportsBefore, s.adShown ? 1 : 0) << s.what;
        EXPECT_EQ(clicks - clicksBefore, 1) << s.what;
        EXPECT_EQ(newGames, 1) << s.what << ": the next level starts either way";
    }
    services->onPushEvent = nullptr;
}

TEST_F(ScreenLevelResultTest, WinRewardSurvivesAKillRightAfterNext) {
    Coins() = 30;
    EventController::RaiseEvent(G::LEVEL_WIN);
    Seconds(2.2f);
    win->btnNext->Click();
    Engine::Runtime::RunFrames(1);  // the frame ends, before the next level starts
    KillAndRelaunch();
    EXPECT_EQ(Coins(), 80);
}

TEST_F(ScreenLevelResultTest, ContinuePriceRisesPerLossAndResetsOnANewLevel) {
    struct Step {
        const char* what;
        LoseType type;
        bool newGameBefore;
        int price;
    };
    // Shipped prices: out of moves 100 + 50 per further loss, out of space 150 + 50.
    const Step steps[] = {
        {"first loss", LoseType::OutOfMoves, false, 100},
        {"second loss, same level", LoseType::OutOfMoves, false, 150},
        {"third loss, other reason", LoseType::OutOfSpace, false, 250},
        {"new level", LoseType::OutOfMoves, true, 100},
        {"new level, out of space", LoseType::OutOfSpace, true, 150},
    };
    Coins() = 10000;
    for (const Step& s : steps) {
        if (s.newGameBefore) {
            EventController::RaiseEvent(G::NEW_GAME);
            Seconds(0.6f);
        }
        const int before = Coins();
        const int continuesBefore = continues;
        Lose(s.type);
        ASSERT_TRUE(lose->IsShow) << s.what;
        // The badge tells the reason: a broom when out of space, the cube when out of moves.
        EXPECT_EQ(lose->imgBroom->activeSelf(), s.type == LoseType::OutOfSpace) << s.what;
        EXPECT_EQ(lose->imgCube->activeSelf(), s.type == LoseType::OutOfMoves) << s.what;
        EXPECT_EQ(lose->ContinuePrice(), s.price) << s.what;
        EXPECT_EQ(lose->txtPrice->text(), "Continue " + std::to_string(s.price)) << s.what;
        lose->btnBuy->Click();
        lose->btnBuy->Click();  // a double tap pays once
        EXPECT_EQ(Coins(), before - s.price) << s.what;
        EXPECT_EQ(continues, continuesBefore + 1) << s.what;
        ASSERT_FALSE(helpers.empty());
        EXPECT_EQ(helpers.back(),
                  s.type == LoseType::OutOfSpace ? HelperType::RemoveLines : HelperType::AddMoves)
            << s.what;
        Seconds(0.6f);
        EXPECT_FALSE(lose->IsShow) << s.what << ": the level goes on";
    }
}

TEST_F(ScreenLevelResultTest, ContinueWithTooFewCoinsDoesNothingAndRetryStillWorks) {
    Coins() = 99;
    Lose(LoseType::OutOfMoves);
    lose->btnBuy->Click();
    EXPECT_EQ(Coins(), 99);
    EXPECT_EQ(continues, 0);
    EXPECT_TRUE(helpers.empty());
    EXPECT_TRUE(lose->IsShow) << "the screen stays";
    newGames = 0;
    int flowClicks = 0;
    Controllers::Get<ServicesController>()->onPushEvent = [&](const std::string& name) {
        if (name == "click_btn_in_maingame_flow") ++flowClicks;
    };
    lose->btnRetry->Click();
    lose->btnRetry->Click();
    EXPECT_EQ(newGames, 1);
    EXPECT_EQ(flowClicks, 1) << "the retry is reported (retry_lose), once";
    EXPECT_EQ(lose->lostCount, 0) << "a retry starts the loss count again";
}

TEST_F(ScreenLevelResultTest, PaidContinueSurvivesAKill) {
    Coins() = 500;
    Lose(LoseType::OutOfSpace);
    lose->btnBuy->Click();
    EXPECT_EQ(Coins(), 350);
    Engine::Runtime::RunFrames(1);
    KillAndRelaunch();
    EXPECT_EQ(Coins(), 350);
}

TEST_F(ScreenLevelResultTest, WinAndLoseScreensDraw) {
    Coins() = 120;
    EventController::RaiseEvent(G::LEVEL_WIN);
    Seconds(2.2f);
    ShotOrSkip("result_win");
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_GT(m_last.At(270, 560).r, 0.85f);  // the light result panel
    EventController::RaiseEvent(G::NEW_GAME);
    Seconds(1.0f);
    Lose(LoseType::OutOfMoves);
    Seconds(0.5f);
    ShotOrSkip("result_lose");
    EXPECT_GT(m_last.At(270, 560).r, 0.85f);
    EventController::RaiseEvent(G::NEW_GAME);
    Seconds(1.0f);
    Lose(LoseType::OutOfSpace);
    Seconds(0.5f);
    ShotOrSkip("result_lose_space");
    EXPECT_GT(m_last.At(270, 560).r, 0.85f);
}

// The continue offers as drawn: on a first loss the ad and the paid continue stand
// side by side inside the panel without touching; later the paid one stands alone.
TEST_F(ScreenLevelResultTest, ContinueButtonsSitInsideThePanel) {
    using Engine::UI::RectTransform;
    const auto inside = [](Engine::UI::Rect inner, Engine::UI::Rect outer) {
        return inner.min.x >= outer.min.x && inner.max.x <= outer.max.x &&
               inner.min.y >= outer.min.y && inner.max.y <= outer.max.y;
    };
    Coins() = 10000;
    Lose(LoseType::OutOfMoves);
    Seconds(0.5f);  // the panel has grown to its size
    ASSERT_TRUE(lose->IsShow);
    const auto panel = RectTransform::CanvasRectOf(lose->mainPanel);
    const auto ad = RectTransform::CanvasRectOf(lose->btnContinue->gameObject());
    const auto buy = RectTransform::CanvasRectOf(lose->btnBuy->gameObject());
    EXPECT_TRUE(inside(ad, panel)) << "ad " << ad.min.x << ".." << ad.max.x;
    EXPECT_TRUE(inside(buy, panel)) << "buy " << buy.min.x << ".." << buy.max.x << " in panel "
                                    << panel.min.x << ".." << panel.max.x;
    EXPECT_LT(ad.max.x, buy.min.x) << "the two offers do not touch";

    lose->btnBuy->Click();
    Seconds(0.6f);
    Lose(LoseType::OutOfMoves);
    Seconds(0.5f);
    ASSERT_EQ(lose->lostCount, 2);
    EXPECT_FALSE(lose->btnContinue->gameObject()->activeSelf());
    EXPECT_TRUE(inside(RectTransform::CanvasRectOf(lose->btnBuy->gameObject()),
                       RectTransform::CanvasRectOf(lose->mainPanel)));
}
}  // namespace
