/*
 * Answers the dependency check from the settings, and turns events and user properties into
 * records appended to one shared journal.
 */
#include "sdk/analytics_sdk.h"

#include "sdk/event_journal.h"
#include "sdk/sdk_clock.h"
#include "sdk/sdk_settings.h"

namespace Sdk {
namespace {
EventJournal& Journal() {
    return EventJournal::Of("analytics.jsonl");
}
}  // namespace

void AnalyticsSdk::CheckAndFixDependencies(std::function<void(bool, std::string)> done) {
    const SdkSettings& s = SdkSettings::Get();
    // Read at the time of the call, so a setting changed during the delay does not alter the
    // answer.
    bool available = s.analyticsAvailable;
    SdkClock::Later(s.initDelay, [done = std::move(done), available] {
        if (done) done(available, available ? "Available" : "UnavailableOther");
    });
}

std::string AnalyticsSdk::AppId() {
    return "1:000000000000:android:wobbledrop-local";
}

void AnalyticsSdk::LogEvent(const std::string& name,
                            const std::vector<AnalyticsParameter>& parameters) {
    // The ordered object keeps parameters in the caller's order; a repeated name overwrites the
    // earlier value in its first position.
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Visiting assigns the held type itself, so an integer stays a JSON integer and is not turned
    // into text.
    for (const auto& p : parameters)
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    Journal().Append("event", {{"name", name}, {"params", params}});
}

void AnalyticsSdk::SetUserProperty(const std::string& name, const std::string& value) {
    Journal().Append("user_property", {{"name", name}, {"value", value}});
}

}  // namespace Sdk
