#pragma once
// EventTap: a process-wide raise observer over the three buses, for tools and
// tests that record what a run said (the scenario runner, the level bot). Every
// raise is reported once, before delivery: the controller bus when its live
// controller delivers (immediate and delayed raises alike), the gameplay dispatcher
// and the observer whether or not anybody listens. The game itself installs no tap;
// with none installed a raise costs one branch.

#include <any>
#include <functional>
#include <string_view>
#include <vector>

#include "framework/event_param.h"

namespace Tavo {

enum class EventBus { Controller = 0, Dispatcher = 1, Observer = 2 };

struct TappedEvent {
    EventBus bus = EventBus::Dispatcher;
    std::string_view name;
    const EventParam* param = nullptr;            // controller bus
    const std::any* data = nullptr;               // gameplay dispatcher
    const std::vector<std::any>* args = nullptr;  // observer
};

class EventTap {
public:
    using Listener = std::function<void(const TappedEvent&)>;

    // Returns an id for Remove. Listeners must not add or remove taps while called.
    static int Add(Listener listener);
    static void Remove(int id);
    static bool IsActive() { return s_Count > 0; }
    // Called by the buses.
    static void Report(const TappedEvent& event);

private:
    static inline int s_Count = 0;
};

}  // namespace Tavo
