/*
 * Simulates ad loading, showing and paying on one State that lasts for the run. A load marks its
 * Unit ready after a delay, a show uses that Unit up and opens the shared overlay, and the
 * overlay's handlers queue the notices for the game. Notices go through SdkClock and look up the
 * callbacks when they run, so callbacks installed after a request still receive its answer. The
 * order is SetSdkKey, Initialize, load, then show; a load before initialisation has finished is
 * answered with a failure.
 */
#include "sdk/ad_mediation_sdk.h"

#include <map>
#include <random>
#include <vector>

#include "engine/log.h"
#include "sdk/run_state.h"
#include "sdk/sdk_clock.h"
#include "sdk/sdk_settings.h"
#include "sdk/test_ad_overlay.h"

namespace Sdk {
namespace {
// Both flags false means nothing is held, loading means a request is pending, and ready means an
// ad is waiting to be shown. The two are not true together: a ready unit refuses a new load, and
// the answer clears loading before it sets ready.
struct Unit {
    bool loading = false;
    bool ready = false;
};
struct State {
    std::string key;
    bool initialized = false;
    bool initializing = false;
    std::vector<std::function<void()>> onInitialized;
    std::function<bool(const std::string&)> consentRule;
    bool consent = false;
    AdMediationCallbacks cb;
    std::map<std::string, std::map<std::string, std::string>> extras;
    std::map<std::string, Unit> inter;
    std::map<std::string, Unit> reward;
    std::string bannerUnit;
    bool bannerShowing = false;
    // Goes up by one at each banner show. A pending refresh keeps the number it was started with
    // and stops when the two differ.
    int bannerGeneration = 0;
    // Its own generator, so that ads never change what the levels deal.
    std::mt19937 fill{20240611u};
};
// The delayed lambdas call this when they run instead of capturing a reference to the state.
State& S() {
    return RunState<State>();
}

// The draw lies in [0, 1) and is compared with a strict less-than, so a rate of 0 fills nothing
// and a rate of 1 fills each request. At 0.25, a draw of 0.2 fills and a draw of 0.25 does not.
// The fixed seed makes the sequence of draws repeatable.
bool Fills() {
    double rate = SdkSettings::Get().adFillRate;
    return std::uniform_real_distribution<double>(0.0, 1.0)(S().fill) < rate;
}

void Later(std::function<void()> f) {
    SdkClock::Later(0.0, std::move(f));
}

// The notice carries the settings as they were at the impression, because info is built here and
// copied into the lambda; only the callback is looked up later.
void PayRevenue(const std::string& unit, const std::string& format, const std::string& placement,
                double revenue) {
    AdInfo info{unit, SdkSettings::Get().networkName, placement, format, revenue};
    Later([info] {
        if (S().cb.onRevenuePaid) S().cb.onRevenuePaid(info);
    });
}

// Shared by both full-screen formats. `rewarded` must match the map passed in, because the delayed
// answer finds its map again from that flag. A call for a unit that is already loading or ready is
// ignored and raises no notice of its own.
void Load(std::map<std::string, Unit>& units, const std::string& unit, bool rewarded) {
    Unit& u = units[unit];
    if (u.loading || u.ready) return;
    // This path leaves loading false, so the same unit can be requested again once the SDK is
    // initialised.
    if (!S().initialized) {
        Later([unit, rewarded] {
            auto& cb = rewarded ? S().cb.onRewardedLoadFailed : S().cb.onInterstitialLoadFailed;
            if (cb) cb(unit, "NOT_INITIALIZED");
        });
        return;
    }
    u.loading = true;
    SdkClock::Later(SdkSettings::Get().adLoadDelay, [unit, rewarded] {
        Unit& loaded = (rewarded ? S().reward : S().inter)[unit];
        loaded.loading = false;
        // Without a fill both flags stay false, so the next load call starts a new request;
        // nothing here retries by itself.
        if (Fills()) {
            loaded.ready = true;
            auto& cb = rewarded ? S().cb.onRewardedLoaded : S().cb.onInterstitialLoaded;
            if (cb) cb(unit);
        } else {
            auto& cb = rewarded ? S().cb.onRewardedLoadFailed : S().cb.onInterstitialLoadFailed;
            if (cb) cb(unit, SdkSettings::Get().adNoFillError);
        }
    });
}

// A chain of timers: each firing pays one impression and plants the next. After show (generation
// 1), hide and show (generation 2), the old timer finds a banner showing but compares 2 with 1 and
// ends. Without that check two chains would pay for one banner.
void ScheduleBannerImpression(int generation) {
    SdkClock::Later(SdkSettings::Get().bannerRefreshSeconds, [generation] {
        if (!S().bannerShowing || S().bannerGeneration != generation) return;
        PayRevenue(S().bannerUnit, "BANNER", "", SdkSettings::Get().bannerRevenue);
        ScheduleBannerImpression(generation);
    });
}
}  // namespace

void AdMediationSdk::SetSdkKey(const std::string& key) {
    S().key = key;
}
void AdMediationSdk::SetVerboseLogging(bool verbose) {
    if (verbose) Engine::Debug::Log("Ad mediation: verbose logging on");
}
void AdMediationSdk::Initialize(std::function<void()> onInitialized) {
    if (S().key.empty()) return;
    if (S().initialized) {
        Later([notice = std::move(onInitialized)] {
            if (notice) notice();
        });
        return;
    }
    S().onInitialized.push_back(std::move(onInitialized));
    // Only the first caller starts the timer; those who ask during the delay just wait in the
    // list.
    if (S().initializing) return;
    S().initializing = true;
    SdkClock::Later(SdkSettings::Get().initDelay, [] {
        // Set before the notices run, so that a notice can load ads straight away.
        S().initialized = true;
        std::vector<std::function<void()>> waiting;
        waiting.swap(S().onInitialized);
        for (auto& notice : waiting)
            if (notice) notice();
    });
}
// The rule is asked anew on each call with the current country. With no rule installed the answer
// after initialisation is DoesNotApply.
AdMediationSdk::ConsentDialogState AdMediationSdk::GetConsentDialogState() {
    if (!S().initialized) return ConsentDialogState::Unknown;
    const bool applies = S().consentRule && S().consentRule(CountryCode());
    return applies ? ConsentDialogState::Applies : ConsentDialogState::DoesNotApply;
}
void AdMediationSdk::SetConsentRegionRule(std::function<bool(const std::string&)> applies) {
    S().consentRule = std::move(applies);
}
bool AdMediationSdk::IsInitialized() {
    return S().initialized;
}
void AdMediationSdk::SetHasUserConsent(bool consent) {
    S().consent = consent;
}
void AdMediationSdk::SetCallbacks(AdMediationCallbacks callbacks) {
    S().cb = std::move(callbacks);
}
void AdMediationSdk::SetLocalExtraParameter(const std::string& unit, const std::string& key,
                                            const std::string& value) {
    S().extras[unit][key] = value;
}
// Uses find so that a lookup adds no entries. A missing unit or key reads as empty text, the same
// as a stored empty value.
std::string AdMediationSdk::LocalExtraParameter(const std::string& unit, const std::string& key) {
    auto u = S().extras.find(unit);
    if (u == S().extras.end()) return "";
    auto v = u->second.find(key);
    return v == u->second.end() ? "" : v->second;
}

void AdMediationSdk::LoadInterstitial(const std::string& unit) {
    Load(S().inter, unit, false);
}
bool AdMediationSdk::IsInterstitialReady(const std::string& unit) {
    auto it = S().inter.find(unit);
    return it != S().inter.end() && it->second.ready;
}
void AdMediationSdk::LoadRewardedAd(const std::string& unit) {
    Load(S().reward, unit, true);
}
bool AdMediationSdk::IsRewardedAdReady(const std::string& unit) {
    auto it = S().reward.find(unit);
    return it != S().reward.end() && it->second.ready;
}

// Needs a ready unit and no other full-screen ad open. Both refusals give AD_NOT_READY, and a unit
// refused because of another ad keeps its fill for a later try.
void AdMediationSdk::ShowInterstitial(const std::string& unit, const std::string& placement) {
    if (!IsInterstitialReady(unit) || TestAdOverlay::Current()) {
        Later([unit] {
            if (S().cb.onInterstitialDisplayFailed)
                S().cb.onInterstitialDisplayFailed(unit, "AD_NOT_READY");
        });
        return;
    }
    // One load pays for one show: the unit must be loaded again after this.
    S().inter[unit].ready = false;
    TestAdOverlay* overlay = TestAdOverlay::Open();
    overlay->unit = unit;
    overlay->format = "INTER";
    overlay->duration = SdkSettings::Get().interstitialSeconds;
    // Queued rather than called directly, so the game's handler does not run inside the overlay's
    // own closing code.
    overlay->onClosed = [unit](bool) {
        Later([unit] {
            if (S().cb.onInterstitialHidden) S().cb.onInterstitialHidden(unit);
        });
    };
    PayRevenue(unit, "INTER", placement, SdkSettings::Get().interstitialRevenue);
}

// Follows the same path as ShowInterstitial with a reward notice added. Hidden is raised on
// closing whether or not a reward was earned, so a grant has to hang on onRewardReceived.
void AdMediationSdk::ShowRewardedAd(const std::string& unit, const std::string& placement) {
    if (!IsRewardedAdReady(unit) || TestAdOverlay::Current()) {
        Later([unit] {
            if (S().cb.onRewardedDisplayFailed)
                S().cb.onRewardedDisplayFailed(unit, "AD_NOT_READY");
        });
        return;
    }
    S().reward[unit].ready = false;
    TestAdOverlay* overlay = TestAdOverlay::Open();
    overlay->unit = unit;
    overlay->format = "REWARDED";
    overlay->rewarded = true;
    overlay->duration = SdkSettings::Get().rewardedSeconds;
    overlay->onReward = [unit] {
        Later([unit] {
            if (S().cb.onRewardReceived) S().cb.onRewardReceived(unit);
        });
    };
    overlay->onClosed = [unit](bool) {
        Later([unit] {
            if (S().cb.onRewardedHidden) S().cb.onRewardedHidden(unit);
        });
    };
    // Paid when the ad opens, so an ad closed early still counts as an impression.
    PayRevenue(unit, "REWARDED", placement, SdkSettings::Get().rewardedRevenue);
}

void AdMediationSdk::CreateBanner(const std::string& unit, bool) {
    S().bannerUnit = unit;
    Later([unit] {
        if (S().cb.onBannerLoaded) S().cb.onBannerLoaded(unit);
    });
}
// Does nothing unless this unit was created last and no banner shows, so repeated calls neither
// pay again nor start a second refresh chain.
void AdMediationSdk::ShowBanner(const std::string& unit) {
    if (S().bannerUnit != unit || S().bannerShowing) return;
    S().bannerShowing = true;
    int generation = ++S().bannerGeneration;
    // Points times density gives the strip's height in pixels: 50 points at density 2 make 100.
    ShowTestBanner(true, AdaptiveBannerHeight() * ScreenDensity(), "TEST AD  banner " + unit);
    PayRevenue(unit, "BANNER", "", SdkSettings::Get().bannerRevenue);
    ScheduleBannerImpression(generation);
}
// The pending refresh is not cancelled; it ends when it fires and finds no banner showing.
void AdMediationSdk::HideBanner(const std::string& unit) {
    if (S().bannerUnit != unit) return;
    S().bannerShowing = false;
    ShowTestBanner(false, 0.0f, "");
}
void AdMediationSdk::SetBannerBackgroundColor(const std::string&, float, float, float, float) {}
bool AdMediationSdk::IsBannerShowing() {
    return S().bannerShowing;
}

std::string AdMediationSdk::CountryCode() {
    return SdkSettings::Get().countryCode;
}
float AdMediationSdk::AdaptiveBannerHeight() {
    return static_cast<float>(SdkSettings::Get().bannerHeightDp);
}
float AdMediationSdk::ScreenDensity() {
    return static_cast<float>(SdkSettings::Get().screenDensity);
}

bool AdMediationSdk::IsShowingFullscreenAd() {
    return TestAdOverlay::Current() != nullptr;
}
void AdMediationSdk::PressClose() {
    if (TestAdOverlay* o = TestAdOverlay::Current()) o->PressClose();
}

}  // namespace Sdk
