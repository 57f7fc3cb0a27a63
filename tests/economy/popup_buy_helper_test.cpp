// The booster purchase popup on the real game scene: buying with coins (exact
// balance, one coin short, a double tap), the boosters flying to their buttons, the
// purchase surviving a kill, a rewarded ad that is closed early or watched, and
// prices read afresh on every show.
#include <gtest/gtest.h>

#include <string>

#include "economy/iap_shop_config.h"
#include "economy/popup_buy_helper_in_game.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/player_secret.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "level_data/game_config.h"
#include "screens/group_popup.h"
#include "screens/in_game_widgets.h"
#include "screens/screen_in_game.h"
#include "screens/ui_group.h"
#include "sdk/ad_mediation_sdk.h"
#include "support/game_scene_test.h"
#include "support/test_env.h"

using namespace Tavo;
using Features::Common::HelperType;

namespace {
class PopupBuyHelperTest : public TestSupport::GameSceneTest {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        TestSupport::UseShippedSecuritySettings();
        GameSceneTest::SetUp();
    }
    void TearDown() override {
        GameSceneTest::TearDown();
        Engine::Debug::SetStderrEnabled(true);
    }
    // Starts the game on the data folder, as a launch does, and plays level 6
    // (both boosters unlocked).
    void Boot() override {
        GameSceneTest::Boot();
        Pool::Get<PlayerSecret>()->level = 6;
        EventController::RaiseEvent(EventList::GamePlay::NEW_GAME);
        Seconds(1.0f);
        ui = Pool::Get<UIGroup>();
        screen = ui->GetScreenInGame();
        popup = dynamic_cast<PopupBuyHelperInGame*>(ui->groupPopup->popupBuyHelperInGame);
    }
    PlayerSecret& Player() { return *Pool::Get<PlayerSecret>(); }
    int Stock(HelperType t) {
        return t == HelperType::Shuffle ? Player().helperShuffleAmount
                                        : Player().helperRainbowBlockAmount;
    }
    HelperPrice& Price(HelperType t) {
        for (HelperPrice& p : Pool::Get<GameConfig>()->iapShopConfig->helperPrices)
            if (p.helperType == t) return p;
        throw std::runtime_error("no price");
    }
    std::string Counter(HelperType t) {
        InGameBtnHelper* b = t == HelperType::Shuffle ? screen->btnShuffle : screen->btnRainbow;
        return b->gameObject()->GetComponentInChildren<UITextHelperCount>(true)->text->text();
    }
    void Open() {
        screen->btnBuyHelper->Click();
        Seconds(0.5f);
        ASSERT_TRUE(popup->IsShow);
    }

    UIGroup* ui = nullptr;
    ScreenInGame* screen = nullptr;
    PopupBuyHelperInGame* popup = nullptr;
};

TEST_F(PopupBuyHelperTest, CoinPurchaseNeedsTheWholePriceAndBuysOncePerTap) {
    struct Case {
        HelperType type;
        int coinsShort;  // below the price
        bool bought;
    };
    const Case cases[] = {
        {HelperType::RainbowBlock, 0, true},
        {HelperType::Shuffle, 0, true},
        {HelperType::RainbowBlock, 1, false},
        {HelperType::Shuffle, 1, false},
    };
    ASSERT_NE(popup, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.coinsShort);
        const HelperPrice& price = Price(c.type);
        Coins() = price.priceInCoin - c.coinsShort;
        const int stock = Stock(c.type);
        Open();
        Engine::UI::Button* buy =
            c.type == HelperType::Shuffle ? popup->btnBuyShuffle : popup->btnBuyRainbow;
        buy->Click();
        buy->Click();  // a double tap
        Seconds(0.5f);
        if (c.bought) {
            EXPECT_EQ(Coins(), 0) << "exactly the price leaves nothing";
            EXPECT_EQ(Stock(c.type), stock + price.resultByCoin);
            EXPECT_FALSE(popup->IsShow);
            // The button keeps the old count until the booster lands on it.
            EXPECT_EQ(Counter(c.type), std::to_string(stock));
            Seconds(2.5f);
            EXPECT_EQ(Counter(c.type), std::to_string(stock + price.resultByCoin));
        } else {
            EXPECT_EQ(Coins(), price.priceInCoin - c.coinsShort);
            EXPECT_EQ(Stock(c.type), stock);
            EXPECT_TRUE(popup->IsShow) << "a short balance leaves the popup open";
            popup->OnHideClick();
            Seconds(0.5f);
        }
    }
}

TEST_F(PopupBuyHelperTest, PurchaseSurvivesAKillRightAfter) {
    const HelperPrice price = Price(HelperType::Shuffle);  // a copy: Boot reloads it
    Coins() = price.priceInCoin + 7;
    const int stock = Stock(HelperType::Shuffle);
    Open();
    popup->btnBuyShuffle->Click();
    Engine::Runtime::Step();  // the frame ends: the save is written
    Boot();                   // killed: nothing else ran
    EXPECT_EQ(Coins(), 7);
    EXPECT_EQ(Stock(HelperType::Shuffle), stock + price.resultByCoin);
}

TEST_F(PopupBuyHelperTest, RewardedAdGrantsOnlyWhenWatched) {
    Seconds(4.0f);  // the ad SDK starts and loads
    const int stock = Stock(HelperType::RainbowBlock);
    const int coins = Coins();
    Open();
    popup->btnRewardRainbow->Click();
    popup->btnRewardRainbow->Click();  // a double tap asks for one ad
    Seconds(0.5f);
    ASSERT_TRUE(Sdk::AdMediationSdk::IsShowingFullscreenAd());
    Sdk::AdMediationSdk::PressClose();  // closed early
    Seconds(0.5f);
    EXPECT_EQ(Stock(HelperType::RainbowBlock), stock);
    EXPECT_TRUE(popup->IsShow);
    EXPECT_FALSE(popup->IsWaitingForReward()) << "the offers take taps again";

    Seconds(5.0f);  // another ad loads
    popup->btnRewardRainbow->Click();
    Engine::Runtime::RunUntil([] { return !Sdk::AdMediationSdk::IsShowingFullscreenAd(); }, 3000);
    Seconds(0.5f);
    EXPECT_EQ(Stock(HelperType::RainbowBlock),
              stock + Price(HelperType::RainbowBlock).resultByRewardAds);
    EXPECT_EQ(Coins(), coins) << "an ad costs no coins";
    EXPECT_FALSE(popup->IsShow);
}

TEST_F(PopupBuyHelperTest, EveryShowReadsThePricesAgain) {
    Open();
    EXPECT_EQ(popup->txtShuffleCost->text(),
              std::to_string(Price(HelperType::Shuffle).priceInCoin));
    popup->OnHideClick();
    Seconds(0.5f);
    Price(HelperType::Shuffle).priceInCoin = 321;
    Price(HelperType::Shuffle).resultByCoin = 3;
    Open();
    EXPECT_EQ(popup->txtShuffleCost->text(), "321");
    EXPECT_EQ(popup->txtShuffleResultByCoin->text(), "+3");
    Coins() = 321;
    const int stock = Stock(HelperType::Shuffle);
    popup->btnBuyShuffle->Click();
    Seconds(3.0f);
    EXPECT_EQ(Stock(HelperType::Shuffle), stock + 3);
    EXPECT_EQ(Counter(HelperType::Shuffle), std::to_string(stock + 3));
}
// The popup's pop-in, the open popup and the boosters flying to their buttons.
TEST_F(PopupBuyHelperTest, PopupAndFlyInDraw) {
    if (!m_canShoot) GTEST_SKIP() << "no drawing in this build";
    Coins() = 400;
    screen->btnBuyHelper->Click();
    for (int frames : {3, 6, 12}) {
        Engine::Runtime::RunFrames(frames == 3 ? 3 : frames / 2);
        ASSERT_TRUE(Shot("popup_show_f" + std::to_string(frames)));
    }
    Seconds(0.5f);
    ASSERT_TRUE(Shot("popup_open"));
    // The light offer card and the gold ribbon are where the layout puts them.
    EXPECT_GT(m_last.At(270, 560).r, 0.8f);
    EXPECT_GT(m_last.At(270, 250).r, 0.8f);
    EXPECT_GT(m_last.At(270, 250).g, 0.6f);
    popup->btnBuyRainbow->Click();
    Seconds(1.15f);
    ASSERT_TRUE(Shot("fly_in_burst"));
    Seconds(0.4f);
    ASSERT_TRUE(Shot("fly_in_to_button"));
    Seconds(1.0f);
    ASSERT_TRUE(Shot("fly_in_done"));
}
}  // namespace
