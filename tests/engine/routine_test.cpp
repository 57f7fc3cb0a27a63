/*
 * Checks on which frame a coroutine resumes after each kind of wait, and when its frame is
 * destroyed. Routines are started on a Host component and run at once up to their first wait, then
 * move on as Runtime steps frames. Tests follow them through counters and logs owned by the test
 * body, which outlive the routines. Frame numbers matter throughout, so Runtime is reset around
 * each test and between the rounds of looped ones.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/time.h"

using namespace Engine;

namespace {
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::Reset(); }
    void TearDown() override { Runtime::Reset(); }
};

struct Host : Behaviour {};

// Placed as a local in a routine, it counts how often that routine's frame is destroyed, whether
// by finishing or by being stopped.
struct Guard {
    int* destroyed;
    ~Guard() { ++*destroyed; }
};

Routine Child(std::vector<int>& log) {
    log.push_back(2);
    co_await NextFrame();
    log.push_back(3);
}

Routine Parent(std::vector<int>& log) {
    log.push_back(1);
    co_await Child(log);
    log.push_back(4);
    co_await WaitForSeconds(0.0f);
    log.push_back(5);
}

// The loop has no exit, so the guard's count can rise only when the routine is stopped from
// outside.
Routine Forever(int* destroyed, int* ticks) {
    Guard g{destroyed};
    for (;;) {
        ++*ticks;
        co_await NextFrame();
    }
}
}  // namespace

TEST_F(RoutineTest, SubRoutineAndZeroWaitEachLastAFrame) {
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    std::vector<int> log;
    host->StartCoroutine(Parent(log));
    // Starting runs the parent straight into the child, up to the child's first wait.
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    Runtime::Step();
    // When the child ends, the parent goes on in the same frame and stops at the zero wait, which
    // still costs a frame of its own.
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    Runtime::Step();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(RoutineTest, ScaledWaitFollowsGameTime) {
    Runtime::Configure({.headless = true, .frameTime = 0.1});
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    bool done = false;
    // The flag is passed as a parameter, not captured: the lambda is a temporary, gone after this
    // statement, and the waiting routine would be left with a dangling capture.
    host->StartCoroutine([](bool& d) -> Routine {
        co_await WaitForSeconds(0.45f);
        d = true;
    }(done));
    Time::SetTimeScale(0.0f);
    Runtime::RunFrames(10);
    EXPECT_FALSE(done);
    Time::SetTimeScale(1.0f);
    // Frames of 0.1 s add up to 0.4 s here, short of 0.45 s; the next one reaches 0.5 s. The ten
    // frames at time scale 0 count for nothing.
    Runtime::RunFrames(4);
    EXPECT_FALSE(done);
    Runtime::Step();
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, OwnerDeactivatedOrDestroyedNeverResumes) {
    for (bool destroy : {false, true}) {
        Runtime::Reset();
        GameObject* go = GameObject::Create("host");
        Host* host = go->AddComponent<Host>();
        int destroyed = 0;
        int ticks = 0;
        host->StartCoroutine(Forever(&destroyed, &ticks));
        Runtime::Step();
        // One tick from the start and one from the step.
        EXPECT_EQ(ticks, 2);
        if (destroy)
            Object::Destroy(go);
        else
            go->SetActive(false);
        Runtime::RunFrames(3);
        // Destroy takes effect at the end of the frame it was asked in.
        EXPECT_EQ(ticks, destroy ? 3 : 2) << (destroy ? "destroyed" : "deactivated");
        EXPECT_EQ(destroyed, 1) << "the frame's locals are unwound";
    }
}

namespace {
// Logs what happens in a frame, in order, as "<what>@<frame>".
std::vector<std::string> g_events;
void Note(const std::string& what) {
    g_events.push_back(what + "@" + std::to_string(Time::frameCount()));
}

struct FrameLogger : Behaviour {
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
};

// Both parameters are copies held in the routine's frame, so the values captured inside the wait
// function stay valid until the wait is over.
Routine WaitThenNote(std::string name, std::function<Routine()> wait) {
    co_await wait();
    Note(name);
}
}  // namespace

TEST_F(RoutineTest, WaitsEndOnTheExpectedFrameUnderAFixedStep) {
    struct Case {
        const char* name;
        float timeScale;
        std::function<Routine()> wait;
        int frame;  // frame (1-based, 60 fps) on which the routine resumes
    };
    // Each call returns a function that makes a fresh wait, which the table can store and start
    // later.
    auto seconds = [](float s) { return [s]() -> Routine { co_await WaitForSeconds(s); }; };
    auto realtime = [](float s) {
        return [s]() -> Routine { co_await WaitForSecondsRealtime(s); };
    };
    // At 60 fps, 0.2 s is 12 frames. Half speed doubles that to 24 for game time but leaves real
    // time at 12.
    const Case cases[] = {
        {"0.2 s", 1.0f, seconds(0.2f), 12},
        {"0.5 s", 1.0f, seconds(0.5f), 30},
        {"1 s", 1.0f, seconds(1.0f), 60},
        {"0.2 s at half speed", 0.5f, seconds(0.2f), 24},
        {"0.2 s real time at half speed", 0.5f, realtime(0.2f), 12},
        {"0 s", 1.0f, seconds(0.0f), 1},
        {"next frame", 1.0f, [] { return []() -> Routine { co_await NextFrame(); }(); }, 1},
    };
    for (const Case& c : cases) {
        Runtime::Reset();
        g_events.clear();
        Time::SetTimeScale(c.timeScale);
        Host* host = GameObject::Create("host")->AddComponent<Host>();
        host->StartCoroutine(WaitThenNote("resumed", c.wait));
        // The extra frames let a late routine show up with its wrong frame number, or a repeated
        // one with a second entry.
        Runtime::RunFrames(c.frame + 5);
        EXPECT_EQ(g_events, (std::vector<std::string>{"resumed@" + std::to_string(c.frame)}))
            << c.name;
    }
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
    g_events.clear();
    GameObject::Create("logger")->AddComponent<FrameLogger>();
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    // Frame 1 passes before the routine starts, so its first resume falls on frame 2.
    Runtime::Step();
    g_events.clear();
    host->StartCoroutine([]() -> Routine {
        co_await NextFrame();
        Note("routine");
        co_await WaitForEndOfFrame();
        Note("end of frame");
        co_await WaitForEndOfFrame();
        Note("next end of frame");
        co_await WaitUntil([] { return Time::frameCount() >= 5; });
        Note("until");
    }());
    Runtime::RunFrames(4);
    // A routine resumes between Update and LateUpdate. A second end-of-frame wait, begun at the
    // end of frame 2, lasts until the end of frame 3 and does not end at once. Frame 4 has no
    // routine entry because the condition holds only from 5.
    std::vector<std::string> expected = {
        "Update@2",     "routine@2",           "LateUpdate@2", "end of frame@2", "Update@3",
        "LateUpdate@3", "next end of frame@3", "Update@4",     "LateUpdate@4",   "Update@5",
        "until@5",      "LateUpdate@5"};
    EXPECT_EQ(g_events, expected);
}

TEST_F(RoutineTest, StopAllCoroutinesStopsOnlyThatOwnersRoutines) {
    Host* a = GameObject::Create("a")->AddComponent<Host>();
    Host* b = GameObject::Create("b")->AddComponent<Host>();
    int aDestroyed = 0, aTicks = 0, bDestroyed = 0, bTicks = 0;
    a->StartCoroutine(Forever(&aDestroyed, &aTicks));
    a->StartCoroutine(Forever(&aDestroyed, &aTicks));
    Coroutine single = b->StartCoroutine(Forever(&bDestroyed, &bTicks));
    Runtime::Step();
    a->StopAllCoroutines();
    EXPECT_EQ(aDestroyed, 2);
    Runtime::RunFrames(2);
    // Two routines share this counter: two ticks at the start and two in the step, then none after
    // the stop. The single routine of the other owner reaches 4 by running two frames more.
    EXPECT_EQ(aTicks, 4);
    EXPECT_EQ(bTicks, 4);
    EXPECT_TRUE(RoutineScheduler::IsRunning(single));
    b->StopCoroutine(single);
    EXPECT_FALSE(RoutineScheduler::IsRunning(single));
    EXPECT_EQ(bDestroyed, 1);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0);
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnerStopsSafely) {
    GameObject* go = GameObject::Create("host");
    Host* host = go->AddComponent<Host>();
    int destroyed = 0;
    bool resumedAfter = false;
    // The destroy call comes from inside the running routine, so its owner must last until the
    // routine waits again. The owner is gone by the end of that frame, and the line after the wait
    // is not reached.
    host->StartCoroutine([](GameObject* self, int* d, bool* after) -> Routine {
        Guard g{d};
        co_await NextFrame();
        Object::Destroy(self);
        co_await NextFrame();
        *after = true;
    }(go, &destroyed, &resumedAfter));
    Runtime::RunFrames(4);
    EXPECT_FALSE(resumedAfter);
    // Exactly one: the frame is destroyed with its owner and not a second time.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(RoutineScheduler::RunningCount(), 0);
}
