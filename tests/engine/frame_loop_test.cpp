/*
 * Drives the frame loop by hand and checks the order of phases, hooks and routines within a frame,
 * how fixed steps follow scaled time, and that hooks still run correctly as behaviours come and
 * go. The order test has every participant append a name to one shared log and compares the whole
 * log. The fixture clears that log and resets the runtime before each test, and afterwards removes
 * the systems the test added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/time.h"

using namespace Engine;

namespace {
std::vector<std::string> g_order;

struct PhaseLogger : Behaviour {
    int fixed = 0;
    void Start() override { g_order.push_back("Start"); }
    void FixedUpdate() override {
        // Only the first call is logged, so the expected order does not depend on how many fixed
        // steps a frame holds; the counter still counts them all.
        if (fixed++ == 0) g_order.push_back("FixedUpdate");
    }
    void Update() override { g_order.push_back("Update"); }
    void LateUpdate() override { g_order.push_back("LateUpdate"); }
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        g_order.clear();
    }
    void TearDown() override {
        for (int id : m_systems)
            Runtime::RemoveSystem(id);
        Runtime::Reset();
    }
    void AddLoggingSystem(FramePhase phase, std::string name) {
        // The name is captured by value because the system runs long after this call has returned.
        m_systems.push_back(Runtime::AddSystem(phase, [name] { g_order.push_back(name); }));
    }
    std::vector<int> m_systems;
};
}  // namespace

TEST_F(FrameLoopTest, PhasesRunInTheDocumentedOrder) {
    AddLoggingSystem(FramePhase::Input, "Input");
    AddLoggingSystem(FramePhase::AfterUpdate, "AfterUpdate");
    AddLoggingSystem(FramePhase::Render, "Render");
    AddLoggingSystem(FramePhase::EndOfFrame, "EndOfFrame");
    GameObject* go = GameObject::Create("logger");
    auto* logger = go->AddComponent<PhaseLogger>();
    // The lambda captures nothing on purpose: the lambda object is gone after this statement,
    // while the coroutine resumes later and would read captures through it.
    logger->StartCoroutine([]() -> Routine {
        co_await NextFrame();
        g_order.push_back("routine");
        co_await WaitForEndOfFrame();
        g_order.push_back("end-of-frame routine");
    }());
    struct DestroyWatcher : Behaviour {
        void OnDestroy() override { g_order.push_back("destroy"); }
    };
    GameObject* doomed = GameObject::Create("doomed");
    doomed->AddComponent<DestroyWatcher>();
    // Requested before the frame even begins, yet "destroy" has to be the last entry.
    Object::Destroy(doomed);
    // A fixed step as long as one 60 fps frame, so that the single Step below has time for a
    // FixedUpdate.
    Time::SetFixedDeltaTime(1.0f / 60.0f);

    Runtime::Step();
    // NextFrame was awaited before the first Step, so that Step already resumes the routine, after
    // Update; its second wait ends in the same frame, after Render.
    std::vector<std::string> expected = {
        "Input",      "Start",  "FixedUpdate",          "Update",     "routine", "AfterUpdate",
        "LateUpdate", "Render", "end-of-frame routine", "EndOfFrame", "destroy"};
    EXPECT_EQ(g_order, expected);
}

TEST_F(FrameLoopTest, FixedUpdateKeepsItsOwnStepAcrossFrames) {
    auto* logger = GameObject::Create("logger")->AddComponent<PhaseLogger>();
    Runtime::RunFrames(60);  // one second at 60 fps, fixed step 0.02 s
    EXPECT_EQ(logger->fixed, 50);
    Time::SetTimeScale(0.5f);
    Runtime::RunFrames(60);
    // At half speed 60 frames bring 0.5 s of scaled time, which is 25 more steps of 0.02 s.
    EXPECT_EQ(logger->fixed, 75) << "fixed steps follow scaled time";
    EXPECT_EQ(Time::frameCount(), 120);
    // Scaled time is 1 s + 0.5 s; the unscaled clocks count both seconds in full.
    EXPECT_NEAR(Time::time(), 1.5f, 1e-4f);
    EXPECT_NEAR(Time::unscaledTime(), 2.0f, 1e-4f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-4f);
}

// Behaviours that do not override a per-frame hook leave that hook's list after the
// first frame; the lists must stay right while many behaviours come and go.
TEST_F(FrameLoopTest, HookListsSurviveChurnOfBehavioursWithoutFrameHooks) {
    struct LateOnly : Behaviour {
        int late = 0;
        void LateUpdate() override { ++late; }
    };
    struct UpdateOnly : Behaviour {
        int updates = 0;
        void Update() override { ++updates; }
    };
    struct Plain : Behaviour {};

    GameObject* host = GameObject::Create("host");
    auto* late = host->AddComponent<LateOnly>();
    std::vector<GameObject*> churn;
    for (int i = 0; i < 200; ++i)
        churn.push_back(GameObject::Create("plain"));
    for (GameObject* g : churn)
        g->AddComponent<Plain>();
    // Added after the 200 plain behaviours, while LateOnly came before them, so the entries that
    // leave the lists lie between two that must stay.
    auto* update = host->AddComponent<UpdateOnly>();
    Runtime::RunFrames(2);
    for (GameObject* g : churn)
        Object::Destroy(g);
    Runtime::RunFrames(2);  // destroyed, then the lists compact
    for (int i = 0; i < 100; ++i)
        GameObject::Create("plain")->AddComponent<Plain>();
    Runtime::RunFrames(3);

    // The runs above add up to 2 + 2 + 3 = 7 frames, and neither hook may miss one or run twice in
    // one.
    EXPECT_EQ(update->updates, 7);
    EXPECT_EQ(late->late, 7);
    // The two on the host and the 100 plain ones made last; the first 200 are gone.
    EXPECT_EQ(Runtime::BehaviourCount(), 102);
}
