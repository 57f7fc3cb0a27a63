/*
 * Keeps a number on screen in step with the player's coin balance. Enabling sets it directly,
 * while two notices, one from Observer and one from EventDispatcher, lead into CountToBalance with
 * their own durations. Both are registered in Start and removed in OnDestroy.
 */
#include "screens/gold_text_count_animation.h"

#include "engine/game_object.h"
#include "flow/player_secret.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/observer.h"
#include "framework/pool.h"

namespace Tavo {

using Features::Common::CurrencyType;
using Features::Common::EventCallback;
using Features::Common::EventDispatcher;

namespace {
// Without a player record the balance counts as 0.
int Balance() {
    PlayerSecret* p = Pool::Get<PlayerSecret>();
    return p ? p->GetCurrencyData().GetRemainingCurrency(CurrencyType::Coin) : 0;
}
}  // namespace

void GoldTextCountAnimation::OnEnable() {
    SetTargetValue(Balance(), /*force=*/true, 0.0f);
}

void GoldTextCountAnimation::Start() {
    Observer::AddObserver(EventList::GamePlay::GOLD_CHANGE,
                          CallbackObserverVoid{this, &GoldTextCountAnimation::OnGoldChange});
    EventDispatcher::RegisterListener(
        EventList::GamePlay::UPDATE_CURRENCY,
        EventCallback{this, &GoldTextCountAnimation::OnUpdateCurrency});
    m_Subscribed = true;
}

void GoldTextCountAnimation::OnDestroy() {
    UITextCountAnimation::OnDestroy();
    // The object can be destroyed before Start has run, and then there is nothing to remove.
    if (!m_Subscribed) return;
    Observer::RemoveObserver(EventList::GamePlay::GOLD_CHANGE,
                             CallbackObserverVoid{this, &GoldTextCountAnimation::OnGoldChange});
    EventDispatcher::UnregisterListener(
        EventList::GamePlay::UPDATE_CURRENCY,
        EventCallback{this, &GoldTextCountAnimation::OnUpdateCurrency});
}

void GoldTextCountAnimation::OnGoldChange() {
    CountToBalance(kCountSeconds);
}

void GoldTextCountAnimation::OnUpdateCurrency(const std::any&) {
    CountToBalance(kRefreshSeconds);
}

void GoldTextCountAnimation::CountToBalance(float seconds) {
    // Changes are skipped while hidden, because OnEnable reads the balance afresh.
    if (!gameObject()->activeInHierarchy()) return;
    const int balance = Balance();
    // Both must match: if a count from 100 to 150 has just begun and the balance falls back to
    // 100, the current value fits but the target doesn't.
    if (balance == currentValue() && balance == targetValue()) return;
    SetTargetValue(balance, /*force=*/false, seconds);
}

}  // namespace Tavo
