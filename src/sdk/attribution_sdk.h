#pragma once
// AttributionSdk: stand-in for the attribution SDK (start with an app token and an
// environment, events by token with optional revenue, ad revenue, data sharing with
// other parties). What it would send goes to analytics/attribution.jsonl.

#include <optional>
#include <string>

namespace Sdk {

struct AttributionConfig {
    std::string appToken;
    bool sandbox = false;
    bool preinstallTracking = true;
    bool sendInBackground = false;
    bool eventBuffering = false;
    bool launchDeferredDeeplink = false;
};

struct AttributionEvent {
    std::string token;
    std::optional<double> revenue;
    std::string currency;
};

struct AttributionAdRevenue {
    std::string source;
    double revenue = 0.0;
    std::string currency;
    std::string network;
    std::string adUnit;
    std::string placement;
};

class AttributionSdk {
public:
    static void Start(const AttributionConfig& config);
    static bool IsStarted();
    static void TrackEvent(const AttributionEvent& event);
    static void TrackAdRevenue(const AttributionAdRevenue& revenue);
    static void TrackThirdPartySharing(bool enabled);
    static std::string SdkVersion();
};

}  // namespace Sdk
