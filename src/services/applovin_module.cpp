/*
 * Loads and shows interstitial, rewarded and banner ads through the mediation SDK and reports the
 * revenue they earn. Init picks the platform's ids and starts the SDKs; the initialised notice
 * then opens the m_IsInit guard and subscribes the handlers. Full-screen kinds keep their flags
 * and waiting callbacks in one AdsStateData per kind: Load and Show store a callback there, and a
 * later SDK notice takes it out with std::exchange, so it is answered at most once. Failed loads
 * and closed ads feed back into LoadFullScreen with no callback.
 */
#include "services/applovin_module.h"

#include "engine/application.h"
#include "engine/log.h"
#include "engine/preferences.h"
#include "sdk/ad_mediation_sdk.h"
#include "sdk/attribution_sdk.h"
#include "sdk/header_bidding_sdk.h"

namespace Tavo {
namespace {
std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}
// A blank id such as "  " becomes empty here, so the empty() checks further down treat it as not
// configured.
AdsPlatformConfig Trimmed(const AdsPlatformConfig& c) {
    return {Trim(c.appID), Trim(c.interstitialID), Trim(c.bannerID), Trim(c.rewardID)};
}
// Narrows to float first, so the log shows the value at float precision rather than with the
// digits of a double.
std::string FloatText(double v) {
    return Engine::Json::FloatToTree(static_cast<float>(v)).dump();
}
}  // namespace

// Keeps the ids of the running platform, sets up header bidding if it has an app id, then starts
// the mediation SDK. Returning from here does not mean ready: that comes with the initialised
// notice.
void ApplovinModule::Init(const AdsConfig& ads, const AmazonConfig& amazon, bool consent,
                          bool autoReload, std::function<void(bool)> afterInit,
                          PushEventAction pushEvent) {
    bool android = Engine::Application::platform() == "Android";
    m_Config = Trimmed(android ? ads.android : ads.ios);
    Engine::Debug::LogWarning("Applovin App ID:" + m_Config.appID);
    Engine::Debug::LogWarning("Applovin Banner ID:" + m_Config.bannerID);
    Engine::Debug::LogWarning("Applovin Inter ID:" + m_Config.interstitialID);
    Engine::Debug::LogWarning("Applovin Reward ID:" + m_Config.rewardID);
    pushEventAction = std::move(pushEvent);
    m_amazonConfig = Trimmed(android ? amazon.android : amazon.ios);
    Engine::Debug::LogWarning("Amazon AppID:" + m_amazonConfig.appID);
    Engine::Debug::LogWarning("Amazon Banner ID:" + m_amazonConfig.bannerID);
    Engine::Debug::LogWarning("Amazon Inter ID:" + m_amazonConfig.interstitialID);
    Engine::Debug::LogWarning("Amazon Reward ID:" + m_amazonConfig.rewardID);
    if (!m_amazonConfig.appID.empty()) {
        Sdk::HeaderBiddingSdk::Initialize(m_amazonConfig.appID);
        Sdk::HeaderBiddingSdk::SetTesting(false);
        Sdk::HeaderBiddingSdk::SetLogging(false);
        Sdk::HeaderBiddingSdk::SetUseGeoLocation(false);
        Sdk::HeaderBiddingSdk::SetMraidPolicyCustom();
        Sdk::HeaderBiddingSdk::SetAdNetwork("AppLovin MAX");
        Sdk::HeaderBiddingSdk::SetMraidVersions("1.0,2.0,3.0");
    }
    m_IsAutoReload = autoReload;
    m_IsAcceptConsent = consent;
    m_AfterInit = std::move(afterInit);
    // On this path afterInit is not called either, so a caller must not make start-up depend on it
    // when the key is blank.
    if (m_Config.appID.empty()) return;  // never ready: no ads
    // The key has to be in place before Initialize, which uses it to identify the app.
    Sdk::AdMediationSdk::SetSdkKey(m_Config.appID);
    Sdk::AdMediationSdk::SetVerboseLogging(
        Engine::PlayerPrefs::GetInt(APPLOVIN_VERBOSE_LOGGING, 0) != 0);
    Sdk::AdMediationSdk::Initialize([this] {
        // The guard opens and the handlers are subscribed before m_AfterInit is queued, so a Load
        // made from that callback passes the guard and its notices find a handler.
        m_IsInit = true;
        Sdk::AdMediationSdk::SetHasUserConsent(true);
        SubscribeCallbacks();
        AdsStateData::SafeInvoke([this] {
            if (m_AfterInit) m_AfterInit(true);
        });
    });
}

// Fills one callback table and hands it over in a single call. Handlers change the state flags
// directly, while answers to a waiting onLoad or onShow go through SafeInvoke.
void ApplovinModule::SubscribeCallbacks() {
    Sdk::AdMediationCallbacks cb;
    cb.onInterstitialLoaded = [this](const std::string&) {
        AdsStateData::DebugLog("InterstitialAd_OnAdLoaded");
        m_FullAdsState.isLoading = false;
        m_FullAdsState.isLoaded = true;
        // The exchange leaves onLoad empty, so the notice of a later automatic reload does not
        // answer this caller again.
        AdsStateData::SafeInvoke(std::exchange(m_FullAdsState.onLoad, nullptr), AdsEventArgs::DONE);
    };
    cb.onInterstitialLoadFailed = [this](const std::string&, const std::string& error) {
        AdsStateData::DebugLog("InterstitialAd_OnAdFailedToLoad : " + error);
        // isLoading must be cleared before the retry below, or LoadFullScreen would take the
        // failed request for one still running and return.
        m_FullAdsState.isLoading = m_FullAdsState.isLoaded = false;
        AdsStateData::SafeInvoke(std::exchange(m_FullAdsState.onLoad, nullptr), AdsEventArgs::FAIL);
        // Allows three retries: failures one to three find counts 0, 1 and 2 and reload, the
        // fourth finds 3 and stops. A successful load does not restore the budget; ResetLoadCount
        // does.
        if (m_LoadFullAdCount <= 2) {
            ++m_LoadFullAdCount;
            AdsStateData::DebugLog("Reload full ad after failed to load:" +
                                   std::to_string(m_LoadFullAdCount));
            // The caller has already been told FAIL, so the retry carries no callback and its
            // success shows up through IsLoaded.
            LoadFullScreen(AdsEnum::INTERSTITIAL, nullptr);
        }
    };
    cb.onInterstitialHidden = [this](const std::string&) {
        AdsStateData::DebugLog("InterstitialAd_OnAdClosed");
        m_FullAdsState.Reset();
        AdsStateData::SafeInvoke(std::exchange(m_FullAdsState.onShow, nullptr), AdsEventArgs::DONE);
        // A shown interstitial is used up, so the next one is requested as soon as this one
        // closes.
        if (m_IsAutoReload) LoadFullScreen(AdsEnum::INTERSTITIAL, nullptr);
    };
    cb.onInterstitialDisplayFailed = [this](const std::string&, const std::string&) {
        AdsStateData::DebugLog("InterstitialAd_OnAdFailedToDisplay");
        AdsStateData::SafeInvoke(std::exchange(m_FullAdsState.onShow, nullptr), AdsEventArgs::FAIL);
        m_FullAdsState.Reset();
        if (m_IsAutoReload) LoadFullScreen(AdsEnum::INTERSTITIAL, nullptr);
    };
    cb.onRewardedLoaded = [this](const std::string&) {
        AdsStateData::DebugLog("RewardedAdsView_OnAdLoaded");
        m_RewardAdsState.isLoading = false;
        m_RewardAdsState.isLoaded = true;
        AdsStateData::SafeInvoke(std::exchange(m_RewardAdsState.onLoad, nullptr),
                                 AdsEventArgs::DONE);
    };
    cb.onRewardedLoadFailed = [this](const std::string&, const std::string& error) {
        AdsStateData::DebugLog("RewardedAdsView_OnAdFailedToLoad : " + error);
        m_RewardAdsState.isLoading = m_RewardAdsState.isLoaded = false;
        AdsStateData::SafeInvoke(std::exchange(m_RewardAdsState.onLoad, nullptr),
                                 AdsEventArgs::FAIL);
        // The same limit of three retries as for interstitials, kept in a separate counter so that
        // one kind's failures do not use up the other's.
        if (m_LoadRewardCount <= 2) {
            ++m_LoadRewardCount;
            AdsStateData::DebugLog("Reload reward after failed to load:" +
                                   std::to_string(m_LoadRewardCount));
            LoadFullScreen(AdsEnum::REWARD, nullptr);
        }
    };
    cb.onRewardedDisplayFailed = [this](const std::string&, const std::string& error) {
        AdsStateData::DebugLog("RewardedAdsView_OnAdFailedToShow : " + error);
        m_RewardAdsState.Reset();
        AdsStateData::SafeInvoke(std::exchange(m_RewardAdsState.onShow, nullptr),
                                 AdsEventArgs::FAIL);
    };
    // The reward is what answers a rewarded Show. Taking the callback here means the close notice
    // that follows has nothing left to drop.
    cb.onRewardReceived = [this](const std::string&) {
        AdsStateData::SafeInvoke(std::exchange(m_RewardAdsState.onShow, nullptr),
                                 AdsEventArgs::DONE_NO_SKIP);
    };
    cb.onRewardedHidden = [this](const std::string&) {
        AdsStateData::DebugLog("RewardedAdsView_OnAdClosed");
        m_RewardAdsState.Reset();
        // Closed before the reward: nobody is answered.
        m_RewardAdsState.onShow = nullptr;
        if (m_IsAutoReload) LoadFullScreen(AdsEnum::REWARD, nullptr);
    };
    cb.onBannerLoaded = [](const std::string&) { Engine::Debug::Log("BannerAd_OnAdLoaded"); };
    cb.onBannerLoadFailed = [](const std::string&, const std::string& error) {
        Engine::Debug::Log("BannerAd_OnAdFailedToLoad:" + error);
    };
    cb.onBannerClicked = [this](const std::string&) {
        Engine::Debug::Log("BannerAd_OnAdClicked");
        // Passed without an exchange, unlike the load and show callbacks: the handler stays set
        // because a banner can be clicked repeatedly.
        AdsStateData::SafeInvoke(onBannerClick);
    };
    cb.onRevenuePaid = [this](const Sdk::AdInfo& info) {
        OnRevenue(info.adUnitId, info.networkName, info.placement, info.adFormat, info.revenue);
    };
    Sdk::AdMediationSdk::SetCallbacks(std::move(cb));
}

std::string ApplovinModule::GetInfo(AdsEnum kind) {
    switch (kind) {
        case AdsEnum::BANNER_TOP:
        case AdsEnum::BANNER_BOTTOM:
            return m_Config.bannerID;
        case AdsEnum::INTERSTITIAL:
            return m_Config.interstitialID;
        case AdsEnum::REWARD:
            return m_Config.rewardID;
    }
    return "ApplovinAds";
}

// Asks the SDK for full-screen ads instead of reading the isLoaded flag, so the answer reflects
// the ad's state at this moment. Banners count as loaded once the SDK is initialised.
bool ApplovinModule::IsLoaded(AdsEnum kind) {
    if (!m_IsInit) return false;
    if (IsBanner(kind)) return true;
    if (kind == AdsEnum::INTERSTITIAL)
        return Sdk::AdMediationSdk::IsInterstitialReady(m_Config.interstitialID);
    if (kind == AdsEnum::REWARD) return Sdk::AdMediationSdk::IsRewardedAdReady(m_Config.rewardID);
    return false;
}

void ApplovinModule::Load(AdsEnum kind, AdsCallback callback) {
    // Before the initialised notice the request is refused, not queued: the caller gets FAIL and
    // has to ask again.
    if (!m_IsInit) return AdsStateData::SafeInvoke(std::move(callback), AdsEventArgs::FAIL);
    if (IsBanner(kind)) return LoadBanner(kind, std::move(callback));
    if (kind == AdsEnum::INTERSTITIAL || kind == AdsEnum::REWARD)
        return LoadFullScreen(kind, std::move(callback));
}

// Creates the banner, after a header-bidding request when a slot is configured. DONE tells the
// caller that the banner was created, not that it has content; the SDK's own load result is just
// logged.
void ApplovinModule::LoadBanner(AdsEnum kind, AdsCallback callback) {
    if (m_Config.bannerID.empty())
        return AdsStateData::SafeInvoke(std::move(callback), AdsEventArgs::FAIL_NO_ID);
    std::string unit = m_Config.bannerID;
    bool top = kind == AdsEnum::BANNER_TOP;
    // Captures copies, because with a bid the lambda runs after LoadBanner has returned and its
    // locals are gone.
    auto create = [unit, top, callback] {
        Sdk::AdMediationSdk::CreateBanner(unit, top);
        Sdk::AdMediationSdk::SetBannerBackgroundColor(unit, 1, 1, 1, 1);
        AdsStateData::SafeInvoke(callback, AdsEventArgs::DONE);
    };
    if (m_amazonConfig.bannerID.empty()) return create();
    // A failed bid does not stop the banner. Either payload is attached to the unit, as a response
    // or as an error, before the banner is created, so that it is in place when the SDK requests
    // the ad.
    Sdk::HeaderBiddingSdk::RequestBid(
        m_amazonConfig.bannerID, 320, 50, false, [unit, create](bool ok, std::string payload) {
            Sdk::AdMediationSdk::SetLocalExtraParameter(
                unit, ok ? "amazon_ad_response" : "amazon_ad_error", payload);
            create();
        });
}

// Gathers what differs between the two kinds, so LoadFullScreen needs a single code path. The
// struct holds references to members, so writing k.state or k.isFirstLoad changes the module
// itself. A kind other than INTERSTITIAL gets the reward set, which is why Load filters the kinds
// first.
ApplovinModule::FullScreenKind ApplovinModule::Kind(AdsEnum kind) {
    if (kind == AdsEnum::INTERSTITIAL)
        return {m_FullAdsState,
                m_Config.interstitialID,
                m_amazonConfig.interstitialID,
                isFirstLoadInter,
                &Sdk::AdMediationSdk::IsInterstitialReady,
                &Sdk::AdMediationSdk::LoadInterstitial,
                true};
    return {m_RewardAdsState,
            m_Config.rewardID,
            m_amazonConfig.rewardID,
            isFirstLoadReward,
            &Sdk::AdMediationSdk::IsRewardedAdReady,
            &Sdk::AdMediationSdk::LoadRewardedAd,
            false};
}

// Loads an interstitial or rewarded ad, going through a bid first where one is due. Caller
// requests, retries and reloads after a close all pass through here, so the check for a running
// load covers them together.
void ApplovinModule::LoadFullScreen(AdsEnum kind, AdsCallback callback) {
    FullScreenKind k = Kind(kind);
    if (k.unitId.empty())
        return AdsStateData::SafeInvoke(std::move(callback), AdsEventArgs::FAIL_NO_ID);
    // Looks the kind up again instead of capturing k by reference: after a bid this runs when the
    // outer call has returned and its k no longer exists.
    auto load = [this, kind](AdsCallback cb) {
        FullScreenKind k = Kind(kind);
        // Stored before the isLoading check, so a caller who arrives during a running load is
        // answered by that load's notice. It replaces a callback that was still waiting.
        k.state.onLoad = std::move(cb);
        if (k.state.isLoading) return;
        if (k.isReady(k.unitId)) {
            // A loaded interstitial answers at once; a loaded reward stays silent.
            if (k.answerWhenReady)
                AdsStateData::SafeInvoke(std::exchange(k.state.onLoad, nullptr),
                                         AdsEventArgs::DONE);
            return;
        }
        // The flags are set before the request goes out. Set afterwards, they could overwrite what
        // a quick notice had written, leaving isLoading true and blocking later loads.
        k.state.isLoading = true;
        k.state.isLoaded = false;
        // Show sets isWaitToShow for interstitials alone, so a reward load has nothing to clear.
        if (k.answerWhenReady) k.state.isWaitToShow = false;
        k.load(k.unitId);
    };
    // The first load of each kind carries a header-bidding bid when a slot is set.
    if (k.isFirstLoad && !k.bidSlot.empty()) {
        // Cleared before the bid is requested, not when it returns, so a second Load in the
        // meantime goes straight to the SDK without another bid. Without a slot the flag stays
        // true and has no effect.
        k.isFirstLoad = false;
        std::string unit = k.unitId;
        Sdk::HeaderBiddingSdk::RequestBid(
            k.bidSlot, 320, 480, true, [unit, load, callback](bool ok, std::string payload) {
                // As with banners, a lost bid still leads to a load; the payload is attached first
                // so that this load carries it.
                Sdk::AdMediationSdk::SetLocalExtraParameter(
                    unit, ok ? "amazon_ad_response" : "amazon_ad_error", payload);
                load(callback);
            });
        return;
    }
    load(std::move(callback));
}

// Shows an ad that is ready and does not start a load when it is not. Banners answer at once,
// while the full-screen kinds answer from the SDK notices.
void ApplovinModule::Show(AdsEnum kind, AdsCallback callback) {
    if (!m_IsInit) return AdsStateData::SafeInvoke(std::move(callback), AdsEventArgs::FAIL);
    if (IsBanner(kind)) {
        Sdk::AdMediationSdk::ShowBanner(m_Config.bannerID);
        Sdk::AdMediationSdk::SetBannerBackgroundColor(m_Config.bannerID, 1, 1, 1, 1);
        return AdsStateData::SafeInvoke(std::move(callback), AdsEventArgs::DONE);
    }
    if (kind == AdsEnum::INTERSTITIAL) {
        // Set even when no interstitial is ready and the call then answers FAIL; the next load
        // that really starts clears it again.
        m_FullAdsState.isWaitToShow = true;
        if (!Sdk::AdMediationSdk::IsInterstitialReady(m_Config.interstitialID))
            return AdsStateData::SafeInvoke(std::move(callback), AdsEventArgs::FAIL);
        // Stored before the ad is shown, because the hidden and display-failed notices answer
        // through this member: DONE on close, FAIL if it could not be displayed.
        m_FullAdsState.onShow = std::move(callback);
        Sdk::AdMediationSdk::ShowInterstitial(m_Config.interstitialID);
        return;
    }
    if (kind == AdsEnum::REWARD) {
        if (!Sdk::AdMediationSdk::IsRewardedAdReady(m_Config.rewardID))
            return AdsStateData::SafeInvoke(std::move(callback), AdsEventArgs::FAIL_NOT_LOADED);
        // Answered with DONE_NO_SKIP when the reward is received or FAIL when the display fails.
        m_RewardAdsState.onShow = std::move(callback);
        Sdk::AdMediationSdk::ShowRewardedAd(m_Config.rewardID);
    }
}

void ApplovinModule::Hide(AdsEnum kind) {
    if (m_IsInit && IsBanner(kind)) Sdk::AdMediationSdk::HideBanner(m_Config.bannerID);
}

// The SDK gives the height in density-independent units, so multiplying by the density yields
// pixels: 50 at density 3 is 150.
float ApplovinModule::GetBannerHeight() {
    float height = Sdk::AdMediationSdk::AdaptiveBannerHeight();
    float density = Sdk::AdMediationSdk::ScreenDensity();
    Engine::Debug::LogWarning("GetAdaptiveBannerHeight: " + FloatText(height));
    Engine::Debug::LogWarning("GetScreenDensity: " + FloatText(density));
    return height * density;
}

// Sends one payment on to three receivers: the revenue action, the analytics push and the
// attribution SDK. The first two are optional, and attribution is tracked whether or not they are
// set.
void ApplovinModule::OnRevenue(const std::string& unit, const std::string& network,
                               const std::string& placement, const std::string& format,
                               double revenue) {
    Engine::Debug::LogWarning("Ads Revenue Event:" + unit);
    Engine::Debug::LogWarning("rev:" + FloatText(revenue));
    Engine::Debug::LogWarning("country code:" + Sdk::AdMediationSdk::CountryCode());
    Engine::Debug::LogWarning("network name:" + network);
    Engine::Debug::LogWarning("ad unit identifier:" + unit);
    Engine::Debug::LogWarning("placement:" + placement);
    std::string name = unit == m_Config.bannerID         ? "rev_banner_ad"
                       : unit == m_Config.interstitialID ? "rev_full_ad"
                       : unit == m_Config.rewardID       ? "rev_reward_ad"
                                                         : "rev";
    // A unit that matches none of the ids counts as BANNER_BOTTOM here, while its event name above
    // falls back to plain "rev".
    AdsEnum kind = unit == m_Config.interstitialID ? AdsEnum::INTERSTITIAL
                   : unit == m_Config.rewardID     ? AdsEnum::REWARD
                                                   : AdsEnum::BANNER_BOTTOM;
    // The actions take a float; the event parameters and the attribution record keep the full
    // double.
    float r = static_cast<float>(revenue);
    if (onAdRevenueAction) onAdRevenueAction(kind, r);
    // One payment makes three events. For an interstitial they are rev_full_ad, rev_all_ad with
    // ad_type rev_full_ad, and ad_impression. The parameters are locals passed by pointer, so a
    // receiver that needs them later has to copy them.
    if (pushEventAction) {
        AnalyticParams a{{"revenue", revenue}, {"ad_unit_id", unit}, {"network_name", network}};
        pushEventAction(name, r, &a);
        AnalyticParams b{{"ad_type", name}, {"network_name", network}};
        pushEventAction("rev_all_ad", r, &b);
        AnalyticParams c{{"ad_platform", std::string("AppLovin")},
                         {"ad_source", network},
                         {"ad_unit_name", unit},
                         {"ad_format", format},
                         {"value", revenue},
                         {"currency", std::string("USD")}};
        pushEventAction("ad_impression", r, &c);
    }
    Sdk::AttributionSdk::TrackAdRevenue(
        {"applovin_max_sdk", revenue, "USD", network, unit, placement});
    Engine::Debug::LogWarning("[Adjust ad track] revenue: " + FloatText(revenue) +
                              "-USD | network: " + network + " | adUnit: " + unit);
}

}  // namespace Tavo
