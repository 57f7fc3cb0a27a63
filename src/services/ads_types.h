#pragma once
// Advertising types shared by the hub and the ad modules: the ad kind, the result
// of a load or show, the per-kind load/show state, and the ad configuration records.

#include <functional>
#include <string>

#include "engine/json_record.h"

namespace Tavo {

enum class AdsEnum : int { BANNER_TOP = 0, BANNER_BOTTOM = 1, INTERSTITIAL = 2, REWARD = 3 };

inline bool IsBanner(AdsEnum kind) {
    return static_cast<int>(kind) < 2;
}
const char* AdsEnumName(AdsEnum kind);

struct AdsEventArgs {
    std::string message;
    bool isSuccess = false;
    bool isSkip = true;

    AdsEventArgs() = default;
    AdsEventArgs(bool success, std::string msg) : message(std::move(msg)), isSuccess(success) {}
    AdsEventArgs(bool success, std::string msg, bool skip)
        : message(std::move(msg)), isSuccess(success), isSkip(skip) {}

    static const AdsEventArgs FAIL;
    static const AdsEventArgs FAIL_NO_ID;
    static const AdsEventArgs FAIL_NOT_LOADED;
    static const AdsEventArgs DONE;
    static const AdsEventArgs DONE_SKIP;
    static const AdsEventArgs DONE_NO_SKIP;
};

using AdsCallback = std::function<void(const AdsEventArgs&)>;

// Load/show state of one full-screen ad kind.
struct AdsStateData {
    AdsCallback onLoad;
    AdsCallback onShow;
    std::function<void()> onClick;
    bool isLoading = false;
    bool isLoaded = false;
    bool isWaitToShow = false;

    void Reset() { isLoading = isLoaded = isWaitToShow = false; }
    // Queues on the main-thread dispatcher a call of `callback` with `result` (when
    // the callback is set).
    static void SafeInvoke(AdsCallback callback, AdsEventArgs result);
    static void SafeInvoke(std::function<void()> action);
    static void DebugLog(const std::string& text);
};

struct AdsPlatformConfig {
    std::string appID;
    std::string interstitialID;
    std::string bannerID;
    std::string rewardID;
    static void DescribeJson(Engine::Json::Shape<AdsPlatformConfig>& s) {
        s.Field("appID", &AdsPlatformConfig::appID)
            .Field("interstitialID", &AdsPlatformConfig::interstitialID)
            .Field("bannerID", &AdsPlatformConfig::bannerID)
            .Field("rewardID", &AdsPlatformConfig::rewardID);
    }
};

// Ids per platform: the mediation SDK (key and unit ids) or the header-bidding SDK
// (app id and slot ids).
struct AdsConfig {
    AdsPlatformConfig android;
    AdsPlatformConfig ios;
    static void DescribeJson(Engine::Json::Shape<AdsConfig>& s) {
        s.Field("android", &AdsConfig::android).Field("ios", &AdsConfig::ios);
    }
};
using AmazonConfig = AdsConfig;

struct EcpmAdConfig {
    AdsConfig Config;
    double Ecpm = 0.0;
    static void DescribeJson(Engine::Json::Shape<EcpmAdConfig>& s) {
        s.Field("Config", &EcpmAdConfig::Config).Field("Ecpm", &EcpmAdConfig::Ecpm);
    }
};

}  // namespace Tavo
