#include "screens/rewarded_offer.h"

#include "engine/application.h"
#include "framework/controllers.h"
#include "services/services_controller.h"

namespace Tavo {

bool RewardedOffer::Request(std::function<void()> onReward) {
    if (m_State->pending) return false;
    auto* services = Controllers::Get<ServicesController>();
    if (!services) return false;
    const int token = ++m_State->token;
    m_State->pending = true;
    const bool adReady = Engine::Application::isEditor() || services->IsRewardLoaded();
    services->ShowRewardAds(
        [state = m_State, token, onReward] {
            if (!state->pending || token != state->token) return;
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
