#pragma once
// RewardedOffer: one "watch an ad for a reward" button of a screen. A tap asks the
// services hub for a rewarded ad; the reward runs only when the ad was watched to
// its end, and at most once per request. Taps while a request is out are ignored,
// so a double tap never asks twice or pays twice. When no ad is ready the hub shows
// its toast and the offer stays open. The answer may come after the owner is gone:
// the reward action must then find its owner by id (and do nothing without it).

#include <functional>
#include <memory>

namespace Tavo {

class RewardedOffer {
public:
    // Asks for the ad; false (and nothing happens) while an earlier request is out.
    bool Request(std::function<void()> onReward);
    bool IsPending() const { return m_State->pending; }
    // Forgets an outstanding request: its answer, if it still comes, pays nothing.
    void Cancel();

private:
    struct State {
        bool pending = false;
        int token = 0;
    };
    std::shared_ptr<State> m_State = std::make_shared<State>();
};

}  // namespace Tavo
