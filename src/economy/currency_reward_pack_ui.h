#pragma once
// CurrencyRewardPackUI: the free coin pack on the shop page. A rewarded ad grants
// the configured coins (they fly into the shop's coin counter and are saved at
// once), then the pack waits out its cool-down, shown as a countdown.
//
// The claim time is kept in the player record (IapShopData), so the wait survives a
// restart. "Now" is the services hub's time module: the server's time once one was
// heard (advanced by the real time since), the device clock otherwise. Within a run
// the wait also never runs faster than real time, so moving the device clock
// forward while the game runs ends no wait early; moving it back only lengthens it.

#include <functional>

#include "engine/component.h"
#include "screens/rewarded_offer.h"
#include "util/date_time.h"
#include "util/time_span.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Tavo {

class CurrencyTaker;

class CurrencyRewardPackUI : public Engine::Behaviour {
public:
    enum class State { Claimable = 0, Waiting = 1 };

    Engine::GameObject* imgIcon = nullptr;  // where the coins start flying
    Engine::UI::Button* btnBuy = nullptr;
    CurrencyTaker* currencyTaker = nullptr;
    Engine::UI::Text* txtCoolDown = nullptr;
    Engine::GameObject* groupWaiting = nullptr;
    Engine::GameObject* groupClaimable = nullptr;
    Engine::UI::Text* txtResult = nullptr;
    State m_CurrentState = State::Claimable;
    // The device clock (local time); tests move it to see the wait hold.
    std::function<DateTime()> deviceClock = [] { return DateTime::Now(); };

    // Time left of the cool-down (zero when claimable).
    TimeSpan GetRemainingTime() const;
    void ChangeState(State state);
    // The claim button: asks for the rewarded ad (a double tap asks once).
    void OnClickBuy();
    // What the earned reward does: state, claim time, coins, flight, save, reports.
    void OnRewarded();
    // The time the cool-down is measured with (see the file comment).
    DateTime Now() const;

    // Contract: wires the claim button.
    void Awake() override;
    // Contract: the amount caption and the state for the time left.
    void OnEnable() override;
    // Contract: every frame while waiting; the countdown, or claimable at the end.
    void Update() override;

private:
    void ShowCountdown();
    RewardedOffer m_Offer;
    // The run's own clock for the current claim: time left when first measured
    // and the real time then.
    mutable bool m_HaveAnchor = false;
    mutable DateTime m_AnchorClaim;
    mutable double m_AnchorRemaining = 0.0;
    mutable double m_AnchorRealtime = 0.0;
    // The last server time seen and the real time it was first seen at.
    mutable DateTime m_ServerSeen;
    mutable double m_ServerSeenRealtime = -1.0;
};

}  // namespace Tavo
