/*
 * Turns attribution calls into journal records, one line per call, with Start also raising a flag
 * for the run that IsStarted reports. The journal is looked up on each call and takes care of
 * buffering and writing.
 */
#include "sdk/attribution_sdk.h"

#include "sdk/event_journal.h"
#include "sdk/run_state.h"

namespace Sdk {
namespace {
// Returns a reference, so Start sets the flag by assigning through it.
bool& Started() {
    return RunFlag<AttributionSdk>();
}
EventJournal& Journal() {
    return EventJournal::Of("attribution.jsonl");
}
}  // namespace

void AttributionSdk::Start(const AttributionConfig& c) {
    Started() = true;
    Journal().Append("start", {{"app_token", c.appToken},
                               {"environment", c.sandbox ? "sandbox" : "production"},
                               {"preinstall_tracking", c.preinstallTracking},
                               {"send_in_background", c.sendInBackground},
                               {"event_buffering", c.eventBuffering}});
}

bool AttributionSdk::IsStarted() {
    return Started();
}

void AttributionSdk::TrackEvent(const AttributionEvent& e) {
    nlohmann::ordered_json record = {{"token", e.token}};
    // Tests whether a revenue was given, not its amount: 0.0 is written together with its
    // currency, while a currency without a revenue is left out.
    if (e.revenue) {
        record["revenue"] = *e.revenue;
        record["currency"] = e.currency;
    }
    Journal().Append("event", record);
}

void AttributionSdk::TrackAdRevenue(const AttributionAdRevenue& r) {
    Journal().Append("ad_revenue", {{"source", r.source},
                                    {"revenue", r.revenue},
                                    {"currency", r.currency},
                                    {"network", r.network},
                                    {"ad_unit", r.adUnit},
                                    {"placement", r.placement}});
}

void AttributionSdk::TrackThirdPartySharing(bool enabled) {
    Journal().Append("third_party_sharing", {{"enabled", enabled}});
}

std::string AttributionSdk::SdkVersion() {
    return "local-1.0";
}

}  // namespace Sdk
