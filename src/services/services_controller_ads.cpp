// ServicesController: the ad entry points, interstitial pacing and the rewarded flow.
#include "engine/application.h"
#include "engine/log.h"
#include "engine/time.h"
#include "framework/controllers.h"
#include "framework/event_controller.h"
#include "framework/event_list.h"
#include "services/ads_controller.h"
#include "services/ads_module_factory.h"
#include "services/services_controller.h"

namespace Tavo {
namespace {
// Callers may pass empty actions; calling an empty std::function would throw.
void Run(const std::function<void()>& action) {
    if (action) action();
}
float Now() {
    return Engine::Time::realtimeSinceStartup();
}
}  // namespace

// Neither flag is read. The real module replaces the mock made at binding, and only a successful
// start raises INIT_AD_DONE, the event that begins ad loading.
void ServicesController::InitAdsAfterGDPR(bool, bool) {
    if (Engine::Application::isEditor()) {
        m_Ads = std::make_unique<AdsMock>(config->IsEditorAdsLoaded);
        EventController::RaiseEvent(EventList::Service::INIT_AD_DONE);
        return;
    }
    m_Ads = CreateAdsModule(
        *config,
        [this](bool ok) {
            if (ok) RaiseInitEvent(EventList::Service::INIT_AD_DONE);
        },
        [this](const std::string& name, float value, AnalyticParams* params) {
            PushEvent(name, value, params);
        },
        [this](AdsEnum kind, float revenue) { m_ServiceData->OnAdRevenue(kind, revenue); });
    Engine::Debug::Log("Ads:" + m_Ads->GetInfo(static_cast<AdsEnum>(-1)));
    // The click handler belongs to this module instance, so it has to be set again whenever a new
    // one is created.
    m_Ads->SetOnClick(AdsEnum::BANNER_BOTTOM,
                      [this] { PushEvent("click_banner_ads", 1.0f, nullptr); });
    RequestUserIdfa();
}

// Asks for ads every three seconds of real time. m_Ads and isNoAds are read anew on each pass, so
// a replaced module or a change to no-ads takes effect on the next one. Rewarded ads are still
// loaded under no-ads.
Engine::Routine ServicesController::IELoadAds() {
    for (;;) {
        EnsureBindings();
        m_Ads->Load(AdsEnum::REWARD, nullptr);
        if (!m_ServiceData->isNoAds) m_Ads->Load(AdsEnum::INTERSTITIAL, nullptr);
        co_await Engine::WaitForSecondsRealtime(3.0f);
    }
}

// With ads off, only onClose runs. Otherwise the result runs onShown or onNotShown and then
// onClose, so the screen moves on even when no ad could be shown.
void ServicesController::ShowFullAds(Action onClose, Action onShown, Action onNotShown,
                                     const std::string& position) {
    if (config->IsNoAds || m_ServiceData->isNoAds) {
        Engine::Debug::Log("show full ads");
        Run(onClose);
        return;
    }
    if (m_IsShowingFullAds) {
        // A second request while one shows (a button tapped again behind the ad)
        // would run the screen's action twice; the first request's close carries on.
        Engine::Debug::LogWarning("An interstitial is already showing; request ignored");
        return;
    }
    // Set before Show, because a module may answer inside the call. Set afterwards, it would stay
    // true and block every later interstitial.
    m_IsShowingFullAds = true;
    Ads().Show(AdsEnum::INTERSTITIAL, [this, onClose, onShown, onNotShown,
                                       position](const AdsEventArgs& result) {
        // Cleared before the actions run, so that one of them may request another interstitial.
        m_IsShowingFullAds = false;
        if (result.isSuccess) {
            PushEvent("show_full_ad", position, 1.0f, nullptr);
            if (m_AdjustAnalytic) m_AdjustAnalytic->PushEventFullAd();
            // Only a successful show restarts the pacing; after a failure the next attempt need
            // not wait.
            lastFullAdsTime = Now();
            int count = GetEventCount("show_full_ad");
            // Counts 1 to 99 raise the event with the count as its value; from 100 on it is no
            // longer raised.
            if (count >= 1 && count <= 99)
                EventController::RaiseEvent(EventList::Service::PUSH_SHOW_INTER,
                                            EventParam(std::any{}, static_cast<long long>(count)));
            Run(onShown);
        } else {
            Run(onNotShown);
        }
        Run(onClose);
    });
}

void ServicesController::ShowFullAds(const std::string& position, Action onClose) {
    ShowFullAds(std::move(onClose), nullptr, nullptr, position);
}

bool ServicesController::IsCanShowFullAds() {
    return Ads().IsLoaded(AdsEnum::INTERSTITIAL);
}

bool ServicesController::IsCanShowFullAdsWithTime(float seconds) {
    // A negative time means no interstitial has been shown yet, so there is no wait. With the last
    // one at 100 s and a gap of 30 s, 129 s is refused and 130 s goes on to the loaded check.
    if (lastFullAdsTime < 0.0f || Now() - lastFullAdsTime >= seconds) return IsCanShowFullAds();
    return false;
}

// True means the request went to ShowFullAds, not that an ad appeared. When pacing or no-ads
// refuses it, onClose runs at once and the result is false.
bool ServicesController::ShowFullAdsWithTime(float seconds, Action onClose, Action onShown,
                                             const std::string& position) {
    EnsureBindings();
    bool allowed = !config->IsNoAds && !m_ServiceData->isNoAds;
    if (m_IsShowingFullAds) return false;  // the showing one's close carries on
    if (allowed && (lastFullAdsTime < 0.0f || Now() - lastFullAdsTime >= seconds)) {
        ShowFullAds(std::move(onClose), std::move(onShown), nullptr, position);
        return true;
    }
    Run(onClose);
    return false;
}

bool ServicesController::ShowFullAdsWithTime(float seconds, const std::string& position,
                                             Action onClose) {
    return ShowFullAdsWithTime(seconds, std::move(onClose), nullptr, position);
}

bool ServicesController::ShowFullAdsWithTimeAndCondition(bool condition, float seconds,
                                                         Action onClose, Action onShown,
                                                         const std::string& position) {
    // An unmet condition counts as nothing to show: onClose runs at once and the pacing is
    // untouched.
    if (!condition) {
        Run(onClose);
        return false;
    }
    return ShowFullAdsWithTime(seconds, std::move(onClose), std::move(onShown), position);
}

void ServicesController::ResetTimeShowFullAds() {
    // Counts as an interstitial shown now, so the paced calls wait their full gap again.
    lastFullAdsTime = Now();
}

bool ServicesController::IsRewardLoaded() {
    if (Engine::Application::isEditor()) return m_IsRewardLoaded;
    return Ads().IsLoaded(AdsEnum::REWARD);
}

void ServicesController::ShowRewardAds(Action onClose, Action onSkip, bool resetFullAdsTime) {
    EnsureBindings();
    // The reward is granted at once through onClose. The flag tested is isNoAdsReward, so a player
    // with only isNoAds set still watches rewarded ads.
    if (Engine::Application::isEditor() || config->IsNoAds || m_ServiceData->isNoAdsReward) {
        Run(onClose);
        return;
    }
    if (!IsRewardLoaded()) {
        if (showRewardNotReadyToast)
            showRewardNotReadyToast();
        else
            Engine::Debug::LogWarning("Rewarded ad not ready");
        // Neither onClose nor onSkip runs on this path; the player only gets the notice.
        return;
    }
    Engine::Debug::Log("Show reward ads");
    if (m_Ads->IsLoaded(AdsEnum::REWARD)) {
        m_Ads->Show(AdsEnum::REWARD,
                    [this, onClose, onSkip, resetFullAdsTime](const AdsEventArgs& result) {
                        if (!result.isSuccess) {
                            Run(onSkip);
                            return;
                        }
                        // Lets the caller hold back the next paced interstitial after a rewarded
                        // ad.
                        if (resetFullAdsTime) lastFullAdsTime = Now();
                        if (m_AdjustAnalytic) m_AdjustAnalytic->PushEventRewardAd();
                        PushEvent("show_reward_ad", 1.0f, nullptr);
                        int count = GetEventCount("show_reward_ad");
                        // Sends "reward_5", "reward_10" and so on up to "reward_95"; a count of 7
                        // or 100 sends nothing.
                        if (count >= 1 && count <= 99 && count % 5 == 0)
                            PushEvent("reward_" + std::to_string(count), 1.0f, nullptr);
                        // A skipped ad has been counted and reported by now, but it takes the
                        // onSkip path and so earns no reward.
                        Run(result.isSkip ? onSkip : onClose);
                    });
        return;
    }
    if (m_ServiceData->isInterFallbackForReward)
        ShowFullAds(nullptr, onClose, onSkip, "");
    else
        Run(onSkip);
}

void ServicesController::SetActiveBanner(AdsEnum kind, bool active) {
    EnsureBindings();
    // Only showing is refused under no-ads. Hiding still goes through, which lets ActiveNoAds
    // remove a visible banner.
    if (active && (m_ServiceData->isNoAds || config->IsNoAds)) return;
    if (active)
        m_Ads->Show(kind, nullptr);
    else
        m_Ads->Hide(kind);
}

bool ServicesController::IsConfigNoAds() {
    EnsureBindings();
    Engine::Debug::Log("config:" + config->name);
    return config->IsNoAds;
}

void ServicesController::ActiveNoAds(bool active) {
    EnsureBindings();
    // Set before SetActiveBanner, which reads it: when ads are switched back on, a flag still true
    // would refuse the banner. Saving right away keeps the choice if the app ends soon after.
    m_ServiceData->isNoAds = active;
    SaveData();
    SetActiveBanner(AdsEnum::BANNER_BOTTOM, !active);
    // The screens take back (or give up) the banner's strip at once.
    if (auto* ads = Controllers::Get<AdsController>()) ads->UpdateBannerPanels();
}

}  // namespace Tavo
