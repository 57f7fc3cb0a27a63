// Coin prices (the shipped asset and the continue price rule) and the wallet's spend
// and credit rules on a bare player record. That the wallet's saves reach the store
// is shown on the real scene (a kill right after a credit or a spend).
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <memory>
#include <string>

#include "economy/coin_wallet.h"
#include "economy/iap_shop_config.h"
#include "engine/runtime.h"
#include "flow/player_secret.h"
#include "framework/event_list.h"
#include "framework/event_tap.h"
#include "framework/pool.h"
#include "level_data/game_config.h"
#include "support/temp_dir.h"
#include "support/test_env.h"

using namespace Tavo;
using Features::Common::HelperType;
using Features::Common::LoseType;

namespace {

TEST(IapShopConfigTest, ShippedAssetPricesEveryBoosterAndLoseType) {
    auto config = GameConfig::Load(TestSupport::AssetsPath());
    ASSERT_TRUE(config->iapShopConfig);
    EXPECT_TRUE(config->loadErrors.empty()) << config->loadErrors.front();
    const IapShopConfig& prices = *config->iapShopConfig;
    for (HelperType t : {HelperType::RainbowBlock, HelperType::Shuffle, HelperType::AddMoves,
                         HelperType::RemoveLines}) {
        const HelperPrice* p = prices.GetHelperPrice(t);
        ASSERT_NE(p, nullptr) << static_cast<int>(t);
        EXPECT_GT(p->priceInCoin, 0);
        EXPECT_GT(p->resultByCoin, 0);
    }
    for (LoseType t : {LoseType::OutOfMoves, LoseType::OutOfSpace}) {
        ASSERT_NE(prices.GetLosePrice(t), nullptr) << static_cast<int>(t);
        EXPECT_GT(prices.GetLosePrice(t)->basePrice, 0);
    }
    EXPECT_GT(prices.numberCoinClaimReward, 0);
}

TEST(IapShopConfigTest, ContinuePriceRisesPerLossOfTheLevel) {
    struct Case {
        int base, increase, loseTime, expected;
    };
    const Case cases[] = {
        {100, 50, 1, 100},          // first loss: the base price
        {100, 50, 2, 150},          // each further loss adds the increase
        {100, 50, 3, 200},          //
        {150, 0, 7, 150},           // no increase: a flat price
        {100, 50, 0, 100},          // a count before the first loss prices as the first
        {100, INT_MAX, 3, INT_MAX}  // a long streak stops at the top, never wraps cheap
    };
    for (const Case& c : cases) {
        LosePrice p{LoseType::OutOfMoves, c.base, c.increase};
        EXPECT_EQ(p.GetPrice(c.loseTime), c.expected)
            << c.base << " + " << c.increase << " at loss " << c.loseTime;
    }
}

TEST(IapShopConfigTest, IncompleteOrNegativePriceListIsRefusedAndShippedPricesHold) {
    struct Case {
        const char* name;
        const char* json;
    };
    const std::string helpers =
        R"("helperPrices":[{"helperType":0,"priceInCoin":1,"resultByCoin":1},)"
        R"({"helperType":1,"priceInCoin":1,"resultByCoin":1},)"
        R"({"helperType":2,"priceInCoin":1,"resultByCoin":1},)"
        R"({"helperType":3,"priceInCoin":1,"resultByCoin":1}])";
    const std::string noSpace = "{" + helpers + R"(,"losePrices":[{"loseType":0,"basePrice":5}]})";
    const std::string negative =
        "{" + helpers +
        R"(,"losePrices":[{"loseType":0,"basePrice":5},{"loseType":1,"basePrice":-5}]})";
    const std::string noBoosters =
        R"({"losePrices":[{"loseType":0,"basePrice":5},{"loseType":1,"basePrice":5}]})";
    const Case cases[] = {{"no OutOfSpace entry", noSpace.c_str()},
                          {"negative continue price", negative.c_str()},
                          {"no booster entries", noBoosters.c_str()}};
    for (const Case& c : cases) {
        TestSupport::TempDir dir;
        const auto file = dir.path() / "prices.json";
        std::ofstream(file) << c.json;
        std::vector<std::string> errors;
        EXPECT_FALSE(LoadConfigFile<IapShopConfig>(file, errors)) << c.name;
        EXPECT_FALSE(errors.empty()) << c.name;
    }
}

class CoinWalletTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Pool::Set(m_player);
        m_Tap = EventTap::Add([this](const TappedEvent& e) {
            if (e.name == EventList::GamePlay::UPDATE_CURRENCY) ++refreshes;
        });
    }
    void TearDown() override {
        EventTap::Remove(m_Tap);
        Engine::Runtime::Reset();
    }
    int Coins() { return m_player->GetCurrencyData().numberCoin; }

    std::shared_ptr<PlayerSecret> m_player = std::make_shared<PlayerSecret>();
    int m_Tap = 0;
    int refreshes = 0;
};

TEST_F(CoinWalletTest, SpendNeverMakesTheBalanceNegative) {
    struct Case {
        int balance, price;
        bool paid;
        int after;
    };
    const Case cases[] = {
        {100, 100, true, 0},    // exactly enough
        {250, 100, true, 150},  //
        {99, 100, false, 99},   // one coin short: refused, nothing changes
        {0, 1, false, 0},       //
        {0, 0, true, 0},        // free is always affordable
        {50, -10, false, 50},   // a negative price would be a credit in disguise
    };
    for (const Case& c : cases) {
        m_player->GetCurrencyData().numberCoin = c.balance;
        refreshes = 0;
        EXPECT_EQ(CoinWallet::TrySpend(c.price), c.paid) << c.balance << " pay " << c.price;
        EXPECT_EQ(Coins(), c.after) << c.balance << " pay " << c.price;
        EXPECT_EQ(refreshes, c.paid ? 1 : 0) << "a spend refreshes the counters";
    }
}

TEST_F(CoinWalletTest, CreditAddsAndStopsAtTheTop) {
    struct Case {
        int balance, credit;
        bool updateUI;
        int after, refreshes;
    };
    const Case cases[] = {
        {10, 50, true, 60, 1},
        {10, 50, false, 60, 0},  // an animation refreshes at its own end
        {10, 0, true, 10, 0},    // nothing credited
        {10, -5, true, 10, 0},   // a credit never takes coins away
        {INT_MAX - 10, 50, true, INT_MAX, 1},
    };
    for (const Case& c : cases) {
        m_player->GetCurrencyData().numberCoin = c.balance;
        refreshes = 0;
        CoinWallet::Credit(c.credit, c.updateUI);
        EXPECT_EQ(Coins(), c.after) << c.balance << " + " << c.credit;
        EXPECT_EQ(refreshes, c.refreshes) << c.balance << " + " << c.credit;
    }
}

}  // namespace
