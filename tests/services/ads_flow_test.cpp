// Ads through the hub over the ad mediation stand-in, in the game's own scene:
// interstitial pacing, the rewarded flow, revenue events and the milestones.
#include <gtest/gtest.h>

#include <string>

#include "app/game_scene.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "framework/controllers.h"
#include "sdk/ad_mediation_sdk.h"
#include "sdk/sdk_settings.h"
#include "services/services_controller.h"
#include "support/data_folder_test.h"

using namespace Tavo;

namespace {

class AdsFlowTest : public TestSupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        StartScene("AdsTest", [] { App::BuildGameScene(); });
        hub = Controllers::Get<ServicesController>();
        // SDK start-up and the first loads (1 s each in the shipped settings).
        Engine::Runtime::RunFrames(240);
    }
    // Frames until the overlay has closed by itself (headless).
    void WatchToTheEnd() {
        Engine::Runtime::RunUntil([] { return !Sdk::AdMediationSdk::IsShowingFullscreenAd(); },
                                  3000);
    }
    ServicesController* hub = nullptr;
};

TEST_F(AdsFlowTest, InterstitialPacing) {
    ASSERT_TRUE(hub->IsCanShowFullAds());
    int closed = 0, shown = 0;
    // The first attempt after start-up is not delayed.
    EXPECT_TRUE(hub->ShowFullAdsWithTime(
        45.0f, [&] { ++closed; }, [&] { ++shown; }, "next_level"));
    EXPECT_TRUE(Sdk::AdMediationSdk::IsShowingFullscreenAd() || shown == 1);
    WatchToTheEnd();
    Engine::Runtime::RunFrames(5);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(hub->GetEventCount("show_full_ad"), 1);
    // Too soon: the close callback runs at once and nothing shows.
    EXPECT_FALSE(hub->ShowFullAdsWithTime(
        45.0f, [&] { ++closed; }, nullptr, "next_level"));
    EXPECT_EQ(closed, 2);
    EXPECT_FALSE(Sdk::AdMediationSdk::IsShowingFullscreenAd());
    // The level condition: a false condition never asks.
    EXPECT_FALSE(hub->ShowFullAdsWithTimeAndCondition(
        false, 0.0f, [&] { ++closed; }, nullptr, "replay"));
    EXPECT_EQ(closed, 3);
}

TEST_F(AdsFlowTest, NoAdLoadedStillRunsTheCloseCallback) {
    Sdk::SdkSettings s = Sdk::SdkSettings::Get();
    s.adFillRate = 0.0;
    Sdk::SdkSettings::Set(s);
    // Use up the loaded one, then nothing fills again.
    hub->ShowFullAds("", nullptr);
    WatchToTheEnd();
    Engine::Runtime::RunFrames(300);
    int closed = 0, notShown = 0;
    hub->ShowFullAds([&] { ++closed; }, nullptr, [&] { ++notShown; }, "retry");
    Engine::Runtime::RunFrames(3);
    EXPECT_EQ(notShown, 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdsFlowTest, RewardedGrantsOnlyWhenWatchedToTheEnd) {
    int granted = 0, skipped = 0;
    ASSERT_TRUE(hub->IsRewardLoaded());
    hub->ShowRewardAds([&] { ++granted; }, [&] { ++skipped; }, true);
    Engine::Runtime::RunFrames(30);
    ASSERT_TRUE(Sdk::AdMediationSdk::IsShowingFullscreenAd());
    Sdk::AdMediationSdk::PressClose();  // closed early
    Engine::Runtime::RunFrames(10);
    EXPECT_EQ(granted, 0);
    EXPECT_EQ(skipped, 0);  // neither callback
    EXPECT_LT(hub->LastFullAdsTime(), 0.0f);

    Engine::Runtime::RunFrames(300);  // reloaded
    ASSERT_TRUE(hub->IsRewardLoaded());
    hub->ShowRewardAds([&] { ++granted; }, [&] { ++skipped; }, true);
    WatchToTheEnd();
    Engine::Runtime::RunFrames(5);
    EXPECT_EQ(granted, 1);
    EXPECT_GE(hub->LastFullAdsTime(), 0.0f);  // the interstitial cooldown restarted
    EXPECT_EQ(hub->GetEventCount("show_reward_ad"), 1);
}

TEST_F(AdsFlowTest, ImpressionRevenueFeedsSumsAndCentMilestones) {
    float before = hub->GetServiceData().revTotalAd;
    hub->ShowFullAds("", nullptr);
    WatchToTheEnd();
    Engine::Runtime::RunFrames(5);
    const ServiceData& d = hub->GetServiceData();
    EXPECT_NEAR(d.revInterAd, 0.012f, 1e-6);
    EXPECT_GT(d.revTotalAd, before);
    EXPECT_EQ(hub->GetEventCount("rev_full_ad"), 1);
    EXPECT_EQ(hub->GetEventCount("ad_impression"), hub->GetEventCount("rev_all_ad"));
    // 0.012 plus the banner's 0.0004 crosses the 1-cent step once.
    EXPECT_EQ(hub->GetEventCount("rev_all_ad_1_cent"), 1);
    EXPECT_EQ(hub->GetEventCount("rev_all_ad_5_cent"), 0);
}

// Cent milestones fire once per crossing, whatever the jump.
TEST(RevMilestoneTest, OneBigNoticeFiresEachMilestoneOnce) {
    Engine::Debug::SetStderrEnabled(false);
    ServiceData data;
    std::vector<std::pair<std::string, float>> pushed;
    data.Init(nullptr,
              [&](const std::string& n, float v, AnalyticParams*) { pushed.emplace_back(n, v); });
    data.OnAdRevenue(AdsEnum::INTERSTITIAL, 0.12f);
    ASSERT_EQ(pushed.size(), 3u);
    EXPECT_EQ(pushed[0].first, "rev_all_ad_1_cent");
    EXPECT_EQ(pushed[2].first, "rev_all_ad_10_cent");
    for (const auto& p : pushed)
        EXPECT_FLOAT_EQ(p.second, 0.12f);
    EXPECT_NEAR(data.ListRevMilestones[0].value, 0.13f, 1e-5);
    EXPECT_NEAR(data.ListRevMilestones[1].value, 0.15f, 1e-5);
    EXPECT_NEAR(data.ListRevMilestones[2].value, 0.2f, 1e-5);
    Engine::Debug::SetStderrEnabled(true);
}

TEST(RevMilestoneTest, RestartContinuesFromTheStoredMark) {
    Engine::Debug::SetStderrEnabled(false);
    RevMilestone m("rev_all_ad_1_cent", 0.01f);
    m.InitRev(0.037f);
    EXPECT_NEAR(m.value, 0.04f, 1e-6);
    EXPECT_FALSE(m.IsEnoughRev(0.039f));
    EXPECT_TRUE(m.IsEnoughRev(0.041f));
    Engine::Debug::SetStderrEnabled(true);
}

TEST(GetMilestoneTest, PowersOfTen) {
    EXPECT_EQ(ServicesController::GetMilestone(5), 10);
    EXPECT_EQ(ServicesController::GetMilestone(99), 10);
    EXPECT_EQ(ServicesController::GetMilestone(150), 100);
    EXPECT_EQ(ServicesController::GetMilestone(12345), 10000);
}

}  // namespace
