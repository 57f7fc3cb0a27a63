#pragma once
// The listener side of the controller bus. Every listener and lifecycle participant
// answers IsActive; controllers answer their own object's own active flag.

#include <string_view>

#include "framework/event_param.h"

namespace Tavo {

class IEventBehaviour {
public:
    virtual ~IEventBehaviour() = default;
    // Asked before every delivery; false skips this participant for that call only.
    virtual bool IsActive() const = 0;
};

class IEventListener : public virtual IEventBehaviour {
public:
    // Called for every controller-bus event while active; handle the names you know
    // (exact comparison) and ignore the rest. May raise further events.
    virtual void OnEventRaise(std::string_view gameEvent, const EventParam& param) = 0;
};

}  // namespace Tavo
