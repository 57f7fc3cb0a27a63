// The result screens' effects on the real game scene: the flying coins (credit and
// save before any coin moves, counters refreshed when they land), the coin-only
// variant, the count-up balance text, and the confetti of a win; with images of
// the coin flight and the confetti at several frames.
#include <gtest/gtest.h>

#include <string>

#include "economy/currency_bank.h"
#include "engine/game_object.h"
#include "engine/particles.h"
#include "engine/runtime.h"
#include "engine/ui/text.h"
#include "flow/player_secret.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/event_tap.h"
#include "framework/observer.h"
#include "framework/pool.h"
#include "screens/confetti_group.h"
#include "screens/effect_group.h"
#include "screens/gold_text_count_animation.h"
#include "screens/screen_level_win.h"
#include "screens/ui_group.h"
#include "screens/ui_prefabs.h"
#include "support/game_scene_test.h"

using namespace Tavo;
namespace G = EventList::GamePlay;

namespace {
// Each test starts an effect, steps whole frames and compares what has happened with what the
// player sees so far. The event tap counts saves and counter refreshes from all sources, so a test
// that reads them zeroes them just before the action it measures.
class EffectsTest : public TestSupport::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        effects = Pool::Get<EffectGroup>();
        m_Tap = EventTap::Add([this](const TappedEvent& e) {
            if (e.name == EventList::SAVE_DATA) ++saves;
            if (e.name == G::UPDATE_CURRENCY) ++refreshes;
        });
    }
    void TearDown() override {
        // The tap's lambda holds this fixture, so it goes first and events raised while the scene
        // is torn down no longer reach it.
        EventTap::Remove(m_Tap);
        GameSceneTest::TearDown();
    }
    // The nearest whole number of frames (the fixture's own Seconds runs one more).
    void Seconds(float s) { Engine::Runtime::RunFrames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Counts icons of all effect types together. A landed icon stays in its list but is switched
    // off, so the active state tells flying from landed, not the list size.
    int FlyingIcons() const {
        int n = 0;
        for (const auto& [type, icons] : effects->m_ListEffect)
            for (const Engine::GameObject* icon : icons)
                if (icon->activeInHierarchy()) ++n;
        return n;
    }
    EffectGroup* effects = nullptr;
    int m_Tap = 0;
    int saves = 0;
    int refreshes = 0;
};

TEST_F(EffectsTest, GoldIsCreditedAndSavedBeforeAnyCoinMovesAndCountersRefreshOnLanding) {
    ASSERT_NE(effects, nullptr);
    Coins() = 10;
    // Drops what boot and the balance change above may have counted.
    saves = refreshes = 0;
    int finished = 0;
    effects->ShowEffect(EffectType::Gold, 100, {0, -200, 0}, {0, 400, 0}, [&] { ++finished; });
    EXPECT_EQ(Coins(), 110) << "in the balance before the flight";
    EXPECT_GE(saves, 1) << "and saved";
    EXPECT_EQ(refreshes, 0) << "the counters keep the old number meanwhile";
    // Ten icons stand for the 100 coins; the icon count is not the amount.
    EXPECT_EQ(FlyingIcons(), 10);
    // Burst (0.15 s), then the first lands at 0.02 + 0.5 s into the flight.
    Seconds(0.6f);
    // The first landing is due at 0.15 + 0.02 + 0.5 = 0.67 s: 0.6 s is just before it and the next
    // 0.1 s just after. The callback belongs to the first landing, not the last.
    EXPECT_EQ(finished, 0);
    Seconds(0.1f);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(refreshes, 1);
    Seconds(0.3f);
    EXPECT_EQ(FlyingIcons(), 0) << "every coin is off once landed";
    // Landing only refreshes the counters; a second credit here would give 210.
    EXPECT_EQ(Coins(), 110);
}

TEST_F(EffectsTest, ARestartedEffectStopsTheRunningOneAndNothingFinishesTwice) {
    int finished = 0;
    effects->ShowEffectOnly(EffectType::Gold, {0, 0, 0}, {0, 300, 0}, [&] { ++finished; });
    // The restart has to come before the first landing at 0.67 s, or the first run would already
    // have finished.
    Seconds(0.3f);
    effects->ShowEffectOnly(EffectType::Gold, {0, 0, 0}, {0, 300, 0}, [&] { ++finished; });
    // Long enough for both runs to land, so a first run left alive would make the count 2.
    Seconds(1.5f);
    EXPECT_EQ(finished, 1);
    // The instance id in the name keeps two groups from stopping each other's tweens.
    EXPECT_EQ(effects->TweenId(EffectType::Gold),
              "EffectGold" + std::to_string(effects->GetInstanceID()));
}

TEST_F(EffectsTest, CoinOnlyVariantCreditsOnArrivalAndSavesAtTheEnd) {
    Engine::GameObject* host =
        Engine::GameObject::Create("CoinEffect", Pool::Get<UIGroup>()->transform());
    auto* coins = host->AddComponent<EffectCoinGroup>();
    coins->coinPrefab = UIPrefabs::Coin();
    // -1 means not called yet, which a call with 0 would not look like.
    int added = -1;
    coins->actionAddGold = [&](int n) { added = n; };
    saves = 0;
    coins->ShowEffect(25, 6);
    EXPECT_EQ(added, -1) << "nothing before the coins arrive";
    EXPECT_EQ(saves, 0);
    Seconds(0.7f);
    // The callback overwrites the value, so 25 shows the amount comes in one call and not in
    // shares per coin.
    EXPECT_EQ(added, 25);
    EXPECT_EQ(saves, 0) << "the last coin is still on its way";
    Seconds(0.3f);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(coins->TweenId(), "EffectCoin" + std::to_string(coins->GetInstanceID()));
}

TEST_F(EffectsTest, BalanceTextCountsOnTheWayToTheBalance) {
    ScreenLevelWin* win = Pool::Get<UIGroup>()->GetScreenLevelWin();
    Coins() = 40;
    EventController::RaiseEvent(G::LEVEL_WIN);
    Seconds(2.2f);
    ASSERT_TRUE(win->IsShow);
    EXPECT_EQ(win->txtCurrentGold->text(), "40") << "shown at once when it appears";
    Coins() = 140;
    Observer::Notify(G::GOLD_CHANGE);
    Seconds(0.5f);
    // stoi throws when the text does not start with a number, which fails the test too.
    const int mid = std::stoi(win->txtCurrentGold->text());
    EXPECT_GT(mid, 40);
    EXPECT_LT(mid, 140) << "counting, not jumping (1 s)";
    // 0.5 + 0.6 = 1.1 s, just past the one-second count.
    Seconds(0.6f);
    EXPECT_EQ(win->txtCurrentGold->text(), "140");
}

TEST_F(EffectsTest, AWinThrowsConfettiInSeparateBursts) {
    auto* confetti = Pool::Get<ConfettiGroup>();
    ASSERT_NE(confetti, nullptr);
    EventController::RaiseEvent(G::LEVEL_WIN);
    Seconds(0.05f);
    const int first = confetti->mainVfx->particleCount();
    // Needed for the doubling check below, which a first count of 0 would pass without any
    // confetti.
    EXPECT_GT(first, 0);
    Seconds(0.6f);
    // Live particles only grow in number if new bursts are thrown; a single burst could not
    // double.
    EXPECT_GE(confetti->mainVfx->particleCount(), first * 2) << "more bursts followed";
    Seconds(3.0f);
    EXPECT_EQ(confetti->mainVfx->particleCount(), 0) << "and it all fell away";
}

// The win screen's Next: coins burst from the reward and fly into the balance, with
// confetti from the win still falling; images at several frames.
TEST_F(EffectsTest, CoinFlightAndConfettiDraw) {
    if (!m_canShoot) GTEST_SKIP() << "no drawing in this build";
    ScreenLevelWin* win = Pool::Get<UIGroup>()->GetScreenLevelWin();
    Coins() = 120;
    EventController::RaiseEvent(G::LEVEL_WIN);
    Seconds(0.3f);
    ASSERT_TRUE(Shot("confetti_0_3s"));
    Seconds(0.5f);
    ASSERT_TRUE(Shot("confetti_0_8s"));
    Seconds(1.4f);
    ASSERT_TRUE(win->IsShow);
    win->btnNext->Click();
    int at = 0;
    for (int frames : {6, 18, 30, 48}) {
        // The list holds frames since the click, so each step runs the difference: 6, 12, 12 and
        // 18 frames.
        Engine::Runtime::RunFrames(frames - at);
        at = frames;
        ASSERT_TRUE(Shot("coins_f" + std::to_string(frames)));
    }
    EXPECT_NE(win->txtCurrentGold->text(), "120") << "counting up as the coins land";
}
}  // namespace
