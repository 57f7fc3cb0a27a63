#pragma once
// FlowAnalytics: where the game flow's analytics reports go until the services hub
// takes them. Each report is one record (an event object by name, a named event
// with value 1, or the "Level" user property); the installed sink receives them in
// order. Without a sink the reports are dropped.

#include <functional>
#include <string>

namespace Tavo {

struct FlowReport {
    enum class Kind { EventObject = 0, NamedEvent = 1, UserProperty = 2 };
    Kind kind = Kind::EventObject;
    std::string name;   // event object type, named event, or property key
    std::string value;  // the property's value (UserProperty only)
    bool operator==(const FlowReport&) const = default;
};

class FlowAnalytics {
public:
    using Sink = std::function<void(const FlowReport&)>;
    static void SetSink(Sink sink);
    // Whether a sink is installed (a test's own sink is kept by the services hub).
    static bool HasSink();
    static void PushEventObject(const std::string& type);
    static void PushNamedEvent(const std::string& name);
    static void SetUserProperty(const std::string& key, const std::string& value);
};

}  // namespace Tavo
