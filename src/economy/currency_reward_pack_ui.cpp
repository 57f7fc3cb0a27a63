/*
 * Runs the free pack as a two-state machine: a tap asks for an ad, the ad's answer grants the
 * coins and starts the wait, and Update ends the wait when under a second is left. The state is
 * not saved; OnEnable works it out again from the claim time in the player record. Time left is
 * the larger of two measures, one taken from Now() and one from real time since an anchor. Both
 * rest on mutable members that the const methods fill in as they are read, so a first call to them
 * changes the object.
 */
#include "economy/currency_reward_pack_ui.h"

#include <algorithm>
#include <string>

#include "economy/coin_wallet.h"
#include "economy/currency_bank.h"
#include "economy/iap_shop_config.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "framework/pool.h"
#include "level_data/game_config.h"
#include "screens/effect_group.h"
#include "services/services_controller.h"
#include "services/tracking_events.h"
#include "util/number_formatter.h"

namespace Tavo {

using Features::Common::CurrencyType;

namespace {
// Falls back to the shipped prices while no GameConfig or shop config is present, so callers can
// use the reference without a null check.
const IapShopConfig& Prices() {
    static const IapShopConfig shipped = IapShopConfig::Defaults();
    const auto* config = Pool::Get<GameConfig>();
    return config && config->iapShopConfig ? *config->iapShopConfig : shipped;
}

double Realtime() {
    return Engine::Time::realtimeSinceStartupAsDouble();
}
}  // namespace

// For example, a server time of 12:00:00 first seen at real time 100 s reads as 12:00:30 at real
// time 130 s.
DateTime CurrencyRewardPackUI::Now() const {
    auto* services = Controllers::Get<ServicesController>();
    if (!services || !services->TimeServer().IsHaveTimeNow())
        return deviceClock ? deviceClock() : DateTime::Now();
    // A held server time does not advance between answers: carry it on with real time.
    const DateTime held = services->TimeServer().GetTimeNowToLocal();
    // A negative real time means no server answer was seen yet. A changed answer restarts the
    // count, otherwise the seconds already added would be counted twice.
    if (m_ServerSeenRealtime < 0.0 || held != m_ServerSeen) {
        m_ServerSeen = held;
        m_ServerSeenRealtime = Realtime();
    }
    return held.Add(TimeSpan::FromSeconds(Realtime() - m_ServerSeenRealtime));
}

TimeSpan CurrencyRewardPackUI::GetRemainingTime() const {
    auto* player = Pool::Get<PlayerSecret>();
    if (!player) return TimeSpan{};
    const DateTime claimed = player->GetIapShopData().lastTimeClaimedRewardPack;
    const DateTime end = claimed.Add(TimeSpan::FromSeconds(Prices().durationForClaimReward));
    const DateTime now = Now();
    // A claim time far enough in the past gives zero here, not a negative span.
    const double byClock = end < now ? 0.0 : (end - now).TotalSeconds();
    // The first look at this claim in this run fixes what real time must wear down.
    if (!m_HaveAnchor || m_AnchorClaim != claimed) {
        m_HaveAnchor = true;
        m_AnchorClaim = claimed;
        m_AnchorRemaining = byClock;
        m_AnchorRealtime = Realtime();
    }
    // With 3600 s left at the anchor, 600 s of real time leave 3000 s. If the clock was moved on
    // two hours meanwhile, byClock is 0 and the 3000 s still win below.
    const double byRealTime = m_AnchorRemaining - (Realtime() - m_AnchorRealtime);
    return TimeSpan::FromSeconds(std::max({byClock, byRealTime, 0.0}));
}

void CurrencyRewardPackUI::Awake() {
    if (btnBuy) {
        // Clearing first keeps a repeated Awake from wiring the handler twice, which would send
        // two requests per tap.
        btnBuy->RemoveAllListeners();
        btnBuy->AddListener([this] { OnClickBuy(); });
    }
}

void CurrencyRewardPackUI::OnEnable() {
    if (txtResult) txtResult->SetText("x" + std::to_string(Prices().numberCoinClaimReward));
    const State target =
        GetRemainingTime().TotalSeconds() > 1.0 ? State::Waiting : State::Claimable;
    // Always carried out, whatever the state was before.
    m_CurrentState = target == State::Waiting ? State::Claimable : State::Waiting;
    // ChangeState ignores a change to the current state, so the opposite state set above is what
    // makes it refresh the groups and the button.
    ChangeState(target);
}

void CurrencyRewardPackUI::ChangeState(State state) {
    if (state == m_CurrentState) return;
    m_CurrentState = state;
    if (groupClaimable) groupClaimable->SetActive(state == State::Claimable);
    if (groupWaiting) groupWaiting->SetActive(state == State::Waiting);
    if (state == State::Waiting) {
        ShowCountdown();
        if (btnBuy) btnBuy->SetInteractable(false);
    } else if (btnBuy) {
        btnBuy->SetInteractable(true);
    }
}

void CurrencyRewardPackUI::ShowCountdown() {
    if (txtCoolDown)
        txtCoolDown->SetText(NumberFormatter::ConvertTimeToHoursMinuteSeconds(GetRemainingTime()));
}

void CurrencyRewardPackUI::Update() {
    if (m_CurrentState != State::Waiting) return;
    if (GetRemainingTime().TotalSeconds() < 1.0)
        ChangeState(State::Claimable);
    else
        ShowCountdown();
}

void CurrencyRewardPackUI::OnClickBuy() {
    if (m_CurrentState != State::Claimable) return;
    const int id = GetInstanceID();
    // The callback holds the instance id, not this, because the ad may answer after the pack is
    // destroyed. If the lookup finds no pack, nothing is run.
    m_Offer.Request([id] {
        if (auto* pack = dynamic_cast<CurrencyRewardPackUI*>(Engine::Object::FindByInstanceID(id)))
            pack->OnRewarded();
    });
}

void CurrencyRewardPackUI::OnRewarded() {
    auto* player = Pool::Get<PlayerSecret>();
    if (!player || m_CurrentState != State::Claimable) return;
    // Leaving Claimable before anything is granted makes a second answer fail the check above, so
    // one claim pays once.
    ChangeState(State::Waiting);
    if (btnBuy) btnBuy->SetInteractable(false);
    player->GetIapShopData().lastTimeClaimedRewardPack = Now();
    const int amount = Prices().numberCoinClaimReward;
    auto* services = Controllers::Get<ServicesController>();
    // Reported before the credit, so the balance in the event is the one without the reward.
    if (services)
        services->PushEvent(
            TrackingEvent::ClickBtnGoldInCome("ads_iap_shop", CoinWallet::Balance()));
    // The counter keeps the old number and counts up as the coins arrive.
    CoinWallet::Credit(amount, /*updateUI=*/false);
    // The pack's coin picture on the canvas (where the flying coins start).
    const Engine::Vector3 from = UIWorldPosition(imgIcon);
    // Only the display depends on this branch; the coins are credited already.
    if (currencyTaker)
        currencyTaker->ClaimCurrency(CurrencyType::Coin, amount, from, nullptr);
    else
        CurrencyBank::OnUpdateNumber();  // no counter to fly to: refresh them at once
    // Raised after both the claim time and the credit, so a save cannot hold one without the
    // other.
    EventController::RaiseEvent(EventList::SAVE_DATA);
    if (services) services->PushEvent(TrackingEvent::SRAPosition("bonus_gold"));
    // The countdown starts from the claim just made.
    m_HaveAnchor = false;
    // ChangeState drew the countdown from the old claim time; this draws it again from the new
    // one.
    ShowCountdown();
}

}  // namespace Tavo
