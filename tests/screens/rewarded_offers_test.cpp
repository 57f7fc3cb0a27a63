// The rewarded-ad offers of the result screens on the real game scene, with the
// test ads of the mediation stand-in: the win screen's doubled reward and the lose
// screen's continue on the first loss. Only an ad watched to its end pays; a closed
// ad or none at all pays nothing; a double tap asks once; the coins survive a kill.
#include <gtest/gtest.h>

#include <string>

#include "board/gameplay_events.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/player_secret.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "screens/screen_home.h"
#include "screens/screen_level_lose.h"
#include "screens/screen_level_win.h"
#include "screens/toast.h"
#include "screens/ui_group.h"
#include "sdk/sdk_settings.h"
#include "sdk/test_ad_overlay.h"
#include "support/game_scene_test.h"

using namespace Tavo;
using Features::Common::HelperType;
using Features::Common::LoseType;
namespace G = EventList::GamePlay;

namespace {
// A rewarded test ad runs 15 seconds; this is enough for it to close by itself.
constexpr float kAdSeconds = 16.5f;

class RewardedOffersTest : public TestSupport::GameSceneTest {
protected:
    void Boot() override {
        GameSceneTest::Boot();
        win = Pool::Get<UIGroup>()->GetScreenLevelWin();
        lose = Pool::Get<UIGroup>()->GetScreenLevelLose();
        // The run saw the home screen already: moving on starts the next level.
        Pool::Get<ScreenHome>()->m_IsFirstShowInSession = false;
        Seconds(3.0f);  // the first rewarded ad loads
    }
    void WinAtPlayerLevel(int level) {
        Pool::Get<PlayerSecret>()->level = level - 1;
        EventController::RaiseEvent(G::LEVEL_WIN);
        Seconds(2.2f);
        ASSERT_TRUE(win->IsShow);
    }
    void Lose(LoseType type) {
        EventController::RaiseEvent(G::LEVEL_LOSE, EventParam{{}, type});
        Seconds(0.6f);
        ASSERT_TRUE(lose->IsShow);
    }
    void CloseAdEarly() {
        Seconds(1.0f);
        ASSERT_NE(Sdk::TestAdOverlay::Current(), nullptr) << "the test ad is up";
        Sdk::TestAdOverlay::Current()->PressClose();
        Seconds(0.5f);
    }

    ScreenLevelWin* win = nullptr;
    ScreenLevelLose* lose = nullptr;
};

TEST_F(RewardedOffersTest, DoublingIsOfferedFromPlayerLevelFive) {
    for (int level : {4, 5}) {
        WinAtPlayerLevel(level);
        EXPECT_EQ(win->btnGoldReward->gameObject()->activeSelf(), level > 4) << level;
        EXPECT_EQ(win->txtGoldRewardAds->text(), "Get 100");
        Shot("result_win_level" + std::to_string(level));
        EventController::RaiseEvent(G::NEW_GAME);
        Seconds(0.6f);
    }
}

TEST_F(RewardedOffersTest, AWatchedAdDoublesTheRewardOnceAndItSurvivesAKill) {
    Coins() = 30;
    WinAtPlayerLevel(6);
    win->btnGoldReward->Click();
    win->btnGoldReward->Click();  // a double tap asks for one ad
    win->btnNext->Click();        // Next while the ad is out does nothing
    Seconds(kAdSeconds);
    EXPECT_EQ(Coins(), 130) << "twice the reward, once";
    Engine::Runtime::RunFrames(1);
    KillAndRelaunch();
    EXPECT_EQ(Coins(), 130);
}

TEST_F(RewardedOffersTest, AClosedAdPaysNothingAndNextStillPays) {
    Coins() = 30;
    WinAtPlayerLevel(6);
    win->btnGoldReward->Click();
    CloseAdEarly();
    EXPECT_EQ(Coins(), 30);
    EXPECT_TRUE(win->IsShow);
    EXPECT_FALSE(win->IsRewardTaken());
    newGames = 0;
    win->btnNext->Click();
    Seconds(kAdSeconds + 2.0f);  // an interstitial may come first
    EXPECT_EQ(Coins(), 80);
    EXPECT_EQ(newGames, 1);
}

TEST_F(RewardedOffersTest, TheAdContinueIsOfferedOnTheFirstLossOnly) {
    Lose(LoseType::OutOfSpace);
    EXPECT_TRUE(lose->btnContinue->gameObject()->activeSelf());
    lose->btnContinue->Click();
    lose->btnContinue->Click();
    Seconds(kAdSeconds);
    EXPECT_EQ(continues, 1);
    ASSERT_EQ(helpers.size(), 1u);
    EXPECT_EQ(helpers[0], HelperType::RemoveLines);
    Seconds(0.6f);
    EXPECT_FALSE(lose->IsShow);

    // The second loss of the same attempt: coins only.
    Lose(LoseType::OutOfMoves);
    EXPECT_FALSE(lose->btnContinue->gameObject()->activeSelf());
    Shot("result_lose_second_loss");
    lose->OnClickContinueAds();
    Seconds(kAdSeconds);
    EXPECT_EQ(continues, 1);
    // A new attempt offers it again.
    lose->btnRetry->Click();
    Seconds(kAdSeconds + 1.0f);
    Lose(LoseType::OutOfMoves);
    EXPECT_TRUE(lose->btnContinue->gameObject()->activeSelf());
}

TEST_F(RewardedOffersTest, AClosedAdContinuesNothing) {
    const int coins = Coins();
    Lose(LoseType::OutOfMoves);
    lose->btnContinue->Click();
    CloseAdEarly();
    EXPECT_EQ(continues, 0);
    EXPECT_TRUE(helpers.empty());
    EXPECT_TRUE(lose->IsShow);
    EXPECT_EQ(Coins(), coins);
}

class NoAdsFillTest : public RewardedOffersTest {
protected:
    void SetUp() override {
        Sdk::SdkSettings::OverrideFillRate(0.0);
        RewardedOffersTest::SetUp();
    }
    void TearDown() override {
        RewardedOffersTest::TearDown();
        Sdk::SdkSettings::OverrideFillRate(Sdk::SdkSettings{}.adFillRate);
    }
};

TEST_F(NoAdsFillTest, WithoutAnAdTheToastSaysSoAndNothingIsGranted) {
    Coins() = 30;
    WinAtPlayerLevel(6);
    win->btnGoldReward->Click();
    Seconds(0.5f);
    EXPECT_EQ(Coins(), 30);
    ToastNotify* toast = Pool::Get<ToastGroup>()->Notify();
    EXPECT_TRUE(toast->IsShowing());
    EXPECT_EQ(toast->text->text(), ToastNotify::kAdsNotReady);
    EXPECT_FALSE(win->IsRewardTaken()) << "Next still pays the reward";
}
}  // namespace
