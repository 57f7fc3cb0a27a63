#pragma once
// SdkSettings: how the SDK stand-ins behave (how late they answer, whether they fail,
// what they report). Read from the configuration asset "config/sdk_settings.json" by
// the services hub; the command line may override the ad fill rate (--ads-fill).

#include <string>

#include "engine/json_record.h"

namespace Sdk {

struct SdkSettings {
    // Seconds of real time before an SDK reports that it is initialised.
    double initDelay = 0.2;
    // The analytics SDK finds its dependencies (false: it fails to initialise).
    bool analyticsAvailable = true;
    // The social SDK initialises (false: it reports failure).
    bool socialAvailable = true;

    // Ads: seconds a load takes, share of loads that fill (0 to 1), the error code of
    // a load that does not fill, seconds an interstitial and a rewarded ad last.
    double adLoadDelay = 1.0;
    double adFillRate = 1.0;
    std::string adNoFillError = "NO_FILL";
    double interstitialSeconds = 5.0;
    double rewardedSeconds = 15.0;
    // Revenue of one impression in US dollars, per format, and the network named.
    double bannerRevenue = 0.0004;
    double interstitialRevenue = 0.012;
    double rewardedRevenue = 0.025;
    std::string networkName = "TestNetwork";
    // Seconds between two banner impressions (each raises a revenue notice).
    double bannerRefreshSeconds = 30.0;
    // Banner height in density-independent points and the screen density.
    double bannerHeightDp = 50.0;
    double screenDensity = 2.0;

    // Consent flag, country code and advertising id as the platform reports them.
    bool consent = true;
    std::string countryCode = "US";
    std::string advertisingId = "00000000-0000-0000-0000-000000000000";

    // Remote configuration: at most remoteFetchLimit fetches reach the network in any
    // remoteFetchWindowSeconds of real time; further ones fail as throttled until the
    // window frees up. A server answering 429 throttles for remoteServerThrottleSeconds.
    int remoteFetchLimit = 5;
    double remoteFetchWindowSeconds = 60.0;
    double remoteServerThrottleSeconds = 60.0;

    static void DescribeJson(Engine::Json::Shape<SdkSettings>& s) {
        using S = SdkSettings;
        s.Field("initDelay", &S::initDelay)
            .Field("analyticsAvailable", &S::analyticsAvailable)
            .Field("socialAvailable", &S::socialAvailable)
            .Field("adLoadDelay", &S::adLoadDelay)
            .Field("adFillRate", &S::adFillRate)
            .Field("adNoFillError", &S::adNoFillError)
            .Field("interstitialSeconds", &S::interstitialSeconds)
            .Field("rewardedSeconds", &S::rewardedSeconds)
            .Field("bannerRevenue", &S::bannerRevenue)
            .Field("interstitialRevenue", &S::interstitialRevenue)
            .Field("rewardedRevenue", &S::rewardedRevenue)
            .Field("networkName", &S::networkName)
            .Field("bannerRefreshSeconds", &S::bannerRefreshSeconds)
            .Field("bannerHeightDp", &S::bannerHeightDp)
            .Field("screenDensity", &S::screenDensity)
            .Field("consent", &S::consent)
            .Field("countryCode", &S::countryCode)
            .Field("advertisingId", &S::advertisingId)
            .Field("remoteFetchLimit", &S::remoteFetchLimit)
            .Field("remoteFetchWindowSeconds", &S::remoteFetchWindowSeconds)
            .Field("remoteServerThrottleSeconds", &S::remoteServerThrottleSeconds);
    }

    // The settings in use (defaults until Set).
    static const SdkSettings& Get();
    // Applies `settings`, keeping a fill rate given on the command line.
    static void Set(const SdkSettings& settings);
    // The command line's fill rate (0 to 1), kept across Set.
    static void OverrideFillRate(double rate);
};

}  // namespace Sdk
