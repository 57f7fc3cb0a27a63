/*
 * Builds each report as a short-lived record and passes it at once to the one process-wide sink,
 * dropping it when none is installed.
 */
#include "flow/flow_analytics.h"

#include "engine/runtime.h"

namespace Tavo {
namespace {
FlowAnalytics::Sink& TheSink() {
    static FlowAnalytics::Sink sink;
    // A static initialiser runs once, on the first call, so the reset hook is added a single time
    // however often the sink is reached.
    static const bool hook = [] {
        Engine::Runtime::AddResetHook([] { TheSink() = nullptr; });
        return true;
    }();
    (void)hook;
    return sink;
}
void Send(FlowReport r) {
    if (TheSink()) TheSink()(r);
}
}  // namespace

void FlowAnalytics::SetSink(Sink sink) {
    TheSink() = std::move(sink);
}
bool FlowAnalytics::HasSink() {
    return static_cast<bool>(TheSink());
}
void FlowAnalytics::PushEventObject(const std::string& type) {
    Send({FlowReport::Kind::EventObject, type, ""});
}
void FlowAnalytics::PushNamedEvent(const std::string& name) {
    Send({FlowReport::Kind::NamedEvent, name, ""});
}
void FlowAnalytics::SetUserProperty(const std::string& key, const std::string& value) {
    Send({FlowReport::Kind::UserProperty, key, value});
}

}  // namespace Tavo
