#pragma once
// EventDispatcher: the gameplay dispatcher. A process-wide table from event name to
// an ordered list of callbacks taking one payload. Synchronous: RaiseEvent returns
// after every callback ran. An error thrown by a callback propagates to the raiser.
// A callback bound to a destroyed object is skipped and dropped.

#include <any>
#include <string_view>
#include <type_traits>

#include "framework/delegate.h"

namespace Tavo::Features::Common {

using EventCallback = Tavo::Delegate<void(const std::any&)>;

class EventDispatcher {
public:
    // Appends `callback` to the name's list; registering twice makes it run twice.
    static void RegisterListener(std::string_view eventName, const EventCallback& callback);
    // Removes the last equal callback; drops the name when its list becomes empty.
    static void UnregisterListener(std::string_view eventName, const EventCallback& callback);
    // Calls the name's callbacks in registration order; nothing for an unknown name.
    static void RaiseEvent(std::string_view eventName, const std::any& eventData = {});

    // Forms that name the registering or raising object, which is ignored.
    template <class Sender>
    requires(!std::is_same_v<std::remove_cv_t<Sender>, char>) static void RegisterListener(
        const Sender*, std::string_view eventName, const EventCallback& callback) {
        RegisterListener(eventName, callback);
    }
    template <class Sender>
    requires(!std::is_same_v<std::remove_cv_t<Sender>, char>) static void UnregisterListener(
        const Sender*, std::string_view eventName, const EventCallback& callback) {
        UnregisterListener(eventName, callback);
    }
    template <class Sender>
    requires(!std::is_same_v<std::remove_cv_t<Sender>, char>) static void RaiseEvent(
        const Sender*, std::string_view eventName, const std::any& eventData = {}) {
        RaiseEvent(eventName, eventData);
    }

    // Registered callbacks of a name (0 when it has no entry).
    static int ListenerCount(std::string_view eventName);
    static bool HasEntry(std::string_view eventName);
    // Empties the table (tests and tools; the game never clears it).
    static void Clear();
};

}  // namespace Tavo::Features::Common
