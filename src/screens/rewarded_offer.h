#pragma once
// RewardedOffer: one "watch an ad for a reward" button of a screen. A tap asks the
// services hub for a rewarded ad; the reward runs only when the ad was watched to
// its end, and at most once per request. A second tap while the request is fresh
// (before the ad has taken the screen) is ignored, so a double tap asks once. An ad
// closed before its reward is answered by no callback at all, so the request stops
// counting as out after a moment by itself: the screen must still refuse to pay
// twice on its own (its reward is once per show). When no ad is ready the hub shows
// its toast and the offer stays open. The answer may come after the owner is gone:
// the reward action must then find its owner by id (and do nothing without it).

#include <functional>
#include <memory>

namespace Tavo {

class RewardedOffer {
public:
    // Asks for the ad; false (and nothing happens) while an earlier request is out.
    bool Request(std::function<void()> onReward);
    // Whether a request was made less than kGuardSeconds ago and is unanswered.
    bool IsPending() const;
    // Real seconds a request blocks further ones (the ad is on screen by then).
    static constexpr double kGuardSeconds = 1.0;
    // Forgets an outstanding request: its answer, if it still comes, pays nothing.
    void Cancel();

private:
    struct State {
        bool pending = false;
        int token = 0;
        double askedAt = 0.0;  // real time of the request
    };
    std::shared_ptr<State> m_State = std::make_shared<State>();
};

}  // namespace Tavo
