/*
 * Keeps subscriptions by event name in two tables and passes each notification to both. Adding,
 * removing and delivering share templates that fetch the name's set through SetOf, so even
 * removing from or notifying an unknown name leaves an empty entry. Delivery walks a snapshot, so
 * callbacks may change the subscriptions meanwhile.
 */
#include "framework/observer.h"
#include "framework/event_tap.h"

#include "engine/runtime.h"
#include "framework/callback_list.h"
#include "framework/string_table.h"

namespace Tavo {
namespace {
struct Tables {
    StringTable<CallbackList<CallbackObserverParam>> CallbackPara;
    StringTable<CallbackList<CallbackObserverVoid>> CallbackVoid;
};

Tables& T() {
    static Tables tables;
    // Registered once, on the first use of the tables, so that an engine reset empties both.
    static const bool resetHook = [] {
        Engine::Runtime::AddResetHook([] { Observer::RemoveAllObserver(); });
        return true;
    }();
    (void)resetHook;
    return tables;
}

// The name's set, created empty when missing.
template <class Table>
auto& SetOf(Table& table, std::string_view eventName) {
    auto it = table.find(eventName);
    if (it == table.end())
        it = table.emplace(std::string(eventName), typename Table::mapped_type{}).first;
    return it->second;
}

template <class D>
void Add(StringTable<CallbackList<D>>& table, std::string_view eventName, const D& callback) {
    auto& set = SetOf(table, eventName);
    // An empty callback is refused, though SetOf has already created the name's entry.
    if (callback && !set.Contains(callback)) set.Append(callback);
}

template <class D>
void Remove(StringTable<CallbackList<D>>& table, std::string_view eventName, const D& callback) {
    SetOf(table, eventName).RemoveLast(callback);
}

template <class D, class... A>
void Deliver(StringTable<CallbackList<D>>& table, std::string_view eventName, const A&... args) {
    auto snapshot = SetOf(table, eventName).snapshot();
    // The set is looked up again because a callback may have called RemoveAllObserver, which would
    // leave an earlier reference dangling.
    if (InvokeLive(snapshot, args...)) SetOf(table, eventName).RemoveDead();
}
}  // namespace

void Observer::AddObserver(std::string_view eventName, const CallbackObserverVoid& callback) {
    Add(T().CallbackVoid, eventName, callback);
}
void Observer::AddObserver(std::string_view eventName, const CallbackObserverParam& callback) {
    Add(T().CallbackPara, eventName, callback);
}
void Observer::RemoveObserver(std::string_view eventName, const CallbackObserverVoid& callback) {
    Remove(T().CallbackVoid, eventName, callback);
}
void Observer::RemoveObserver(std::string_view eventName, const CallbackObserverParam& callback) {
    Remove(T().CallbackPara, eventName, callback);
}

void Observer::RemoveAllObserver() {
    T().CallbackPara.clear();
    T().CallbackVoid.clear();
}

void Observer::Notify(std::string_view eventName, const std::vector<std::any>& data) {
    if (EventTap::IsActive())
        EventTap::Report({EventBus::Observer, eventName, nullptr, nullptr, &data});
    Deliver(T().CallbackPara, eventName, data);
    // This snapshot is taken after the parameter callbacks return, so a void callback they add for
    // this name already runs in this notification.
    Deliver(T().CallbackVoid, eventName);
}

void Observer::Notify(std::string_view eventName) {
    static const std::vector<std::any> kEmpty;
    Notify(eventName, kEmpty);
}

int Observer::ObserverCount(std::string_view eventName) {
    // Uses find instead of SetOf, so counting creates no entry; two parameter callbacks and one
    // void one give 3.
    auto count = [eventName](const auto& table) {
        auto it = table.find(eventName);
        return it == table.end() ? 0 : static_cast<int>(it->second.size());
    };
    return count(T().CallbackPara) + count(T().CallbackVoid);
}

}  // namespace Tavo
