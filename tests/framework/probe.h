#pragma once
// Probe: a controller that takes part in every lifecycle call and records each one
// as "<tag>.<call>" in a shared log, for the framework tests.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "framework/controllers.h"
#include "framework/event_listener.h"
#include "framework/lifecycle_events.h"
#include "framework/pool.h"
#include "framework/registration.h"

namespace FrameworkTest {

inline std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

class Probe : public Engine::Behaviour,
              public Tavo::IController,
              public Tavo::IEventListener,
              public Tavo::IEventAwake,
              public Tavo::IEventStart,
              public Tavo::IEventUpdate,
              public Tavo::IEventFixedUpdate,
              public Tavo::IEventLateUpdate,
              public Tavo::IEventPauseApp,
              public Tavo::IEventQuitApp {
public:
    explicit Probe(std::string tag) : tag(std::move(tag)) {}

    std::string tag;
    // Runs inside OnEventRaise after recording (nested raises, throwing).
    std::function<void(std::string_view)> onEvent;

    void LocateController() override {
        Record("locate");
        Tavo::Controllers::Add(this);
    }
    bool IsActive() const override { return gameObject()->activeSelf(); }
    void OnEventRaise(std::string_view gameEvent, const Tavo::EventParam&) override {
        Record(std::string("event:") + std::string(gameEvent));
        if (onEvent) onEvent(gameEvent);
    }
    void BehaviourAwake() override { Record("awake"); }
    void BehaviourStart() override { Record("start"); }
    void BehaviourUpdate(float dt) override {
        lastUpdateDt = dt;
        Record("update");
    }
    void BehaviourFixedUpdate(float dt) override {
        lastFixedDt = dt;
        Record("fixed");
    }
    void BehaviourLateUpdate(float dt) override {
        lastLateDt = dt;
        Record("late");
    }
    void BehaviourPauseApp(bool isPause) override { Record(isPause ? "pause" : "resume"); }
    void BehaviourQuitApp() override { Record("quit"); }

    float lastUpdateDt = -1, lastFixedDt = -1, lastLateDt = -1;

private:
    void Record(const std::string& call) { Log().push_back(tag + "." + call); }
};

class GroupProbe : public Engine::Behaviour, public Tavo::IGroup {
public:
    void LocateGroup() override {
        Log().push_back("group.locate");
        Tavo::Pool::Set(this);
    }
};

// Adds a child object named `name` carrying a Probe tagged `name`.
inline Probe* AddProbe(Engine::GameObject* parent, const std::string& name) {
    Engine::GameObject* o =
        Engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    return o->AddComponent<Probe>(name);
}

// Only the entries of the log whose call part is `call` (e.g. "awake").
inline std::vector<std::string> Calls(const std::string& call) {
    std::vector<std::string> out;
    for (const auto& e : Log())
        if (e.size() > call.size() && e.compare(e.size() - call.size(), call.size(), call) == 0 &&
            e[e.size() - call.size() - 1] == '.')
            out.push_back(e);
    return out;
}

}  // namespace FrameworkTest
