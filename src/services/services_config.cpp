/*
 * Reads the services and SDK settings from JSON assets and answers questions about them by
 * platform and price. Both loaders go through ReadAsset, which gives either a whole value or a
 * reason, and both fall back to a usable object, so callers get settings in every case. They
 * differ in how they treat a missing asset: Load logs it and switches ads off, while
 * LoadSdkSettings accepts it silently.
 */
#include "services/services_config.h"

#include <algorithm>

#include "engine/log.h"
#include "level_data/asset_locator.h"

namespace Tavo {
namespace {
// Reads a JSON asset under the assets root. Without it, or when it is broken, answers
// nothing and says why in `why` ("missing: PATH" or "PATH is broken (WHERE: WHAT)").
template <class T>
std::optional<T> ReadAsset(const std::string& relative, std::string& why) {
    auto path = AssetLocator::Resolve(relative);
    auto text = AssetLocator::ReadText(path);
    if (!text) {
        // LoadSdkSettings recognises an absent asset by this "missing: " prefix, so the two texts
        // must change together.
        why = "missing: " + path.string();
        return std::nullopt;
    }
    // One report collects the issues of both the parse and the field reading.
    Engine::Json::ReadReport report;
    auto tree = Engine::Json::Parse(*text, &report);
    T value{};
    if (tree && tree->is_object())
        Engine::Json::FromTree(*tree, value, &report);
    else if (tree)
        report.Add("$", "expected an object");
    // A single reported issue rejects the whole asset, so no half-read value gets out. Only the
    // first issue is named in `why`; "not JSON" stands in when parsing failed without reporting
    // one.
    if (!tree || !report.Empty()) {
        why = path.string() + " is broken (" +
              (report.Empty()
                   ? std::string("not JSON")
                   : report.Issues().front().path + ": " + report.Issues().front().message) +
              ")";
        return std::nullopt;
    }
    return value;
}
}  // namespace

const VersionConfig& ServicesConfig::GetPlatformVersion(const std::string& platformName) const {
    std::string lower = platformName;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Case does not matter, so "iOS" matches. Any other name, even an empty or misspelt one, gets
    // the Android version.
    return lower == "ios" ? versionIOS : versionAndroid;
}

// The pointers lead into abTestConfigs, so they hold only while this object lives and that vector
// is not changed.
std::vector<const ABTestConfig*> ServicesConfig::GetListAbTestConfig() const {
    std::vector<const ABTestConfig*> list;
    for (const ABTestConfig& test : abTestConfigs)
        if (!isVersionByPlatform || test.IsPlatform(platform)) list.push_back(&test);
    return list;
}

const std::vector<EcpmAdConfig>& ServicesConfig::GetEcpmAdsWaterfall() {
    // The sorted list is built once and then kept, so later changes to EcpmAds do not show up
    // here.
    if (!EcpmAdsWaterfall.empty()) return EcpmAdsWaterfall;
    // Each position takes any larger eCPM found after it: 1, 3, 2 becomes 3, 1, 2 and then 3, 2,
    // 1. EcpmAds itself is reordered too.
    for (std::size_t i = 0; i < EcpmAds.size(); ++i)
        for (std::size_t j = i + 1; j < EcpmAds.size(); ++j)
            if (EcpmAds[i].Ecpm < EcpmAds[j].Ecpm) std::swap(EcpmAds[i], EcpmAds[j]);
    EcpmAdsWaterfall = EcpmAds;
    return EcpmAdsWaterfall;
}

// The result is not null even on failure; callers tell a fallback by isBroken.
std::shared_ptr<ServicesConfig> ServicesConfig::Load() {
    std::string why;
    auto loaded = ReadAsset<ServicesConfig>("config/services_config.json", why);
    if (loaded) return std::make_shared<ServicesConfig>(std::move(*loaded));
    Engine::Debug::LogError("Services configuration " + why + "; ads and analytics are off");
    auto off = std::make_shared<ServicesConfig>();
    off->isBroken = true;
    off->IsNoAds = true;
    return off;
}

Sdk::SdkSettings ServicesConfig::LoadSdkSettings() {
    std::string why;
    auto loaded = ReadAsset<Sdk::SdkSettings>("config/sdk_settings.json", why);
    if (loaded) return *loaded;
    // Optional: without it the defaults hold. Both the consent gate and the hub read
    // it at start-up, so a broken one is reported once.
    static std::string s_Reported;
    // rfind with position 0 tests only the start of the text. Comparing with the last reported
    // reason silences the second reader, while a different reason is still logged.
    if (why.rfind("missing: ", 0) != 0 && why != s_Reported) {
        Engine::Debug::LogError("SDK settings " + why + "; using the defaults");
        s_Reported = why;
    }
    return Sdk::SdkSettings{};
}

void ServicesConfig::DescribeJson(Engine::Json::Shape<ServicesConfig>& s) {
    using S = ServicesConfig;
    // isBroken is left out because Load sets it, not the asset. The key "AmazonConfig" has no
    // trailing underscore, unlike its member.
    s.Field("name", &S::name)
        .Field("isVersionByPlatform", &S::isVersionByPlatform)
        .Field("platform", &S::platform)
        .Field("versionAndroid", &S::versionAndroid)
        .Field("versionIOS", &S::versionIOS)
        .Field("IsNoAds", &S::IsNoAds)
        .Field("IsEditorAdsLoaded", &S::IsEditorAdsLoaded)
        .Field("EcpmAds", &S::EcpmAds)
        .Field("EcpmAdsWaterfall", &S::EcpmAdsWaterfall)
        .Field("ApplovinConfig", &S::ApplovinConfig)
        .Field("AmazonConfig", &S::AmazonConfig_)
        .Field("adjustConfig", &S::adjustConfig)
        .Field("adjustEventConfig", &S::adjustEventConfig)
        .Field("remoteCustomEventFirebase", &S::remoteCustomEventFirebase)
        .Field("isTestRemoteConfig", &S::isTestRemoteConfig)
        .Field("remoteConfigs", &S::remoteConfigs)
        .Field("emailSupport", &S::emailSupport)
        .Field("privacyPolicy", &S::privacyPolicy)
        .Field("firebaseSDKVersion", &S::firebaseSDKVersion)
        .Field("firebaseRemoteSDKVersion", &S::firebaseRemoteSDKVersion)
        .Field("GDPR_KEY", &S::GDPR_KEY)
        .Field("attAnalyticHost", &S::attAnalyticHost)
        .Field("timeServerHost", &S::timeServerHost)
        .Field("locationServiceUrl", &S::locationServiceUrl)
        .Field("remoteConfigUrl", &S::remoteConfigUrl)
        .Field("abTestConfigs", &S::abTestConfigs);
}

}  // namespace Tavo
