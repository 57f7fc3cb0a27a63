#include "screens/rewarded_offer.h"

#include "engine/application.h"
#include "engine/time.h"
#include "framework/controllers.h"
#include "services/services_controller.h"

namespace Tavo {

bool RewardedOffer::IsPending() const {
    return m_State->pending &&
           Engine::Time::realtimeSinceStartupAsDouble() - m_State->askedAt < kGuardSeconds;
}

bool RewardedOffer::Request(std::function<void()> onReward) {
    if (IsPending()) return false;
    auto* services = Controllers::Get<ServicesController>();
    if (!services) return false;
    const int token = ++m_State->token;
    m_State->pending = true;
    m_State->askedAt = Engine::Time::realtimeSinceStartupAsDouble();
    const bool adReady = Engine::Application::isEditor() || services->IsRewardLoaded();
    services->ShowRewardAds(
        [state = m_State, token, onReward] {
            // The latest request's answer only; an earlier one was forgotten.
            if (token != state->token) return;
            state->pending = false;
            if (onReward) onReward();
        },
        [state = m_State, token] {
            if (token == state->token) state->pending = false;
        },
        /*resetFullAdsTime=*/true);
    // No ad to show: the hub showed its toast and will call nothing back.
    if (!adReady && token == m_State->token) m_State->pending = false;
    return true;
}

void RewardedOffer::Cancel() {
    m_State->pending = false;
    ++m_State->token;
}

}  // namespace Tavo
