/*
 * Writes what the social SDK is told to a journal, one named entry per call. Only initialisation
 * has state: Init sets a flag later through SdkClock, and a runtime reset clears it. The logging
 * methods do not look at the flag, so events sent before Init are recorded too.
 */
#include "sdk/social_sdk.h"

#include "sdk/event_journal.h"
#include "sdk/run_state.h"
#include "sdk/sdk_clock.h"
#include "sdk/sdk_settings.h"

namespace Sdk {
namespace {
bool& Initialised() {
    return RunFlag<SocialSdk>();
}
EventJournal& Journal() {
    return EventJournal::Of("social.jsonl");
}
}  // namespace

bool SocialSdk::IsInitialized() {
    return Initialised();
}

void SocialSdk::Init(std::function<void()> done) {
    const SdkSettings& s = SdkSettings::Get();
    // The outcome is fixed at the call; settings changed during the delay do not alter it.
    bool ok = s.socialAvailable;
    SdkClock::Later(s.initDelay, [done = std::move(done), ok] {
        // Set before done runs, so the callback can ask IsInitialized; done also runs after a
        // failure.
        Initialised() = ok;
        if (done) done();
    });
}

void SocialSdk::ActivateApp() {
    Journal().Append("activate_app", nlohmann::ordered_json::object());
}

void SocialSdk::LogAppEvent(const std::string& name, float value,
                            const nlohmann::ordered_json& parameters) {
    Journal().Append("app_event", {{"name", name}, {"value", value}, {"params", parameters}});
}

void SocialSdk::LogPurchase(float amount, const std::string& currency) {
    Journal().Append("purchase", {{"amount", amount}, {"currency", currency}});
}

void SocialSdk::SetAdvertiserTrackingEnabled(bool enabled) {
    Journal().Append("advertiser_tracking", {{"enabled", enabled}});
}

void SocialSdk::SetAdvertiserIdCollectionEnabled(bool enabled) {
    Journal().Append("advertiser_id_collection", {{"enabled", enabled}});
}

std::string SocialSdk::SdkVersion() {
    return "local-1.0";
}
std::string SocialSdk::AppId() {
    return "";
}

}  // namespace Sdk
