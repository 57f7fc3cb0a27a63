#pragma once
// IAnalyticEvent: one analytics sink. The hub hands every event to each sink in
// turn; each decides for itself whether to send, cache or drop it.

#include <string>

#include "services/analytic_params.h"

namespace Tavo {

class AdjustAnalyticEventConfig;

class IAnalyticEvent {
public:
    virtual ~IAnalyticEvent() = default;
    // Called once at start-up, before the configuration form.
    virtual void Init() = 0;
    // Gives the sink the event configuration table (may be null).
    virtual void Init(const AdjustAnalyticEventConfig* config) = 0;
    // Sends what was cached while the SDK was not ready.
    virtual void PushCachedEvents() = 0;
    // Sends, caches or drops one event; `params` is the hub's map, shared by all sinks.
    virtual void PushEvent(const std::string& name, float value, const AnalyticParams& params) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual bool IsDisable() const = 0;
    virtual void SetIsDisable(bool disable) = 0;
};

}  // namespace Tavo
