// Start-up, forwarding and the controller bus of the EventController.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/log.h"
#include "engine/runtime.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "framework/consent_gate.h"
#include "framework/event_controller.h"
#include "framework/static_objects_container.h"
#include "probe.h"

using namespace FrameworkTest;
using Engine::GameObject;
using Tavo::EventController;
using Strings = std::vector<std::string>;

namespace {

// Loads small scenes through the scene manager and checks how EventController starts its
// participants, forwards frame calls to them and delivers bus events. Probes write "<tag>.<call>"
// into the shared Log(), which tests clear again before the part they want to measure, while the
// fixture collects engine messages. A load builds the tree and, unless a consent gate holds it
// back, leaves the controller ready to raise events; frame calls need Step or RunFrames.
// Participants are gathered once at start-up, from the static container's parent and from the
// controller's own object, two levels deep.
class EventControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(false);
        Log().clear();
        m_logListener =
            Engine::Debug::AddListener([this](Engine::LogType type, const std::string& m) {
                // Errors are kept in both lists, so a test can demand an exact set of errors and
                // still search the full message stream.
                if (type == Engine::LogType::Error) errors.push_back(m);
                messages.push_back(m);
            });
    }
    void TearDown() override {
        // The listener captures this fixture, so it goes first; messages logged during the reset
        // then no longer reach it.
        Engine::Debug::RemoveListener(m_logListener);
        Engine::Runtime::Reset();
        Engine::Debug::SetStderrEnabled(true);
    }

    // Builds a scene through the scene manager, as the game does.
    void Load(const std::string& name, std::function<void()> build) {
        Engine::SceneManager::RegisterScene(name, std::move(build));
        Engine::SceneManager::LoadSceneImmediate(name);
    }

    // Static container with `staticControllersParent`; returns that parent.
    static GameObject* MakeStaticRoot(const std::string& name = "Static") {
        // The parent is returned because probes are attached there; a caller that needs the
        // container goes up one level with parent->parent().
        GameObject* root = GameObject::Create(name);
        auto* container = root->AddComponent<Tavo::StaticObjectsContainer>();
        GameObject* parent = GameObject::Create(name + "Controllers", root->transform());
        container->staticControllersParent = parent->transform();
        return parent;
    }
    static GameObject* MakeEventRoot(bool dontDestroy = false) {
        GameObject* root = GameObject::Create("EventController");
        // The flag is written after AddComponent returns, so code that runs while the component is
        // being added sees its default value.
        root->AddComponent<EventController>()->m_IsDontDestroy = dontDestroy;
        return root;
    }

    Strings errors;
    Strings messages;

private:
    int m_logListener = 0;
};

// The tree used by most cases:
//   Static/StaticControllers: s1 (child s1a), s1 also has an inactive sibling off
//   EventController: c1 (child c1a (child deep)), c2
//   Groups: group
struct Tree {
    // Plain pointers into the scene, null until BuildTree fills them; they must not be used after
    // a load or reset has destroyed the objects.
    Probe* s1 = nullptr;
    Probe* c1 = nullptr;
    Probe* c1a = nullptr;
    Probe* deep = nullptr;
    Probe* off = nullptr;
    Probe* c2 = nullptr;
};

Tree BuildTree() {
    Tree t;
    GameObject* staticRoot = GameObject::Create("Static");
    auto* container = staticRoot->AddComponent<Tavo::StaticObjectsContainer>();
    GameObject* staticParent = GameObject::Create("StaticControllers", staticRoot->transform());
    container->staticControllersParent = staticParent->transform();
    t.s1 = AddProbe(staticParent, "s1");
    AddProbe(t.s1->gameObject(), "s1a");
    t.off = AddProbe(staticParent, "off");
    // Switched off while the scene is still being built, so the controller finds it inactive at
    // start-up.
    t.off->gameObject()->SetActive(false);

    GameObject* eventRoot = GameObject::Create("EventController");
    eventRoot->AddComponent<EventController>();
    t.c1 = AddProbe(eventRoot, "c1");
    t.c1a = AddProbe(t.c1->gameObject(), "c1a");
    // Third level below the controller's object (c1, c1a, deep), one deeper than the controller
    // looks.
    t.deep = AddProbe(t.c1a->gameObject(), "deep");
    t.c2 = AddProbe(eventRoot, "c2");

    GameObject* groups = GameObject::Create("Groups");
    GameObject::Create("group", groups->transform())->AddComponent<GroupProbe>();
    return t;
}

}  // namespace

TEST_F(EventControllerTest, StartUpRegistersAllThenAwakesAllThenStartsAll) {
    Load("s", [] { BuildTree(); });
    Engine::Runtime::Step();

    // Each phase finishes for everybody before the next begins, so an awake can rely on all
    // registrations. Within a phase a parent precedes its children and the static ones come first.
    // The group takes part in locating only.
    const Strings expectedStart = {
        "s1.locate", "s1a.locate", "c1.locate", "c1a.locate", "c2.locate", "group.locate",
        "s1.awake",  "s1a.awake",  "c1.awake",  "c1a.awake",  "c2.awake",  "s1.start",
        "s1a.start", "c1.start",   "c1a.start", "c2.start",   "s1.update",
    };
    // Has to stop the test on failure, because the next line forms an iterator 17 entries into the
    // log.
    ASSERT_GE(Log().size(), expectedStart.size());
    EXPECT_EQ(Strings(Log().begin(), Log().begin() + expectedStart.size()), expectedStart);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "EventController Awake"), messages.end());
    EXPECT_NE(std::find(messages.begin(), messages.end(), "EventController Start"), messages.end());
    // Start-up also puts the controller itself into the Controllers registry.
    EXPECT_EQ(Tavo::Controllers::Get<EventController>(), EventController::Instance());
    EXPECT_EQ(Engine::Application::targetFrameRate(), 60);
}

TEST_F(EventControllerTest, ThreeLevelsDownAndInactiveAtStartUpAreNeverReached) {
    Tree t;
    Load("s", [&] { t = BuildTree(); });
    t.off->gameObject()->SetActive(true);  // activated after start-up: still left out
    Engine::Runtime::RunFrames(3);
    EventController::RaiseEvent("ping");
    // Adds pause entries to the log, so the loop below covers a lifecycle call as well as frames
    // and a bus event.
    Engine::Runtime::SetApplicationPaused(true);

    for (const auto& e : Log()) {
        // rfind with position 0 matches at the very start only, so this is a test for the tag
        // prefix.
        EXPECT_NE(e.rfind("deep.", 0), 0u) << e;
        EXPECT_NE(e.rfind("off.", 0), 0u) << e;
    }
    EXPECT_EQ(Calls("event:ping"), (Strings{"s1.event:ping", "s1a.event:ping", "c1.event:ping",
                                            "c1a.event:ping", "c2.event:ping"}));
}

TEST_F(EventControllerTest, ParticipantInactiveAtCallTimeIsSkippedOnlyThen) {
    Tree t;
    Load("s", [&] { t = BuildTree(); });
    Engine::Runtime::Step();

    // c1a is a child of c1, but its own activeSelf stays true and Probe::IsActive reads just that,
    // so c1a still hears the event.
    t.c1->gameObject()->SetActive(false);
    Log().clear();
    EventController::RaiseEvent("a");
    Engine::Runtime::Step();
    EXPECT_EQ(Calls("event:a"),
              (Strings{"s1.event:a", "s1a.event:a", "c1a.event:a", "c2.event:a"}));
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "c1.update"), 0);

    t.c1->gameObject()->SetActive(true);
    Log().clear();
    EventController::RaiseEvent("b");
    Engine::Runtime::Step();
    EXPECT_EQ(Calls("event:b").size(), 5u);
    // Reactivation needs no new registration: c1 kept its place and gets one update in one step.
    EXPECT_EQ(std::count(Log().begin(), Log().end(), "c1.update"), 1);
}

TEST_F(EventControllerTest, BehaviourAddedAfterInitialisationNeverHearsTheBus) {
    Tree t;
    Load("s", [&] { t = BuildTree(); });
    Engine::Runtime::Step();
    // Placed directly under the controller, where a probe present at start-up would have been
    // found; what keeps it out is the time it was added.
    AddProbe(EventController::Instance()->gameObject(), "late");
    Log().clear();
    EventController::RaiseEvent("x");
    Engine::Runtime::Step();
    for (const auto& e : Log())
        EXPECT_NE(e.rfind("late.", 0), 0u) << e;
}

TEST_F(EventControllerTest, NestedRaiseIsDeliveredBeforeTheOuterRaiseContinues) {
    Tree t;
    Load("s", [&] { t = BuildTree(); });
    t.c1->onEvent = [](std::string_view e) {
        // The inner event reaches c1 too, so without this check the handler would raise it again
        // without end.
        if (e == "outer") EventController::RaiseEvent("inner");
    };
    Log().clear();
    EventController::RaiseEvent("outer");
    // The inner raise runs through all five participants, including s1 and s1a which already had
    // the outer one, before c1a and c2 hear the outer event.
    EXPECT_EQ(Log(),
              (Strings{"s1.event:outer", "s1a.event:outer", "c1.event:outer", "s1.event:inner",
                       "s1a.event:inner", "c1.event:inner", "c1a.event:inner", "c2.event:inner",
                       "c1a.event:outer", "c2.event:outer"}));
}

TEST_F(EventControllerTest, ErrorInAListenerReachesTheRaiserAndStopsThatDelivery) {
    Tree t;
    Load("s", [&] { t = BuildTree(); });
    t.c1->onEvent = [](std::string_view) { throw std::runtime_error("listener failed"); };
    Log().clear();
    EXPECT_THROW(EventController::RaiseEvent("x"), std::runtime_error);
    // Probe records before it runs onEvent, so c1 appears although it threw; c1a and c2 were still
    // to come and miss the event.
    EXPECT_EQ(Log(), (Strings{"s1.event:x", "s1a.event:x", "c1.event:x"}));
}

TEST_F(EventControllerTest, ForwardsFrameStepsPauseAndQuit) {
    Tree t;
    Load("s", [&] { t = BuildTree(); });
    Engine::Runtime::RunFrames(3);  // 3/60 s: at least one fixed step of 0.02 s
    EXPECT_FLOAT_EQ(t.c1->lastUpdateDt, Engine::Time::deltaTime());
    EXPECT_FLOAT_EQ(t.c1->lastLateDt, Engine::Time::deltaTime());
    EXPECT_FLOAT_EQ(t.c1->lastFixedDt, Engine::Time::fixedDeltaTime());

    Log().clear();
    Engine::Runtime::SetApplicationPaused(true);
    Engine::Runtime::SetApplicationPaused(false);
    // Shutdown is what produces the quit calls; they follow the same order as start-up.
    Engine::Runtime::Shutdown();
    EXPECT_EQ(Calls("pause").size(), 5u);
    EXPECT_EQ(Calls("resume").size(), 5u);
    EXPECT_EQ(Calls("quit"), (Strings{"s1.quit", "s1a.quit", "c1.quit", "c1a.quit", "c2.quit"}));
}

TEST_F(EventControllerTest, RaiseWithoutLiveControllerIsDropped) {
    GameObject* listener = GameObject::Create("lonely");
    listener->AddComponent<Probe>("lonely");
    EventController::RaiseEvent("x");
    EventController::RaiseEventDelay(0.1f, "y");
    // 20 frames outlast the 0.1 s delay, so a delayed raise that had been kept would show up. The
    // empty log also shows that a probe gets no lifecycle calls without a controller.
    Engine::Runtime::RunFrames(20);
    EXPECT_TRUE(Log().empty());
}

TEST_F(EventControllerTest, DelayedRaiseWaitsForGameTimeAndPausesWithIt) {
    Tree t;
    Load("s", [&] { t = BuildTree(); });
    Engine::Runtime::Step();
    auto heard = [] { return !Calls("event:later").empty(); };

    // The wait starts at normal speed and is frozen before any frame passes, so the full 0.5 s is
    // still due when time resumes.
    EventController::RaiseEventDelay(0.5f, "later", Tavo::EventParam({}, 7));
    Engine::Time::SetTimeScale(0.0f);
    Engine::Runtime::RunFrames(120);  // two seconds of real time, no game time
    EXPECT_FALSE(heard());

    Engine::Time::SetTimeScale(1.0f);
    const float resumedAt = Engine::Time::time();
    ASSERT_TRUE(Engine::Runtime::RunUntil(heard, 120));
    // Measured in game time from the moment of resuming, with two frames of tolerance for the
    // frame in which the delay runs out.
    EXPECT_NEAR(Engine::Time::time() - resumedAt, 0.5f, 2.0f / 60.0f);
    EXPECT_EQ(Calls("event:later").size(), 5u);
}

TEST_F(EventControllerTest, DelayedRaiseDiesWithTheControllerThatWaits) {
    Tree t;
    Load("a", [&] { t = BuildTree(); });
    Engine::Runtime::Step();
    EventController::RaiseEventDelay(0.2f, "later");
    // A new scene brings a new live controller; the persistent s1 hears its bus, but
    // the old controller's pending raise is gone with it.
    Load("b", [] { MakeEventRoot(); });
    // One second of frames, well past the 0.2 s delay.
    Engine::Runtime::RunFrames(60);
    ASSERT_NE(EventController::Instance(), nullptr);
    EventController::RaiseEvent("now");
    EXPECT_EQ(Calls("event:later"), Strings{});
    // The new controller has no children of its own, so just the probes under the surviving static
    // container answer.
    EXPECT_EQ(Calls("event:now"), (Strings{"s1.event:now", "s1a.event:now"}));
}

TEST_F(EventControllerTest, NewSceneControllerReplacesLiveOneAndDuplicateContainerGoes) {
    // Weak references can still be asked after their target is destroyed, which is what the checks
    // below do.
    Engine::WeakRef<EventController> first;
    Engine::WeakRef<Tavo::StaticObjectsContainer> firstContainer;
    Load("a", [&] {
        GameObject* parent = MakeStaticRoot("StaticA");
        AddProbe(parent, "sa");
        // Kept across loads, so the scene change alone would not remove it; its disappearance
        // below comes from the newcomer replacing it.
        GameObject* root = MakeEventRoot(/*dontDestroy=*/true);
        AddProbe(root, "a");
        first = root->GetComponent<EventController>();
        firstContainer = parent->parent()->GetComponent<Tavo::StaticObjectsContainer>();
    });
    Engine::Runtime::Step();

    Engine::WeakRef<Tavo::StaticObjectsContainer> secondContainer;
    Log().clear();
    Load("b", [&] {
        GameObject* parent = MakeStaticRoot("StaticB");
        AddProbe(parent, "sb");
        secondContainer = parent->parent()->GetComponent<Tavo::StaticObjectsContainer>();
        AddProbe(MakeEventRoot(), "b");
    });
    Engine::Runtime::Step();

    EXPECT_FALSE(first) << "the old live controller is destroyed";
    ASSERT_NE(EventController::Instance(), nullptr);
    EXPECT_FALSE(secondContainer) << "a second static container is destroyed";
    ASSERT_TRUE(firstContainer);
    EXPECT_EQ(EventController::StaticObjects(), firstContainer.Get());
    // The log was cleared before the second load, so sa is awakened again by the new controller.
    // The duplicate container's sb is not awakened at all.
    EXPECT_EQ(Calls("awake"), (Strings{"sa.awake", "b.awake"}));
    EventController::RaiseEvent("x");
    EXPECT_EQ(Calls("event:x"), (Strings{"sa.event:x", "b.event:x"}));
    EXPECT_TRUE(errors.empty());
}

TEST_F(EventControllerTest, TwoNewcomersInOneLoadStopStartUp) {
    Load("bad", [] {
        AddProbe(MakeEventRoot(), "x");
        AddProbe(MakeEventRoot(), "y");
    });
    Engine::Runtime::RunFrames(3);
    EventController::RaiseEvent("e");

    // Two controllers arriving together give one error and neither becomes the instance, whereas
    // replacing the controller of an earlier scene gives no error.
    EXPECT_EQ(errors, Strings{"More than 1 EventController on Scene"});
    EXPECT_EQ(EventController::Instance(), nullptr);
    EXPECT_EQ(Tavo::Controllers::Get<EventController>(), nullptr);
    // Start-up stops before the locate phase, so not even registrations are recorded.
    EXPECT_TRUE(Log().empty());

    // The next load is checked again and comes up normally.
    Load("good", [] { AddProbe(MakeEventRoot(), "z"); });
    Engine::Runtime::Step();
    EXPECT_NE(EventController::Instance(), nullptr);
    EXPECT_EQ(Calls("awake"), Strings{"z.awake"});
}

namespace {
class FakeConsent : public Engine::Behaviour, public Tavo::IConsentGate {
public:
    void StartGetConsent(std::function<void()> done) override {
        ++asked;
        // The callback is stored instead of called, so the test decides when consent arrives. It
        // is kept after use, which lets Grant report twice.
        m_done = std::move(done);
    }
    void Grant() {
        if (m_done) m_done();
    }
    int asked = 0;

private:
    std::function<void()> m_done;
};
}  // namespace

TEST_F(EventControllerTest, ConsentGateDefersInitialisationUntilDone) {
    FakeConsent* consent = nullptr;
    Tree t;
    Load("s", [&] {
        consent = GameObject::Create("Consent")->AddComponent<FakeConsent>();
        t = BuildTree();
    });
    // Several frames pass so that asked == 1 shows the gate is asked once and not per frame.
    Engine::Runtime::RunFrames(5);
    EventController::RaiseEvent("during");

    EXPECT_EQ(consent->asked, 1);
    EXPECT_TRUE(Calls("awake").empty());
    EXPECT_TRUE(Calls("update").empty());
    EXPECT_TRUE(Calls("event:during").empty());
    // The controller's object stays inactive while it waits, and Grant switches it back on.
    EXPECT_FALSE(EventController::Instance()->gameObject()->activeSelf());
    // Locating runs before the gate, so lookups work although no awake has happened.
    EXPECT_NE(Tavo::Controllers::Get<Probe>(), nullptr) << "registries already answer";
    EXPECT_NE(Tavo::Pool::Get<GroupProbe>(), nullptr);

    consent->Grant();
    consent->Grant();  // a second report changes nothing
    EXPECT_TRUE(EventController::Instance()->gameObject()->activeSelf());
    // Checked before any step: Grant itself runs the awake phase, while start and update are
    // checked after the next frame.
    EXPECT_EQ(Calls("awake").size(), 5u);
    Engine::Runtime::Step();
    EXPECT_EQ(Calls("awake").size(), 5u);
    EXPECT_EQ(Calls("start").size(), 5u);
    EXPECT_EQ(Calls("update").size(), 5u);
}
