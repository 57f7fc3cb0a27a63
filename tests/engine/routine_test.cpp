#include <gtest/gtest.h>

#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/time.h"

using namespace Engine;

namespace {
class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::ResetForTests(); }
    void TearDown() override { Runtime::ResetForTests(); }
};

struct Host : Behaviour {};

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
    EXPECT_EQ(log, (std::vector<int>{1, 2}));
    Runtime::Step();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));
    Runtime::Step();
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST_F(RoutineTest, ScaledWaitFollowsGameTime) {
    Runtime::Configure({.headless = true, .frameTime = 0.1});
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    bool done = false;
    host->StartCoroutine([](bool& d) -> Routine {
        co_await WaitForSeconds(0.45f);
        d = true;
    }(done));
    Time::SetTimeScale(0.0f);
    Runtime::RunFrames(10);
    EXPECT_FALSE(done);
    Time::SetTimeScale(1.0f);
    Runtime::RunFrames(4);
    EXPECT_FALSE(done);
    Runtime::Step();
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, OwnerDeactivatedOrDestroyedNeverResumes) {
    for (bool destroy : {false, true}) {
        Runtime::ResetForTests();
        GameObject* go = GameObject::Create("host");
        Host* host = go->AddComponent<Host>();
        int destroyed = 0;
        int ticks = 0;
        host->StartCoroutine(Forever(&destroyed, &ticks));
        Runtime::Step();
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
