#pragma once
// AdMediationSdk: stand-in for the ad mediation SDK, with test ads that behave like
// the real ones as far as the game can tell:
//   - Initialize answers later with an initialised notice;
//   - interstitial and rewarded units load after SdkSettings::adLoadDelay and fill
//     with the probability adFillRate (else fail with adNoFillError);
//   - a shown interstitial or rewarded ad is a full-screen overlay marked "TEST AD"
//     with a countdown and a close button (TestAdOverlay); a rewarded ad grants its
//     reward only when watched to the end; headless runs close each ad by themselves
//     after its duration;
//   - the banner is a strip at the bottom of the view;
//   - every impression raises a revenue notice (network, unit, placement, format).
// Notices are delivered to the callbacks set with SetCallbacks, from the frame loop.
// The consent dialog state follows the player's country (SdkSettings::countryCode):
// consent applies where the installed region rule says so.

#include <functional>
#include <string>

namespace Sdk {

struct AdInfo {
    std::string adUnitId;
    std::string networkName;
    std::string placement;
    std::string adFormat;  // "BANNER", "INTER", "REWARDED"
    double revenue = 0.0;
};

struct AdMediationCallbacks {
    std::function<void(const std::string& unit)> onInterstitialLoaded;
    std::function<void(const std::string& unit, const std::string& error)> onInterstitialLoadFailed;
    std::function<void(const std::string& unit)> onInterstitialHidden;
    std::function<void(const std::string& unit, const std::string& error)>
        onInterstitialDisplayFailed;
    std::function<void(const std::string& unit)> onRewardedLoaded;
    std::function<void(const std::string& unit, const std::string& error)> onRewardedLoadFailed;
    std::function<void(const std::string& unit, const std::string& error)> onRewardedDisplayFailed;
    std::function<void(const std::string& unit)> onRewardReceived;
    std::function<void(const std::string& unit)> onRewardedHidden;
    std::function<void(const std::string& unit)> onBannerLoaded;
    std::function<void(const std::string& unit, const std::string& error)> onBannerLoadFailed;
    std::function<void(const std::string& unit)> onBannerClicked;
    std::function<void(const AdInfo& info)> onRevenuePaid;
};

class AdMediationSdk {
public:
    static void SetSdkKey(const std::string& key);
    static void SetVerboseLogging(bool verbose);
    // Answers `onInitialized` later (never without a key); every caller gets the one
    // notice, also one asking while the SDK is initialising or after it has.
    static void Initialize(std::function<void()> onInitialized);
    static bool IsInitialized();
    // Whether the consent dialog applies to this player, known once initialised.
    enum class ConsentDialogState { Unknown = 0, Applies = 1, DoesNotApply = 2 };
    static ConsentDialogState GetConsentDialogState();
    // Which countries (ISO codes) need consent; none until one is set.
    static void SetConsentRegionRule(std::function<bool(const std::string& country)> applies);
    static void SetHasUserConsent(bool consent);
    static void SetCallbacks(AdMediationCallbacks callbacks);
    static void SetLocalExtraParameter(const std::string& unit, const std::string& key,
                                       const std::string& value);
    static std::string LocalExtraParameter(const std::string& unit, const std::string& key);

    static void LoadInterstitial(const std::string& unit);
    static bool IsInterstitialReady(const std::string& unit);
    static void ShowInterstitial(const std::string& unit, const std::string& placement = "");
    static void LoadRewardedAd(const std::string& unit);
    static bool IsRewardedAdReady(const std::string& unit);
    static void ShowRewardedAd(const std::string& unit, const std::string& placement = "");

    // The banner at the top or bottom centre of the view.
    static void CreateBanner(const std::string& unit, bool top);
    static void ShowBanner(const std::string& unit);
    static void HideBanner(const std::string& unit);
    static void SetBannerBackgroundColor(const std::string& unit, float r, float g, float b,
                                         float a);
    static bool IsBannerShowing();

    static std::string CountryCode();
    static float AdaptiveBannerHeight();  // density-independent points
    static float ScreenDensity();

    // The overlay of the ad on screen: whether one shows, and closing it as the close
    // button does (tests and tools).
    static bool IsShowingFullscreenAd();
    static void PressClose();
};

}  // namespace Sdk
