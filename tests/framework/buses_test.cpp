// The gameplay dispatcher and the data-change observer: duplicates, removal,
// re-entrancy, and callbacks of destroyed widgets.
#include <gtest/gtest.h>

#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "framework/event_dispatcher.h"
#include "framework/event_list.h"
#include "framework/observer.h"

using Tavo::CallbackObserverParam;
using Tavo::CallbackObserverVoid;
using Tavo::Observer;
using Tavo::Features::Common::EventCallback;
using Tavo::Features::Common::EventDispatcher;
using Strings = std::vector<std::string>;

namespace {

// Checks the two static callback registries by letting callbacks append strings to g_calls and
// comparing the whole vector, so order, count and payload are tested together. EventDispatcher
// passes one std::any and runs an equal callback as often as it was registered; Observer keeps an
// equal callback once and serves its parameter callbacks before its void ones. Both hold their
// registrations statically, and cases reuse the name "e" while leaving callbacks on dead stack
// objects behind, so each case relies on the fixture's reset to start empty.
Strings g_calls;

struct Counter {
    std::string tag;
    // An int payload 1 gives "a:1" and an empty one "a:none"; a payload of another type makes
    // any_cast throw std::bad_any_cast out of the raise.
    void OnEvent(const std::any& data) {
        g_calls.push_back(
            tag + (data.has_value() ? ":" + std::to_string(std::any_cast<int>(data)) : ":none"));
    }
    void OnVoid() { g_calls.push_back(tag + ".void"); }
    void OnParams(const std::vector<std::any>& data) {
        g_calls.push_back(tag + ".params" + std::to_string(data.size()));
    }
};

// A widget that subscribes to both buses and never unsubscribes.
class Widget : public Engine::Behaviour {
public:
    // The dispatcher overload also takes the widget as its first argument; the Observer call
    // passes just the callback, so there the bound target is the sole link to the widget.
    void Subscribe() {
        EventDispatcher::RegisterListener(this, "w.event", EventCallback{this, &Widget::OnEvent});
        Observer::AddObserver("w.data", CallbackObserverVoid{this, &Widget::OnData});
    }
    void OnEvent(const std::any&) { g_calls.push_back("widget.event"); }
    void OnData() { g_calls.push_back("widget.data"); }
};

class BusesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        // A file global that outlives the fixture object, so it has to be emptied by hand.
        g_calls.clear();
    }
    // Runs after the test body's Counter locals are gone, when callbacks pointing at them may
    // still be registered.
    void TearDown() override { Engine::Runtime::Reset(); }
};

}  // namespace

TEST_F(BusesTest, DispatcherRunsDuplicatesAndRemovesTheLastOccurrence) {
    Counter a{"a"}, b{"b"};
    EventCallback ca{&a, &Counter::OnEvent}, cb{&b, &Counter::OnEvent};
    EventDispatcher::RegisterListener("e", ca);
    EventDispatcher::RegisterListener("e", cb);
    EventDispatcher::RegisterListener("e", ca);
    EventDispatcher::RaiseEvent("e", 1);
    // The parentheses around Strings{...} keep the commas of the braced list from splitting the
    // macro's arguments.
    EXPECT_EQ(g_calls, (Strings{"a:1", "b:1", "a:1"}));

    // The later "a" goes, so the order becomes a, b.
    EventDispatcher::UnregisterListener("e", EventCallback{&a, &Counter::OnEvent});
    g_calls.clear();
    // The object passed before the name does not narrow delivery: b is called as well as a.
    EventDispatcher::RaiseEvent(&a, "e", 2);
    EXPECT_EQ(g_calls, (Strings{"a:2", "b:2"}));

    EventDispatcher::UnregisterListener("e", cb);
    EventDispatcher::UnregisterListener("e", cb);  // not registered: nothing
    EventDispatcher::UnregisterListener("unknown", cb);
    // One "a" is still registered here, since the second and third removals matched nothing.
    EXPECT_TRUE(EventDispatcher::HasEntry("e"));
    EventDispatcher::UnregisterListener("e", ca);
    EXPECT_FALSE(EventDispatcher::HasEntry("e")) << "an emptied name has no entry";
    g_calls.clear();
    EventDispatcher::RaiseEvent("e");
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(BusesTest, DelegatesCompareByTargetAndMethod) {
    Counter a{"a"}, b{"b"};
    EXPECT_EQ((EventCallback{&a, &Counter::OnEvent}), (EventCallback{&a, &Counter::OnEvent}));
    EXPECT_FALSE((EventCallback{&a, &Counter::OnEvent}) == (EventCallback{&b, &Counter::OnEvent}));
    EXPECT_FALSE((CallbackObserverVoid{&a, &Counter::OnVoid}) ==
                 CallbackObserverVoid::FromCallable([] {}));
    // Equality of wrapped callables follows the wrapper, not the body: a copy equals its source,
    // but two separate FromCallable calls differ. Whoever wants to unregister a lambda must
    // therefore keep the callback object.
    auto lambda = CallbackObserverVoid::FromCallable([] {});
    EXPECT_EQ(lambda, CallbackObserverVoid(lambda));
    EXPECT_FALSE(lambda == CallbackObserverVoid::FromCallable([] {}));
}

TEST_F(BusesTest, DispatcherDeliveryKeepsTheListItStartedWith) {
    Counter late{"late"};
    EventCallback lateCb{&late, &Counter::OnEvent};
    Counter a{"a"};
    // Declared before it is assigned so that the lambda can capture it by reference and unregister
    // itself; the local must outlive both raises.
    EventCallback self;
    // The first callback unregisters itself and registers another: this delivery
    // still calls exactly the callbacks registered when it began.
    self = EventCallback::FromCallable([&](const std::any&) {
        g_calls.push_back("self");
        EventDispatcher::UnregisterListener("e", self);
        EventDispatcher::RegisterListener("e", lateCb);
    });
    EventDispatcher::RegisterListener("e", self);
    EventDispatcher::RegisterListener("e", EventCallback{&a, &Counter::OnEvent});
    EventDispatcher::RaiseEvent("e", 1);
    EXPECT_EQ(g_calls, (Strings{"self", "a:1"}));
    g_calls.clear();
    // The first raise worked on self, a. The changes made during it left a, late, which is the
    // order this second raise uses.
    EventDispatcher::RaiseEvent("e", 2);
    EXPECT_EQ(g_calls, (Strings{"a:2", "late:2"}));
}

TEST_F(BusesTest, DispatcherErrorReachesTheRaiserAndLaterCallbacksMissIt) {
    Counter a{"a"};
    EventDispatcher::RegisterListener(
        "e", EventCallback::FromCallable([](const std::any&) { throw std::logic_error("x"); }));
    EventDispatcher::RegisterListener("e", EventCallback{&a, &Counter::OnEvent});
    // The exception arrives with its own type, and the empty log afterwards shows that the
    // callback registered second was not reached.
    EXPECT_THROW(EventDispatcher::RaiseEvent("e", 1), std::logic_error);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(BusesTest, ObserverHoldsEachCallbackOnceAndNotifiesParamsFirst) {
    Counter a{"a"};
    Observer::AddObserver("gold", CallbackObserverVoid{&a, &Counter::OnVoid});
    Observer::AddObserver("gold", CallbackObserverVoid{&a, &Counter::OnVoid});
    // Added after the void callback yet notified before it, so the order asserted below comes from
    // the callback kind and not from registration.
    Observer::AddObserver("gold", CallbackObserverParam{&a, &Counter::OnParams});
    Observer::Notify("gold");
    EXPECT_EQ(g_calls, (Strings{"a.params0", "a.void"}))
        << "Notify(name) hands an empty list, and each callback runs once";

    g_calls.clear();
    Observer::Notify("gold", {std::any(1), std::any(std::string("x"))});
    EXPECT_EQ(g_calls, (Strings{"a.params2", "a.void"}));

    g_calls.clear();
    // Takes away just the void form; the parameter callback on the same object and name stays.
    Observer::RemoveObserver("gold", CallbackObserverVoid{&a, &Counter::OnVoid});
    Observer::RemoveObserver("never", CallbackObserverVoid{&a, &Counter::OnVoid});
    Observer::Notify("gold");
    Observer::Notify("unknown");
    EXPECT_EQ(g_calls, Strings{"a.params0"});

    Observer::RemoveAllObserver();
    g_calls.clear();
    Observer::Notify("gold");
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(BusesTest, CallbacksOfADestroyedWidgetNeverRun) {
    Engine::GameObject* object = Engine::GameObject::Create("widget");
    Widget* widget = object->AddComponent<Widget>();
    widget->Subscribe();
    // A callable tied to the widget as its owner goes with it too.
    Observer::AddObserver("w.data", CallbackObserverVoid::FromCallable(
                                        [] { g_calls.push_back("owned.data"); }, widget));
    // Proves that the three subscriptions work, so the silence after the destruction means
    // something.
    EventDispatcher::RaiseEvent("w.event");
    Observer::Notify("w.data");
    EXPECT_EQ(g_calls, (Strings{"widget.event", "widget.data", "owned.data"}));

    Engine::Object::Destroy(object);
    // The frame after Destroy lets the destruction take effect before the buses are used again.
    Engine::Runtime::Step();
    g_calls.clear();
    EventDispatcher::RaiseEvent("w.event");
    Observer::Notify("w.data");
    EXPECT_TRUE(g_calls.empty());
    // Read after a raise and a notify, so these checks do not settle whether dead entries go at
    // destruction or at the next delivery.
    EXPECT_FALSE(EventDispatcher::HasEntry("w.event")) << "dead callbacks are dropped";
    EXPECT_EQ(Observer::ObserverCount("w.data"), 0);
}
