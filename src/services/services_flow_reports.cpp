// ServicesController: the game flow's analytics reports (FlowAnalytics) become the
// tracking events of the push path.
#include "engine/log.h"
#include "flow/flow_analytics.h"
#include "flow/player_secret.h"
#include "framework/pool.h"
#include "services/services_controller.h"
#include "services/tracking_events.h"

namespace Tavo {

void ServicesController::InstallFlowReports() {
    if (FlowAnalytics::HasSink()) return;  // someone listens already (tests)
    Engine::WeakRef<ServicesController> self(this);
    FlowAnalytics::SetSink([self](const FlowReport& report) {
        ServicesController* hub = self.Get();
        if (!hub) return;
        using K = FlowReport::Kind;
        if (report.kind == K::UserProperty) return hub->SetUserProperty(report.name, report.value);
        if (report.kind == K::NamedEvent) return hub->PushEvent(report.name, 1.0f, nullptr);
        namespace T = TrackingEvent;
        const std::string& type = report.name;
        if (type == "PlayLevel") return hub->PushEvent(T::PlayLevel());
        if (type == "PlayLevelFirstTime") return hub->PushEvent(T::PlayLevelFirstTime());
        if (type == "PlayLevelDetail") return hub->PushEvent(T::PlayLevelDetail());
        if (type == "GameOverLevelDetail") return hub->PushEvent(T::GameOverLevelDetail());
        if (type == "GameOver") {
            // A win has already moved the player past the tracked level.
            const PlayerSecret& p = *Pool::Get<PlayerSecret>();
            return hub->PushEvent(T::GameOver(p.level > p.levelTracking));
        }
        // Reports that carry no details yet (buttons, boosters) wait for their screens
        // to push the event objects themselves.
        Engine::Debug::Log("Flow report without its details: " + type);
    });
}

}  // namespace Tavo
