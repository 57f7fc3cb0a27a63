// ServicesController: the analytics push path. Every event gets the common
// parameters ("count", "Dx", "Dy", "cumulative_revenue", "position") and goes to
// each sink in order; the ad events then drive the ad-count milestones and the
// purchase-value report.
#include "services/services_controller.h"
#include "services/tracking_events.h"

namespace Tavo {

void ServicesController::PushEvent(const TrackingEvent::AnalyticEvent& event) {
    AnalyticParams params = event.GetParams();
    PushEvent(event.Name(), "", event.GetValue(), &params);
}

void ServicesController::PushEvent(const std::string& name, float value, AnalyticParams* params) {
    PushEvent(name, "", value, params);
}

// Milestone pushes come back through here from PushEventMilestoneAd. Their names end in a digit,
// so they match neither ad name below and the recursion stops after one level.
void ServicesController::PushEvent(const std::string& name, const std::string& position,
                                   float value, AnalyticParams* params) {
    EnsureBindings();
    PushCachedEvents();
    AnalyticParams local;
    // A caller's params object is filled in place and keeps the added keys; the local one only
    // stands in for null.
    AnalyticParams& m = params ? *params : local;
    m.Set("count", m_EventCount->IncreaseCount(name));
    m.Set("Dx", m_Retention->GetCountDate());
    m.Set("Dy", m_Retention->GetCountDay());
    m.Set("cumulative_revenue", m_ServiceData->revTotalAd);
    if (!position.empty()) m.Set("position", position);
    // The producer runs on each push of its event, so its values are computed at push time.
    if (const ParamProducer* producer = m_ServiceData->dictCustomParams.Find(name))
        for (auto& [key, v] : (*producer)())
            m.Set(key, v);
    for (IAnalyticEvent* sink : m_ListAnalytics)
        sink->PushEvent(name, value, m);

    // This runs after the sinks, so they get the ad event before any milestone it causes. With 7
    // full ads and 3 reward ads, a full ad checks INTER with 7 and INTER_N_REWARD with 10.
    if (name == "show_full_ad" || name == "show_reward_ad") {
        int f = m_EventCount->GetCount("show_full_ad");
        int r = m_EventCount->GetCount("show_reward_ad");
        if (name == "show_full_ad")
            PushEventMilestoneAd(RevAdType::INTER, f);
        else
            PushEventMilestoneAd(RevAdType::REWARD, r);
        PushEventMilestoneAd(RevAdType::INTER_N_REWARD, f + r);
    }
    // A milestone event pushed above has already finished its own pass here, so listeners hear of
    // it before the ad event that caused it.
    OnPushEvent(name);
    if (onPushEvent) onPushEvent(name);
}

// PushEvent calls this first, so that events a sink still holds go out ahead of the new one.
void ServicesController::PushCachedEvents() {
    for (IAnalyticEvent* sink : m_ListAnalytics)
        sink->PushCachedEvents();
}

void ServicesController::SetUserProperty(const std::string& name, const std::string& value) {
    for (IAnalyticEvent* sink : m_ListAnalytics)
        sink->SetUserProperty(name, value);
}

void ServicesController::SetPushCustomEventFirebase() {
    if (!config || !config->remoteCustomEventFirebase || !m_FirebaseAnalytic) return;
    // The remote value is cached in the plain store under "Remote" + key.
    const std::string key = "Remote" + config->remoteCustomEventFirebase->key;
    std::string text =
        m_DataNormal->GetString(key, config->remoteCustomEventFirebase->defaultValue);
    // Only these three exact spellings switch the sink off; other text, even an empty one, leaves
    // it on.
    bool on = !(text == "false" || text == "False" || text == "0");
    m_FirebaseAnalytic->SetIsDisable(!on);
}

int ServicesController::GetEventCount(const std::string& name) {
    EnsureBindings();
    return m_EventCount->GetCount(name);
}

}  // namespace Tavo
