// The skeletal animation stand-in: tracks, loops, queued entries, completion notices.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/skeleton_animation.h"

namespace {

using Engine::SkeletonAnimation;

// Each test plays named animations on a fresh skeleton and checks the completion notices, which
// the listener collects in completed by animation name and in order of arrival. Time moves through
// direct Advance calls or, in the last test, through the runtime's frames.
class SkeletonAnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Runtime::Reset();
        skeleton = Engine::GameObject::Create("skeleton")->AddComponent<SkeletonAnimation>();
        // Lengths are set before any test plays these names; the time steps below are chosen
        // around 0.5 s and 0.25 s.
        skeleton->SetAnimationDuration("animation", 0.5f);
        skeleton->SetAnimationDuration("idle", 0.25f);
        skeleton->AddCompleteListener(
            [this](const Engine::TrackEntry& e) { completed.push_back(e.animation); });
    }
    void TearDown() override { Engine::Runtime::Reset(); }
    SkeletonAnimation* skeleton = nullptr;
    std::vector<std::string> completed;
};

TEST_F(SkeletonAnimationTest, OneShotCompletesOnceAndHoldsItsLastPose) {
    skeleton->SetAnimation(0, "animation", false);
    skeleton->Advance(0.4f);
    EXPECT_TRUE(completed.empty());
    // 0.4 + 0.2 = 0.6 s passes the 0.5 s end and raises the notice; the further second must not
    // raise another.
    skeleton->Advance(0.2f);
    skeleton->Advance(1.0f);
    EXPECT_EQ(completed, std::vector<std::string>{"animation"});
    ASSERT_NE(skeleton->GetCurrent(0), nullptr);
    EXPECT_TRUE(skeleton->GetCurrent(0)->complete);
}

TEST_F(SkeletonAnimationTest, LoopNotifiesEveryPassAndHandsOverToQueuedEntry) {
    skeleton->SetAnimation(0, "idle", true);
    skeleton->AddAnimation(0, "animation", false, 0.0f);
    skeleton->Advance(0.3f);   // first pass of idle ends
    skeleton->Advance(0.01f);  // queued entry starts
    EXPECT_EQ(skeleton->GetCurrent(0)->animation, "animation");
    EXPECT_EQ(skeleton->History(), (std::vector<std::string>{"idle", "animation"}));
    // The queued entry has barely begun its 0.5 s, so only the idle pass has been reported.
    EXPECT_EQ(completed, std::vector<std::string>{"idle"});
}

TEST_F(SkeletonAnimationTest, UnknownNamePlaysNothingAndSetReplacesQueue) {
    EXPECT_EQ(skeleton->SetAnimation(1, "missing", false), nullptr);
    EXPECT_EQ(skeleton->GetCurrent(1), nullptr);
    skeleton->SetAnimation(0, "idle", false);
    skeleton->AddAnimation(0, "idle", false, 0.0f);
    skeleton->SetAnimation(0, "animation", false);
    skeleton->Advance(0.6f);
    // The first step finishes the 0.5 s animation; the second would give a surviving queued idle
    // time to start and show up in completed.
    skeleton->Advance(0.6f);
    EXPECT_EQ(completed, std::vector<std::string>{"animation"});
}

TEST_F(SkeletonAnimationTest, FrameLoopAdvancesTracks) {
    skeleton->SetAnimation(0, "animation", false);
    // 40/60 is about 0.67 s, past the 0.5 s end without any direct Advance call.
    Engine::Runtime::RunFrames(40);  // 40 frames of 1/60 s
    EXPECT_EQ(completed, std::vector<std::string>{"animation"});
}

}  // namespace
