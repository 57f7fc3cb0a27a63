#pragma once
// Observer: the data-change observer. Two process-wide tables per event name, one of
// callbacks taking a list of values and one of callbacks without arguments; each
// holds a callback once. Subscriptions are never removed by widgets, so a callback
// bound to a destroyed object is skipped and dropped instead of being called.

#include <any>
#include <string_view>
#include <vector>

#include "framework/delegate.h"

namespace Tavo {

using CallbackObserverParam = Delegate<void(const std::vector<std::any>&)>;
using CallbackObserverVoid = Delegate<void()>;

class Observer {
public:
    // Adds to the name's set; a callback already there is not added again.
    static void AddObserver(std::string_view eventName, const CallbackObserverVoid& callback);
    static void AddObserver(std::string_view eventName, const CallbackObserverParam& callback);
    static void RemoveObserver(std::string_view eventName, const CallbackObserverVoid& callback);
    static void RemoveObserver(std::string_view eventName, const CallbackObserverParam& callback);
    static void RemoveAllObserver();

    // Calls every parameter callback of the name with `data`, then every void one.
    static void Notify(std::string_view eventName, const std::vector<std::any>& data);
    // The same with an empty list.
    static void Notify(std::string_view eventName);

    static int ObserverCount(std::string_view eventName);
};

}  // namespace Tavo
