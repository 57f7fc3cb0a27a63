/*
 * Keeps a process-wide table from event name to callback list and delivers raised events through
 * it. Registering creates a name's list on demand, while unregistering and the cleanup after a
 * raise erase a list that has become empty. A raise calls the callbacks from a snapshot rather
 * than from the table, so they may register, unregister or clear during delivery.
 */
#include "framework/event_dispatcher.h"
#include "framework/event_tap.h"

#include "engine/runtime.h"
#include "framework/callback_list.h"
#include "framework/string_table.h"

namespace Tavo::Features::Common {
namespace {
using List = CallbackList<EventCallback>;

StringTable<List>& EventDictionary() {
    static StringTable<List> table;
    static const bool resetHook = [] {
        Engine::Runtime::AddResetHook([] { EventDispatcher::Clear(); });
        return true;
    }();
    (void)resetHook;
    return table;
}

// Looks the name up afresh instead of taking RaiseEvent's iterator, because a callback may have
// erased the entry or added names during delivery and left that iterator invalid.
void DropDead(std::string_view eventName) {
    auto& table = EventDictionary();
    auto it = table.find(eventName);
    if (it == table.end()) return;
    it->second.RemoveDead();
    if (it->second.empty()) table.erase(it);
}
}  // namespace

void EventDispatcher::RegisterListener(std::string_view eventName, const EventCallback& callback) {
    // An empty callback is ignored before the lookup, so it creates no table entry.
    if (!callback) return;
    auto& table = EventDictionary();
    auto it = table.find(eventName);
    if (it == table.end()) it = table.emplace(std::string(eventName), List{}).first;
    it->second.Append(callback);
}

void EventDispatcher::UnregisterListener(std::string_view eventName,
                                         const EventCallback& callback) {
    auto& table = EventDictionary();
    auto it = table.find(eventName);
    if (it == table.end()) return;
    it->second.RemoveLast(callback);
    if (it->second.empty()) table.erase(it);
}

void EventDispatcher::RaiseEvent(std::string_view eventName, const std::any& eventData) {
    // Reported before the lookup, so the tap also sees events that nobody listens to.
    if (EventTap::IsActive())
        EventTap::Report({EventBus::Dispatcher, eventName, nullptr, &eventData});
    auto& table = EventDictionary();
    auto it = table.find(eventName);
    if (it == table.end()) return;
    // Holding the snapshot keeps this delivery's list alive whatever the callbacks do.
    List::Snapshot snapshot = it->second.snapshot();
    if (InvokeLive(snapshot, eventData)) DropDead(eventName);
}

int EventDispatcher::ListenerCount(std::string_view eventName) {
    auto& table = EventDictionary();
    auto it = table.find(eventName);
    return it == table.end() ? 0 : static_cast<int>(it->second.size());
}

bool EventDispatcher::HasEntry(std::string_view eventName) {
    return EventDictionary().find(eventName) != EventDictionary().end();
}

void EventDispatcher::Clear() {
    EventDictionary().clear();
}

}  // namespace Tavo::Features::Common
