// The free coin pack on the home screen's shop page, on the real game scene: a
// watched rewarded ad grants the coins once, the cool-down counts down, survives a
// restart, and a device clock moved while the game runs neither ends it early nor
// keeps it from ending; the shop tab's badge follows the pack.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

#include "economy/currency_reward_pack_ui.h"
#include "economy/iap_shop_config.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/pool.h"
#include "level_data/game_config.h"
#include "screens/bottom_bar.h"
#include "screens/screen_home.h"
#include "sdk/test_ad_overlay.h"
#include "services/services_controller.h"
#include "support/game_scene_test.h"
#include "support/loopback_http_server.h"

using namespace Tavo;
using State = CurrencyRewardPackUI::State;

namespace {
constexpr float kAdSeconds = 16.5f;  // a rewarded test ad closes by itself in 15 s

class FreeCoinPackTest : public TestSupport::GameSceneTest {
protected:
    void Boot() override {
        GameSceneTest::Boot();
        home = Pool::Get<ScreenHome>();
        pack = home->rewardPack;
    }
    // Home at level 5 on the shop page, the first rewarded ad loaded.
    void OpenShop() {
        RelaunchAtLevel(5);
        Seconds(3.0f);
        home->bottomBar->SwitchToShop();
        Seconds(0.7f);
        ASSERT_TRUE(home->IsShopShowing());
        m_ClockStart = DateTime::Now();
        m_RealStart = Engine::Time::realtimeSinceStartupAsDouble();
        UseRunClock(0.0);
    }
    // The device clock as the headless run's time moves it, shifted by `hours`.
    void UseRunClock(double hours) {
        pack->deviceClock = [start = m_ClockStart, startReal = m_RealStart, hours] {
            const double ran = Engine::Time::realtimeSinceStartupAsDouble() - startReal;
            return start.Add(TimeSpan::FromSeconds(ran + hours * 3600));
        };
    }
    double Left() { return pack->GetRemainingTime().TotalSeconds(); }
    float Duration() { return Pool::Get<GameConfig>()->iapShopConfig->durationForClaimReward; }
    int Amount() { return Pool::Get<GameConfig>()->iapShopConfig->numberCoinClaimReward; }

    ScreenHome* home = nullptr;
    CurrencyRewardPackUI* pack = nullptr;
    DateTime m_ClockStart;
    double m_RealStart = 0.0;
};

TEST_F(FreeCoinPackTest, AWatchedAdGrantsOnceAndTheWaitSurvivesARestart) {
    OpenShop();
    Coins() = 10;
    EXPECT_EQ(pack->m_CurrentState, State::Claimable) << "a new player can claim at once";
    EXPECT_TRUE(home->bottomBar->iconNotice->activeSelf());
    EXPECT_EQ(pack->txtResult->text(), "x" + std::to_string(Amount()));
    pack->btnBuy->Click();
    pack->btnBuy->Click();  // a double tap asks for one ad
    Seconds(kAdSeconds);
    EXPECT_EQ(Coins(), 10 + Amount());
    EXPECT_EQ(pack->m_CurrentState, State::Waiting);
    EXPECT_FALSE(pack->btnBuy->interactable());
    EXPECT_FALSE(home->bottomBar->iconNotice->activeSelf());
    EXPECT_NEAR(Left(), Duration() - 1.0, 2.0);
    EXPECT_EQ(pack->txtCoolDown->text().substr(0, 5), "03:59") << pack->txtCoolDown->text();
    Seconds(2.0f);  // the coins land in the counter
    Shot("home_free_pack_cooldown");

    Engine::Runtime::RunFrames(1);
    KillAndRelaunch();
    EXPECT_EQ(Coins(), 10 + Amount()) << "the coins were saved at once";
    ASSERT_TRUE(home->IsShow) << "level 5 opens home";
    home->bottomBar->SwitchToShop();
    Seconds(0.7f);
    EXPECT_EQ(pack->m_CurrentState, State::Waiting) << "the wait was saved with the claim";
    EXPECT_GT(Left(), Duration() - 60.0);
}

TEST_F(FreeCoinPackTest, AClosedAdGrantsNothing) {
    OpenShop();
    const int coins = Coins();
    pack->btnBuy->Click();
    Seconds(1.0f);
    ASSERT_NE(Sdk::TestAdOverlay::Current(), nullptr);
    Sdk::TestAdOverlay::Current()->PressClose();
    Seconds(1.0f);
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(pack->m_CurrentState, State::Claimable);
}

TEST_F(FreeCoinPackTest, MovingTheClockWhileTheGameRunsKeepsAnHonestWait) {
    OpenShop();
    pack->btnBuy->Click();
    Seconds(kAdSeconds);
    ASSERT_EQ(pack->m_CurrentState, State::Waiting);
    const double full = Left();
    struct Case {
        const char* what;
        double clockHours;  // how far the device clock is moved from the true time
        double minLeft, maxLeft;
    };
    // Forward ends nothing early (real time still has to pass); back lengthens it
    // by as much, as the device clock says.
    const Case cases[] = {
        {"clock forward 5 h", 5.0, full - 5.0, full},
        {"clock forward 1 h", 1.0, full - 5.0, full},
        {"clock back 1 h", -1.0, full + 3600 - 5.0, full + 3600},
    };
    for (const Case& c : cases) {
        UseRunClock(c.clockHours);
        Seconds(1.0f);
        EXPECT_GE(Left(), c.minLeft) << c.what;
        EXPECT_LE(Left(), c.maxLeft) << c.what;
        EXPECT_EQ(pack->m_CurrentState, State::Waiting) << c.what;
    }
}

TEST_F(FreeCoinPackTest, WithTheServersTimeAClockSetForwardEndsNoWait) {
    OpenShop();
    // The time endpoint, on this machine, says the true time.
    TestSupport::LoopbackHttpServer server;
    server.Set("/helper/get_time_utc", {200, std::to_string(std::time(nullptr)), {}});
    ITimeServer& time = Controllers::Get<ServicesController>()->TimeServer();
    time.SetServerURL(server.BaseUrl() + "/helper/get_time_utc");
    time.SetCheckType(TimeCheckType::AllOnline);
    time.RequestTimeNow(nullptr);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!time.IsHaveTimeNow() && std::chrono::steady_clock::now() < end) {
        Engine::Runtime::Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(time.IsHaveTimeNow());
    // Claimed an hour ago by the server's clock; the device clock says five hours on
    // (as after a restart with the clock moved: no run of the game saw it move).
    auto& claim = Pool::Get<PlayerSecret>()->GetIapShopData().lastTimeClaimedRewardPack;
    claim = pack->Now().Add(TimeSpan::FromSeconds(-3600));
    UseRunClock(5.0);
    home->bottomBar->SwitchToHome();
    Seconds(0.7f);
    home->bottomBar->SwitchToShop();
    Seconds(0.7f);
    EXPECT_EQ(pack->m_CurrentState, State::Waiting);
    EXPECT_NEAR(Left(), Duration() - 3600, 60.0);
}

TEST_F(FreeCoinPackTest, TheBadgeAndTheButtonComeBackTogetherAtTheEnd) {
    OpenShop();
    pack->btnBuy->Click();
    Seconds(kAdSeconds);
    ASSERT_EQ(pack->m_CurrentState, State::Waiting);
    // The claim was made a cool-down ago, less a second and a half.
    auto& claim = Pool::Get<PlayerSecret>()->GetIapShopData().lastTimeClaimedRewardPack;
    claim = pack->Now().Add(TimeSpan::FromSeconds(-Duration() + 1.5));
    Engine::Runtime::RunFrames(2);
    EXPECT_EQ(pack->m_CurrentState, State::Waiting);
    EXPECT_FALSE(home->bottomBar->iconNotice->activeSelf());
    Seconds(1.0f);
    EXPECT_EQ(pack->m_CurrentState, State::Claimable) << "claimable with less than a second left";
    EXPECT_TRUE(pack->btnBuy->interactable());
    EXPECT_TRUE(home->bottomBar->iconNotice->activeSelf());
}
}  // namespace

// The ad's close button is tapped through the real input path, over the shop page
// whose canvas lies under it: the tap closes the ad (early: nothing granted).
TEST_F(FreeCoinPackTest, TheAdsCloseButtonTakesATapOverTheShop) {
    OpenShop();
    const int coins = Coins();
    pack->btnBuy->Click();
    Seconds(1.0f);
    ASSERT_NE(Sdk::TestAdOverlay::Current(), nullptr);
    const Engine::Vector2 close{Engine::Screen::width() * 0.9f, Engine::Screen::height() * 0.95f};
    Engine::Input::SimulatePointer(Engine::PointerPhase::Down, close);
    Engine::Runtime::RunFrames(2);
    Engine::Input::SimulatePointer(Engine::PointerPhase::Up, close);
    Seconds(0.5f);
    EXPECT_EQ(Sdk::TestAdOverlay::Current(), nullptr) << "the tap closed the ad";
    EXPECT_EQ(Coins(), coins);
    EXPECT_EQ(pack->m_CurrentState, State::Claimable);
}
