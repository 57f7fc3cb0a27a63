#pragma once
// SocialSdk: stand-in for the social SDK (initialisation, app events with a value and
// parameters, purchases, the advertiser switches). What it would send goes to
// analytics/social.jsonl.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace Sdk {

class SocialSdk {
public:
    static bool IsInitialized();
    // Initialises; answers later (initialised or not).
    static void Init(std::function<void()> done);
    static void ActivateApp();
    static void LogAppEvent(const std::string& name, float value,
                            const nlohmann::ordered_json& parameters);
    static void LogPurchase(float amount, const std::string& currency);
    static void SetAdvertiserTrackingEnabled(bool enabled);
    static void SetAdvertiserIdCollectionEnabled(bool enabled);
    static std::string SdkVersion();
    static std::string AppId();
};

}  // namespace Sdk
