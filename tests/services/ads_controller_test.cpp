// The ads controller in the game's own scene: the banner-area panel and the screens
// that keep clear of the banner, and the interstitial of "GamePlay.END_LEVEL_ADS".
#include <gtest/gtest.h>

#include "app/game_scene.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "screens/close_ads_panel.h"
#include "screens/screen_in_game.h"
#include "screens/ui_group.h"
#include "sdk/ad_mediation_sdk.h"
#include "sdk/sdk_settings.h"
#include "services/ads_controller.h"
#include "services/services_controller.h"
#include "support/data_folder_test.h"

using namespace Tavo;

namespace {

class AdsControllerTest : public TestSupport::DataFolderTest {
protected:
    void SetUp() override {
        DataFolderTest::SetUp();
        StartScene("AdsControllerTest", [] { App::BuildGameScene(); });
        // About four seconds of play at 60 frames a second. The tests below assert a visible
        // banner and a ready interstitial, so they depend on this wait.
        Engine::Runtime::RunFrames(239);  // SDKs ready, banner up, first loads done
        hub = Controllers::Get<ServicesController>();
        ads = Controllers::Get<AdsController>();
    }
    Engine::GameObject* BoosterBar() {
        ScreenInGame* inGame = Pool::Get<UIGroup>()->GetScreenInGame();
        return inGame->transform()->Find("SafeArea/BoosterBar")->gameObject();
    }
    // The top of the banner strip, in canvas units from the bottom of the view.
    static float BannerTop(const Engine::UI::Canvas& canvas) {
        const Sdk::SdkSettings& s = Sdk::SdkSettings::Get();
        // Density turns dp into pixels, and the ratio of canvas height to screen height turns
        // pixels into canvas units. For example, 50 dp at density 2 are 100 pixels, which on a
        // 960-pixel screen with a canvas 1920 units high make 200 units.
        float pixels = static_cast<float>(s.bannerHeightDp * s.screenDensity);
        return pixels * canvas.canvasSize().y / static_cast<float>(Engine::Screen::height());
    }
    ServicesController* hub = nullptr;
    AdsController* ads = nullptr;
};

TEST_F(AdsControllerTest, ScreensKeepClearOfTheBannerAndTakeItBackWithNoAds) {
    ASSERT_TRUE(ads);
    ASSERT_TRUE(Sdk::AdMediationSdk::IsBannerShowing());
    auto panels = Engine::FindObjectsOfType<CloseAdsPanel>(true);
    ASSERT_EQ(panels.size(), 1u);
    CloseAdsPanel* panel = panels[0];
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(panel->BannerHeight(), hub->GetBannerHeight(panel->CanvasScaleY()));
    // The static value that screens read has to match the panel's own height while the panel is
    // on, and drop to 0 once it is off.
    EXPECT_FLOAT_EQ(AdsController::ReservedBannerHeight(), panel->BannerHeight());

    const Engine::UI::Canvas& canvas = *panel->canvas;
    // Canvas coordinates have their origin in the middle, so the bottom edge lies at minus half
    // the height: -960 for a canvas of 1920. Subtracting it from the bar's lower edge gives the
    // distance from the bottom, which is what BannerTop measures.
    float viewBottom = -canvas.canvasSize().y / 2;
    Engine::UI::Rect bar = Engine::UI::RectTransform::CanvasRectOf(BoosterBar());
    // Remembered as the reference for every later position of the bar.
    float lifted = bar.min.y;
    EXPECT_GE(bar.min.y - viewBottom, BannerTop(canvas)) << "booster bar under the banner";

    hub->ActiveNoAds(true);
    // One frame lets the panel and the layout react before they are read.
    Engine::Runtime::Step();
    EXPECT_FALSE(Sdk::AdMediationSdk::IsBannerShowing());
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(AdsController::ReservedBannerHeight(), 0.0f);
    // The check asks just for a lower position, so the bar's own margin can change without
    // breaking it.
    EXPECT_LT(Engine::UI::RectTransform::CanvasRectOf(BoosterBar()).min.y, lifted);

    hub->ActiveNoAds(false);
    Engine::Runtime::Step();
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // Back at exactly the first height: switching off and on must not add up an offset.
    EXPECT_FLOAT_EQ(Engine::UI::RectTransform::CanvasRectOf(BoosterBar()).min.y, lifted);

    // A screen that switches the panel off and on (the home screen) moves the bar too.
    panel->gameObject()->SetActive(false);
    Engine::Runtime::Step();
    EXPECT_LT(Engine::UI::RectTransform::CanvasRectOf(BoosterBar()).min.y, lifted);
    panel->gameObject()->SetActive(true);
    Engine::Runtime::Step();
    EXPECT_FLOAT_EQ(Engine::UI::RectTransform::CanvasRectOf(BoosterBar()).min.y, lifted);
}

TEST_F(AdsControllerTest, EndLevelAdsShowsAnInterstitialThenStartsANewGame) {
    // The scene may already have started a level, so the test compares with this count instead of
    // a fixed number.
    int starts = hub->GetEventCount("play_level_detail");
    EventController::RaiseEvent(EventList::GamePlay::END_LEVEL_ADS);
    Engine::Runtime::RunFrames(3);
    EXPECT_TRUE(Sdk::AdMediationSdk::IsShowingFullscreenAd());
    EXPECT_EQ(hub->GetEventCount("play_level_detail"), starts);  // not behind the ad
    // The ad closes by itself. The limit of 3000 frames keeps the test from hanging if it does
    // not, and the count below would then fail.
    Engine::Runtime::RunUntil([] { return !Sdk::AdMediationSdk::IsShowingFullscreenAd(); }, 3000);
    // A few more frames let the closing of the ad lead to the new game.
    Engine::Runtime::RunFrames(5);
    EXPECT_EQ(hub->GetEventCount("show_full_ad"), 1);
    EXPECT_EQ(hub->GetEventCount("play_level_detail"), starts + 1);
}

TEST_F(AdsControllerTest, WhiteBannerIsMadeOnceAndAsHighAsTheBanner) {
    hub->ShowWhiteBanner();
    hub->ShowWhiteBanner();
    int found = 0;
    for (Engine::UI::Canvas* c : Engine::FindObjectsOfType<Engine::UI::Canvas>(true)) {
        if (c->gameObject()->name() != "CanvasBanner") continue;
        ++found;
        auto* strip = c->transform()->Find("BannerPlaceholder")->gameObject();
        // Pixels per canvas unit, the inverse of the ratio in BannerTop, because GetBannerHeight
        // takes the canvas scale and returns a height in canvas units.
        float scale = static_cast<float>(Engine::Screen::height()) / c->canvasSize().y;
        EXPECT_FLOAT_EQ(strip->GetComponent<Engine::UI::RectTransform>()->sizeDelta.y,
                        hub->GetBannerHeight(scale));
    }
    // Two calls were made, so a second canvas here would mean that the strip is built again
    // instead of reused.
    EXPECT_EQ(found, 1);
}

}  // namespace
