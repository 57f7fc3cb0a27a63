#include "framework/event_tap.h"

#include <map>

namespace Tavo {
namespace {
// Never destroyed: a tool's static level removes its tap while the process exits.
std::map<int, EventTap::Listener>& Listeners() {
    static auto* listeners = new std::map<int, EventTap::Listener>;
    return *listeners;
}
int g_NextId = 1;
}  // namespace

int EventTap::Add(Listener listener) {
    int id = g_NextId++;
    Listeners().emplace(id, std::move(listener));
    s_Count = static_cast<int>(Listeners().size());
    return id;
}

void EventTap::Remove(int id) {
    Listeners().erase(id);
    s_Count = static_cast<int>(Listeners().size());
}

void EventTap::Report(const TappedEvent& event) {
    for (auto& [id, listener] : Listeners())
        listener(event);
}

}  // namespace Tavo
