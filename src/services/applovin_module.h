#pragma once
// ApplovinModule: IAdsService over the ad mediation SDK, with header-bidding requests
// for the first interstitial and rewarded load and for every banner load. Not ready
// (every call fails or answers false) until the SDK's initialised notice. SDK notices
// reach game code only through the main-thread dispatcher (AdsStateData::SafeInvoke).

#include <functional>
#include <string>

#include "services/i_ads_service.h"
#include "services/service_data.h"

namespace Tavo {

class ApplovinModule : public IAdsService {
public:
    static constexpr const char* APPLOVIN_VERBOSE_LOGGING = "APPLOVIN_VERBOSE_LOGGING";

    // Starts the SDKs; `afterInit` gets true once the mediation SDK is ready.
    void Init(const AdsConfig& ads, const AmazonConfig& amazon, bool consent, bool autoReload,
              std::function<void(bool)> afterInit, PushEventAction pushEvent);

    std::string GetInfo(AdsEnum kind) override;
    bool IsAcceptGDPR() override { return m_IsAcceptConsent; }
    void Load(AdsEnum kind, AdsCallback callback) override;
    void Show(AdsEnum kind, AdsCallback callback) override;
    void SetOnClick(AdsEnum, std::function<void()>) override {}
    bool IsLoaded(AdsEnum kind) override;
    void Hide(AdsEnum kind) override;
    double GetEcpm(AdsEnum) override { return m_Ecpm; }
    float GetBannerHeight() override;
    void ResetLoadCount() { m_LoadFullAdCount = m_LoadRewardCount = 0; }

    std::function<void(AdsEnum, float)> onAdRevenueAction;
    // The banner click handler (the hub pushes "click_banner_ads").
    std::function<void()> onBannerClick;

private:
    void SubscribeCallbacks();
    void LoadBanner(AdsEnum kind, AdsCallback callback);
    // What tells the two full-screen kinds apart when loading.
    struct FullScreenKind {
        AdsStateData& state;
        const std::string& unitId;
        const std::string& bidSlot;
        bool& isFirstLoad;
        bool (*isReady)(const std::string& unit);
        void (*load)(const std::string& unit);
        bool answerWhenReady;  // the interstitial: a ready ad answers DONE at once
    };
    FullScreenKind Kind(AdsEnum fullScreenKind);
    void LoadFullScreen(AdsEnum fullScreenKind, AdsCallback callback);
    void OnRevenue(const std::string& unit, const std::string& network,
                   const std::string& placement, const std::string& format, double revenue);

    AdsPlatformConfig m_Config;
    AdsPlatformConfig m_amazonConfig;
    double m_Ecpm = 0.0;
    bool m_IsAutoReload = true;
    bool m_IsAcceptConsent = false;
    bool m_IsInit = false;
    int m_LoadFullAdCount = 0;
    int m_LoadRewardCount = 0;
    AdsStateData m_FullAdsState;
    AdsStateData m_RewardAdsState;
    PushEventAction pushEventAction;
    bool isFirstLoadInter = true;
    bool isFirstLoadReward = true;
    std::function<void(bool)> m_AfterInit;
};

}  // namespace Tavo
