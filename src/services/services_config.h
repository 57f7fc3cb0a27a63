#pragma once
// ServicesConfig: the services hub's configuration asset (assets/config/
// services_config.json): SDK ids and tokens, the event configuration table, ad
// switches, support and privacy addresses, and the hosts of the maker's endpoints
// (settings; the shipped ones reach nothing).
//
// A missing or broken asset logs one line and the hub starts with ads and analytics
// off (see Load).

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/json_record.h"
#include "sdk/sdk_settings.h"
#include "services/ab_test_config.h"
#include "services/adjust_analytic_event_config.h"
#include "services/ads_types.h"

namespace Tavo {

struct VersionConfig {
    std::string version = "1.0.0";
    std::string abTest = "AB_20220414";
    static void DescribeJson(Engine::Json::Shape<VersionConfig>& s) {
        s.Field("version", &VersionConfig::version).Field("abTest", &VersionConfig::abTest);
    }
};

struct PlatformConfig {
    std::string androidID;
    std::string iosID;
    static void DescribeJson(Engine::Json::Shape<PlatformConfig>& s) {
        s.Field("androidID", &PlatformConfig::androidID).Field("iosID", &PlatformConfig::iosID);
    }
};

// A remote value: the name the game uses (`keyName`; `key` is its older spelling),
// the names in the remote service per platform (empty = the same) and the value used
// in test mode.
struct RemoteConfigData {
    std::string key;
    std::string defaultValue;
    std::string keyName;
    std::string remoteKeyAndroid;
    std::string remoteKeyIOS;
    std::string testValue;
    const std::string& Name() const { return keyName.empty() ? key : keyName; }
    static void DescribeJson(Engine::Json::Shape<RemoteConfigData>& s) {
        s.Field("key", &RemoteConfigData::key)
            .Field("defaultValue", &RemoteConfigData::defaultValue)
            .Field("keyName", &RemoteConfigData::keyName)
            .Field("remoteKeyAndroid", &RemoteConfigData::remoteKeyAndroid)
            .Field("remoteKeyIOS", &RemoteConfigData::remoteKeyIOS)
            .Field("testValue", &RemoteConfigData::testValue);
    }
};

class ServicesConfig {
public:
    std::string name = "ServicesConfig";
    bool isVersionByPlatform = false;
    std::string platform = "android";
    VersionConfig versionAndroid;
    VersionConfig versionIOS;
    bool IsNoAds = false;
    bool IsEditorAdsLoaded = false;
    std::vector<EcpmAdConfig> EcpmAds;
    std::vector<EcpmAdConfig> EcpmAdsWaterfall;
    AdsConfig ApplovinConfig;
    AmazonConfig AmazonConfig_;
    PlatformConfig adjustConfig;
    std::optional<AdjustAnalyticEventConfig> adjustEventConfig;
    std::optional<RemoteConfigData> remoteCustomEventFirebase;
    bool isTestRemoteConfig = false;
    std::vector<RemoteConfigData> remoteConfigs;
    std::string emailSupport;
    std::string privacyPolicy;
    std::string firebaseSDKVersion;
    std::string firebaseRemoteSDKVersion;
    std::string GDPR_KEY = "Gdpr";
    // Hosts of the maker's endpoints ("https://host"); empty = not reachable.
    std::string attAnalyticHost;
    std::string timeServerHost;
    // Address of the IP-geolocation service (answers JSON); empty = not reachable.
    std::string locationServiceUrl;
    // Remote configuration document (http(s) address or "file:" path); empty = none.
    std::string remoteConfigUrl;
    // The A/B tests, oldest first.
    std::vector<ABTestConfig> abTestConfigs;

    // Set by Load when the asset was missing or broken: ads and analytics stay off.
    bool isBroken = false;

    const VersionConfig& GetPlatformVersion() const { return GetPlatformVersion(platform); }
    const VersionConfig& GetPlatformVersion(const std::string& platformName) const;
    // The A/B tests in order; with isVersionByPlatform only those of `platform`.
    std::vector<const ABTestConfig*> GetListAbTestConfig() const;
    // Sorted by eCPM, highest first, when no explicit waterfall is set.
    const std::vector<EcpmAdConfig>& GetEcpmAdsWaterfall();
    const AdjustAnalyticEventConfig* EventConfig() const {
        return adjustEventConfig ? &*adjustEventConfig : nullptr;
    }

    // Reads config/services_config.json under the assets root.
    static std::shared_ptr<ServicesConfig> Load();
    // Reads config/sdk_settings.json (defaults when absent, one line when broken).
    static Sdk::SdkSettings LoadSdkSettings();

    static void DescribeJson(Engine::Json::Shape<ServicesConfig>& s);
};

}  // namespace Tavo
