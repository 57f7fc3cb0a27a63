// The coin counters' collect animation on the real game scene: how many coins fly
// for an amount, how long it says it takes, the shown number counting up as coins
// arrive (not from "0"), the true balance at the last one, and the callback after.
#include <gtest/gtest.h>

#include <string>

#include "app/game_scene.h"
#include "economy/coin_wallet.h"
#include "economy/currency_bank.h"
#include "economy/popup_buy_helper_in_game.h"
#include "engine/application.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/object_pool.h"
#include "engine/runtime.h"
#include "engine/ui/text.h"
#include "flow/player_secret.h"
#include "framework/pool.h"
#include "screens/effect_group.h"
#include "screens/group_popup.h"
#include "screens/ui_group.h"
#include "screens/ui_prefabs.h"
#include "support/temp_dir.h"

using namespace Tavo;

namespace {
class CollectAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Debug::SetStderrEnabled(false);
        Engine::Application::SetPersistentDataPath(m_dir.str());
        Engine::Runtime::Reset();
        Engine::Runtime::Configure({true, 1.0 / 60.0});
        App::LoadGameScene({nullptr, /*boardLooks=*/true});
        Engine::Runtime::RunFrames(2);
        auto* popup = dynamic_cast<PopupBuyHelperInGame*>(
            Pool::Get<UIGroup>()->groupPopup->popupBuyHelperInGame);
        popup->Show();
        Engine::Runtime::RunFrames(30);
        bank = popup->coinBank;
    }
    void TearDown() override {
        Engine::Runtime::Reset();
        Engine::Application::SetPersistentDataPath("");
        Engine::Debug::SetStderrEnabled(true);
    }
    int Flying() const {
        int n = 0;
        for (auto& child : bank->gameObject()->children())
            if (child->activeSelf() && child->name() == UIPrefabs::Coin().name) ++n;
        return n;
    }
    int Shown() const { return std::stoi(bank->txtNumber->text()); }
    void Seconds(float s) { Engine::Runtime::RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }

    TestSupport::TempDir m_dir;
    CurrencyBank* bank = nullptr;
};

TEST_F(CollectAnimationTest, CoinsFlyCountUpAndTheLastShowsTheBalance) {
    struct Case {
        int before, number;
        int flying;
        float length;
    };
    const Case cases[] = {
        {100, 25, 20, 0.03f * 20 + 1.1f},  // at most 20 fly, each adds 25 / 20 = 1
        {100, 7, 7, 0.03f * 7 + 1.1f},
        {100, 0, 0, 1.1f},               // nothing flies; it still refreshes and calls back
        {0, 30, 20, 0.03f * 20 + 1.1f},  // from "0" nothing counts up until the last
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        Pool::Get<PlayerSecret>()->GetCurrencyData().numberCoin = c.before;
        bank->UpdateNumber();
        CoinWallet::Credit(c.number, /*updateUI=*/false);
        int called = 0;
        const float length = bank->CreateCollectAnimation(
            UIWorldPosition(bank->gameObject()) + Engine::Vector3{0, -400, 0}, c.number,
            [&] { ++called; });
        EXPECT_NEAR(length, c.length, 1e-4f);
        EXPECT_EQ(Flying(), c.flying);
        EXPECT_EQ(Shown(), c.before) << "the counter waits for the coins";
        Seconds(1.0f + 0.03f * 10);  // the first half have landed
        if (c.flying > 10 && c.before > 0) {
            EXPECT_GT(Shown(), c.before);
            EXPECT_LT(Shown(), c.before + c.number);
        } else if (c.before == 0) {
            EXPECT_EQ(Shown(), 0);
        }
        Seconds(1.0f);
        EXPECT_EQ(Shown(), c.before + c.number);
        EXPECT_EQ(called, 1);
        EXPECT_EQ(Flying(), 0) << "every coin went back to the pool";
    }
}
}  // namespace
