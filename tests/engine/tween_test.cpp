/*
 * Checks the tween system frame by frame: plain tweens, sequences, delays, loops, pausing, killing
 * and callbacks. The fixture runs the runtime headless with a fixed frame of 1/60 s, so a duration
 * turns into an exact number of steps, and tests compare frame numbers as well as values. Tweens
 * advance when the runtime steps; a kill or a completing kill acts inside the call itself. Many
 * tweens write to local variables through references, so they must not be stepped after those
 * variables are gone. The reset in TearDown drops what is left without running callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/easing.h"
#include "engine/game_object.h"
#include "engine/runtime.h"
#include "engine/time.h"
#include "engine/tween.h"

using namespace Engine;

namespace {
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Reset();
        Runtime::Configure({.headless = true, .frameTime = 1.0 / 60.0});
    }
    void TearDown() override { Runtime::Reset(); }

    // A float animated by a tween, with the frame (1-based) on which it completed.
    struct Probe {
        float value = 0.0f;
        // Zero means not completed, which works because the first step is frame 1.
        int completedOnFrame = 0;
        int updates = 0;
        int kills = 0;
    };
    // The callbacks hold a reference to the probe, so it must outlive the tween's last update. The
    // ease is left unset and therefore follows the OutQuad curve, unless the caller chooses
    // another.
    Tween FloatTo(Probe& p, float to, float duration) {
        // The value type comes from the end value.
        return DOTween::To([&p] { return p.value; }, [&p](float v) { p.value = v; }, to, duration)
            .OnUpdate([&p] { ++p.updates; })
            .OnComplete([&p] { p.completedOnFrame = Time::frameCount(); })
            .OnKill([&p] { ++p.kills; });
    }
};
}  // namespace

TEST(EasingTest, EndpointsAreExactAndMidpointsMatchTheStandardCurves) {
    const Ease all[] = {Ease::Unset,     Ease::Linear,     Ease::InSine,     Ease::OutSine,
                        Ease::InOutSine, Ease::InQuad,     Ease::OutQuad,    Ease::InOutQuad,
                        Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,
                        Ease::OutQuart,  Ease::InOutQuart, Ease::InBack,     Ease::OutBack,
                        Ease::InOutBack};
    for (Ease e : all) {
        // Compared exactly, not nearly: a curve that ended at 0.9999999 would leave an animated
        // object just short of its target.
        EXPECT_EQ(EaseEvaluate(e, 0.0f), 0.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseEvaluate(e, 1.0f), 1.0f) << static_cast<int>(e);
        EXPECT_EQ(EaseEvaluate(e, -0.5f), 0.0f) << "clamped below";
        EXPECT_EQ(EaseEvaluate(e, 1.5f), 1.0f) << "clamped above";
    }
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // Worked values: InOutQuad is 2 * 0.25² = 0.125 at a quarter and 1 - 2 * 0.25² = 0.875 at
    // three quarters; InOutQuart at a quarter is 8 * 0.25⁴ = 0.03125.
    const Case cases[] = {
        {Ease::Unset, 0.5f, 0.75f},  // the default is OutQuad
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuart, 0.5f, 0.9375f},
        {Ease::InOutQuart, 0.25f, 0.03125f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(3.14159265f / 4.0f)},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4.0f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutCubic, 0.5f, 0.5f},
        // Back with overshoot 1.70158: dips below 0 going in, passes 1 coming out.
        {Ease::InBack, 0.5f, 2.70158f * 0.125f - 1.70158f * 0.25f},
        {Ease::OutBack, 0.5f, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},
        {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(EaseEvaluate(c.ease, c.t), c.expected, 1e-5f)
            << static_cast<int>(c.ease) << " at " << c.t;
    // At 0.2 the curve gives 2.70158 * 0.008 - 1.70158 * 0.04, about -0.046. Clamping applies to
    // the time, not to the result, so the overshoot survives.
    EXPECT_LT(EaseEvaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EaseEvaluate(Ease::OutBack, 0.8f), 1.0f);
}

TEST_F(TweenTest, CompletesOnTheFrameItsDurationIsReachedWithTheExactEndValue) {
    struct Case {
        float duration;
        float delay;
        int completeFrame;
    };
    // 60 fps: 0.2 s is 12 frames; a delay adds its own frames; 0 s ends on the first update.
    const Case cases[] = {{0.2f, 0.0f, 12}, {0.2f, 0.1f, 18}, {0.0f, 0.0f, 1}, {0.5f, 0.0f, 30}};
    for (const Case& c : cases) {
        // Starts the frame count again, so each case can state its completion frame counted from
        // 1.
        Runtime::Reset();
        Probe p;
        p.value = 2.0f;
        FloatTo(p, 7.5f, c.duration).SetDelay(c.delay).SetEase(Ease::Linear);
        // Stops one frame early to prove that the tween does not finish too soon. For the case
        // without duration this runs no frame at all.
        Runtime::RunFrames(c.completeFrame - 1);
        EXPECT_EQ(p.completedOnFrame, 0) << c.duration << "+" << c.delay;
        EXPECT_NE(p.value, 7.5f);
        Runtime::Step();
        EXPECT_EQ(p.completedOnFrame, c.completeFrame) << c.duration << "+" << c.delay;
        // Exact equality holds only if the last update gives the end value itself, not a rounded
        // interpolation.
        EXPECT_EQ(p.value, 7.5f);
        // A natural end also runs the kill callback, once.
        EXPECT_EQ(p.kills, 1);
    }
}

TEST_F(TweenTest, StartValueIsReadWhenTheTweenFirstPlaysAfterItsDelay) {
    Probe p;
    FloatTo(p, 10.0f, 0.1f).SetDelay(0.05f).SetEase(Ease::Linear);
    Runtime::Step();
    p.value = 4.0f;  // changed during the delay: the tween starts from here
    Runtime::RunFrames(5);
    EXPECT_GT(p.value, 4.0f);
    EXPECT_LT(p.value, 10.0f);
    float half = p.value;
    // Six frames are 0.1 s, and 0.05 s of that was delay. Half of the duration has played, so the
    // value is 4 + 6 * 0.5 = 7.
    EXPECT_NEAR(half, 4.0f + 6.0f * (1.0f / 60.0f * 6 - 0.05f) / 0.1f, 1e-3f);
}

TEST_F(TweenTest, KillByIdWithAndWithoutComplete) {
    Probe a, b, other;
    FloatTo(a, 1.0f, 1.0f).SetId("falling_7");
    FloatTo(b, 1.0f, 1.0f).SetId("falling_7");
    FloatTo(other, 1.0f, 1.0f).SetId("falling_8");
    Runtime::Step();
    EXPECT_TRUE(DOTween::IsTweening("falling_7"));
    // The result is the number of tweens killed; both carry the id, and "falling_8" is left alone.
    EXPECT_EQ(DOTween::Kill("falling_7"), 2);
    EXPECT_FALSE(DOTween::IsTweening("falling_7"));
    EXPECT_EQ(a.kills, 1);
    EXPECT_EQ(a.completedOnFrame, 0);
    EXPECT_LT(a.value, 1.0f) << "kept where it was";
    float frozen = a.value;
    Runtime::RunFrames(3);
    EXPECT_EQ(a.value, frozen) << "a killed tween never runs again";

    EXPECT_EQ(DOTween::Kill("falling_8", true), 1);
    EXPECT_EQ(other.value, 1.0f) << "completing jumps to the end value";
    // Equal to the current frame because the completion callback ran inside Kill, without waiting
    // for a step.
    EXPECT_EQ(other.completedOnFrame, Time::frameCount());
    EXPECT_EQ(other.kills, 1);
    EXPECT_EQ(DOTween::Kill("falling_8"), 0);
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
}

// Killing by id looks the id up instead of reading every tween: what it finds must
// follow renamed tweens and records reused for new tweens, and kill oldest first.
TEST_F(TweenTest, KillByIdFindsTheTweensCarryingTheIdNow) {
    Probe renamed, reused, gone;
    // The second id replaces the first, so a search for "old_name" must find nothing although the
    // tween is still running.
    FloatTo(renamed, 1.0f, 1.0f).SetId("old_name").SetId("new_name");
    // Three frames long, so it is finished well within the ten frames below.
    FloatTo(gone, 1.0f, 0.05f).SetId("short_lived");
    Runtime::RunFrames(10);  // done and collected: its record is free again
    FloatTo(reused, 1.0f, 1.0f).SetId("newcomer");
    EXPECT_FALSE(DOTween::IsTweening("old_name"));
    EXPECT_EQ(DOTween::Kill("old_name"), 0);
    EXPECT_FALSE(DOTween::IsTweening("short_lived"));
    EXPECT_EQ(DOTween::Kill("short_lived"), 0);
    // If the freed record were still reachable through "short_lived", the kill above would have
    // hit this newer tween.
    EXPECT_EQ(reused.kills, 0);
    EXPECT_EQ(DOTween::Kill("newcomer"), 1);
    EXPECT_EQ(DOTween::Kill("new_name"), 1);
    EXPECT_EQ(renamed.kills, 1);

    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
        DOVirtual::DelayedCall(1.0f, [] {}).SetId("shared").OnKill([&order, i] {
            order.push_back(i);
        });
    Sequence s = DOTween::Sequence();
    // The id is on the child, not on the sequence. Killing by id must find it inside and leave the
    // sequence itself active.
    s.Append(DOVirtual::DelayedCall(1.0f, [] {}).SetId("shared").OnKill([&order] {
        order.push_back(3);
    }));
    EXPECT_EQ(DOTween::Kill("shared"), 4) << "inside a sequence too";
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3})) << "oldest first";
    EXPECT_TRUE(s.IsActive()) << "the sequence itself carries no id";
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
    Probe scaled, unscaled;
    FloatTo(scaled, 1.0f, 0.1f);
    FloatTo(unscaled, 1.0f, 0.1f).SetUpdate(true);
    bool delayedScaled = false, delayedUnscaled = false;
    DOVirtual::DelayedCall(0.1f, [&] { delayedScaled = true; });
    DOVirtual::DelayedCall(
        0.1f, [&] { delayedUnscaled = true; }, true);
    Time::SetTimeScale(0.0f);
    // Ten frames are more than the six that 0.1 s needs, so the scaled tweens would have finished
    // if time were running.
    Runtime::RunFrames(10);
    EXPECT_EQ(scaled.value, 0.0f);
    EXPECT_EQ(unscaled.value, 1.0f);
    EXPECT_FALSE(delayedScaled);
    EXPECT_TRUE(delayedUnscaled);
    Time::SetTimeScale(1.0f);
    // Exactly six frames: the time that passed while stopped must not count towards the scaled
    // tweens.
    Runtime::RunFrames(6);
    EXPECT_EQ(scaled.value, 1.0f);
    EXPECT_TRUE(delayedScaled);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelayAndCanBeKilledById) {
    int fired = 0;
    int firedOnFrame = 0;
    DOVirtual::DelayedCall(0.25f, [&] {
        ++fired;
        firedOnFrame = Time::frameCount();
    });
    // Killed after one frame, five before it is due. If it ran all the same, the count would be
    // 101 instead of 1.
    DOVirtual::DelayedCall(0.1f, [&] { fired += 100; }).SetId("later");
    Runtime::Step();
    DOTween::Kill("later");
    Runtime::RunFrames(40);
    EXPECT_EQ(fired, 1);
    // 0.25 s at 60 frames per second is 15 frames.
    EXPECT_EQ(firedOnFrame, 15);
}

TEST_F(TweenTest, DestroyedTargetNeverRunsAgainAndRunsNoCallbacks) {
    GameObject* go = GameObject::Create("block");
    Transform* t = go->transform();
    bool anyCallback = false;
    DOMoveX(t, 5.0f, 1.0f).OnComplete([&] { anyCallback = true; }).OnKill([&] {
        anyCallback = true;
    });
    Probe p;
    Sequence seq = DOTween::Sequence();
    // The probe is a plain float with no link to the object. SetTarget ties the whole sequence,
    // children included, to the object's life.
    seq.Append(FloatTo(p, 1.0f, 0.5f)).AppendCallback([&] { anyCallback = true; }).SetTarget(go);
    Runtime::Step();
    EXPECT_GT(t->position().x, 0.0f);
    Object::Destroy(go);
    Runtime::Step();  // destroyed at the end of this frame
    // Read after the step, since the object lives until the end of that frame and its tweens may
    // still move during it.
    float seen = p.value;
    Runtime::RunFrames(120);
    // Destruction differs from a kill: neither the completion nor the kill callbacks run.
    EXPECT_FALSE(anyCallback);
    EXPECT_EQ(p.value, seen);
    EXPECT_EQ(p.completedOnFrame, 0);
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
}

TEST_F(TweenTest, SequenceOrdersAppendJoinInsertIntervalAndCallbacks) {
    std::vector<std::string> log;
    auto mark = [&log](std::string what) {
        // The label is copied into the callback, while the frame number is read when it runs.
        return [&log, what] { log.push_back(what + "@" + std::to_string(Time::frameCount())); };
    };
    float x = 0.0f, y = 0.0f, z = 0.0f;
    Sequence seq = DOTween::Sequence();
    seq.AppendCallback(mark("begin"))
        .Append(DOTween::To<float>([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.1f)
                    .OnComplete(mark("x")))
        .Join(DOTween::To<float>([&] { return y; }, [&](float v) { y = v; }, 1.0f, 0.2f)
                  .OnComplete(mark("y")))
        .AppendInterval(0.1f)  // the timeline is 0.2 long here, so this ends at 0.3
        .AppendCallback(mark("after-interval"))
        .Insert(0.05f, DOTween::To<float>([&] { return z; }, [&](float v) { z = v; }, 1.0f, 0.05f)
                           .OnComplete(mark("z")))
        .InsertCallback(0.15f, mark("at-0.15"))
        .PrependInterval(0.1f)
        .OnComplete(mark("done"));
    // Appending x gives 0.1, joining y beside it stretches that to 0.2, the interval brings 0.3
    // and the prepended one 0.4. The inserted entries end earlier and add nothing.
    EXPECT_FLOAT_EQ(seq.Duration(), 0.4f);
    Runtime::RunFrames(30);
    // Frame n ends at n/60 s; with the 0.1 s prepended everything moves 6 frames later.
    // Entries that end on the same frame run in timeline order.
    std::vector<std::string> expected = {
        "begin@6", "x@12", "z@12", "at-0.15@15", "y@18", "after-interval@24", "done@24"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(x, 1.0f);
    EXPECT_EQ(y, 1.0f);
    EXPECT_EQ(z, 1.0f);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, AppendedTweensChainFromThePreviousEndValue) {
    GameObject* go = GameObject::Create("container");
    Transform* t = go->transform();
    t->SetPosition({0.0f, 3.0f, 0.0f});
    // The container bounce: down 0.1 in 0.1 s, then back up in 0.1 s.
    Sequence seq = DOTween::Sequence();
    // Both tweens are created while y is 3.0. The second must read its start when its turn comes;
    // a start read now would make it go from 3.0 to 3.0 and skip the way back up.
    seq.Append(DOMoveY(t, 2.9f, 0.1f)).Append(DOMoveY(t, 3.0f, 0.1f)).SetId("bounce_1");
    Runtime::RunFrames(6);
    EXPECT_FLOAT_EQ(t->position().y, 2.9f);
    // Half way through the second tween, so y must be strictly between the two ends.
    Runtime::RunFrames(3);
    EXPECT_GT(t->position().y, 2.9f);
    EXPECT_LT(t->position().y, 3.0f);
    Runtime::RunFrames(3);
    EXPECT_FLOAT_EQ(t->position().y, 3.0f);
    EXPECT_FALSE(DOTween::IsTweening("bounce_1"));
}

TEST_F(TweenTest, KillWithCompleteRunsTheRestOfASequence) {
    std::vector<std::string> log;
    float x = 0.0f;
    Sequence seq = DOTween::Sequence();
    seq.Append(DOTween::To<float>([&] { return x; }, [&](float v) { x = v; }, 5.0f, 1.0f))
        .AppendCallback([&] { log.push_back("cb"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); })
        .SetId("vfx_3");
    Runtime::Step();
    // Completing plays what is left in order: the tween jumps to its end, the appended callback
    // runs, then the completion and finally the kill callback.
    EXPECT_EQ(DOTween::Kill("vfx_3", true), 1);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"cb", "complete", "kill"}));
}

TEST_F(TweenTest, CallbacksMayKillStartAndCompleteTweens) {
    // A callback kills its own sequence, a sibling tween, and starts a new tween.
    Probe sibling, fresh;
    int after = 0;
    FloatTo(sibling, 1.0f, 1.0f).SetId("sibling");
    Sequence seq = DOTween::Sequence();
    // Three frames of waiting, after which both callbacks are due at the same moment. The first
    // kills the sequence, so the second must be dropped although its time has come.
    seq.AppendInterval(0.05f)
        .AppendCallback([&] {
            DOTween::Kill("sibling");
            DOTween::Kill("self");
            FloatTo(fresh, 1.0f, 0.05f);
        })
        .AppendCallback([&] { ++after; })
        .SetId("self");
    Runtime::RunFrames(3);
    EXPECT_EQ(sibling.kills, 1);
    EXPECT_EQ(after, 0) << "nothing runs after its sequence was killed";
    EXPECT_FALSE(seq.IsActive());
    Runtime::RunFrames(3);
    // Started during frame 3, it plays its three frames as 4, 5 and 6.
    EXPECT_EQ(fresh.completedOnFrame, 6) << "a tween started in a callback starts next frame";

    // OnComplete that kills every tween, including itself, while others are mid-update.
    Probe a, b;
    FloatTo(a, 1.0f, 0.05f).OnComplete([] { DOTween::KillAll(); });
    FloatTo(b, 1.0f, 1.0f);
    Runtime::RunFrames(5);
    EXPECT_EQ(b.kills, 1);
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
}

TEST_F(TweenTest, KillingASequenceChildLeavesTheRestPlaying) {
    Probe first, second;
    Tween child = FloatTo(first, 1.0f, 0.1f);
    Sequence seq = DOTween::Sequence();
    seq.Append(child).Join(FloatTo(second, 1.0f, 0.1f));
    Runtime::RunFrames(2);
    // The handle still controls the tween after it was appended. Its place in the sequence goes
    // quiet, while the joined tween keeps its own timing.
    child.Kill();
    EXPECT_EQ(first.kills, 1);
    float frozen = first.value;
    Runtime::RunFrames(10);
    EXPECT_EQ(first.value, frozen);
    EXPECT_EQ(second.value, 1.0f);
    EXPECT_EQ(second.completedOnFrame, 6);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, LoopsRestartFromTheStartValue) {
    Probe p;
    int loopsSeen = 0;
    FloatTo(p, 1.0f, 0.1f).SetEase(Ease::Linear).SetLoops(3).OnComplete([&] {
        ++loopsSeen;
        p.completedOnFrame = Time::frameCount();
    });
    Runtime::RunFrames(9);  // half way through the second loop
    // One loop takes six frames, so frame 9 is three frames into the second: 3 / 6 = 0.5.
    EXPECT_NEAR(p.value, 0.5f, 1e-4f);
    Runtime::RunFrames(9);
    EXPECT_EQ(p.value, 1.0f);
    // Completion is reported once, after the third loop, and not at the end of each loop.
    EXPECT_EQ(loopsSeen, 1);
    EXPECT_EQ(p.completedOnFrame, 18);

    int ticks = 0;
    Sequence forever = DOTween::Sequence();
    // A negative count repeats without end. One round takes three frames, so 30 frames give ten
    // ticks, and the total length is infinite.
    forever.AppendInterval(0.05f).AppendCallback([&] { ++ticks; }).SetLoops(-1);
    Runtime::RunFrames(30);  // 0.5 s
    EXPECT_EQ(ticks, 10);
    EXPECT_TRUE(forever.IsPlaying());
    EXPECT_TRUE(std::isinf(forever.Duration()));
}

TEST_F(TweenTest, PauseHoldsATweenAndHandlesOfDeadTweensDoNothing) {
    Probe p;
    Tween t = FloatTo(p, 1.0f, 0.1f).SetEase(Ease::Linear);
    Runtime::RunFrames(3);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // A paused tween is not counted as playing, though its handle can start it again.
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
    float held = p.value;
    Runtime::RunFrames(10);
    EXPECT_EQ(p.value, held);
    t.Play();
    // Three frames before the pause and three after it make up the whole 0.1 s, so the held frames
    // did not count.
    Runtime::RunFrames(3);
    EXPECT_EQ(p.value, 1.0f);
    EXPECT_FALSE(t.IsActive());
    // Every call on a finished tween is harmless.
    t.SetId("x").SetDelay(1.0f).OnComplete([] { FAIL(); });
    // Had the completion callback above been stored on the dead tween, completing it here would
    // run FAIL.
    t.Kill(true);
    t.Complete();
    EXPECT_EQ(t.Duration(), 0.0f);
    // A handle that was never given a tween takes the same calls as one whose tween has ended.
    Tween none;
    none.Kill();
    EXPECT_FALSE(none.IsActive());
}

TEST_F(TweenTest, ResetDropsEveryTweenAndTheFrameSystemComesBack) {
    Probe p;
    FloatTo(p, 1.0f, 0.1f);
    Runtime::Reset();
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
    EXPECT_EQ(p.kills, 0) << "dropped without callbacks";
    Runtime::Configure({.headless = true, .frameTime = 1.0 / 60.0});
    Probe q;
    // Starting a tween after a reset must hook the tween system into the frame loop again, or this
    // one would stand still.
    FloatTo(q, 1.0f, 0.1f);
    Runtime::RunFrames(6);
    EXPECT_EQ(q.value, 1.0f);
    EXPECT_EQ(p.value, 0.0f);
}

TEST_F(TweenTest, ARoutineWaitingATweensLengthResumesAfterTheTweenEnded) {
    // The cascade starts animations, waits for the longest, then reads the board.
    struct Host : Behaviour {};
    Host* host = GameObject::Create("host")->AddComponent<Host>();
    GameObject* block = GameObject::Create("block");
    float seenY = -1.0f;
    Runtime::Step();
    // The transform and the result are parameters, not captures: a coroutine copies its parameters
    // into its frame, while the captures would be lost with the temporary lambda.
    host->StartCoroutine([](Transform* t, float* seen) -> Routine {
        co_await NextFrame();
        DOMoveY(t, 5.0f, 0.2f).SetEase(Ease::InQuad);
        // The wait equals the tween's length, so both fall due on the same frame. The exact 5.0
        // expected below requires the tween to be updated before the routine resumes.
        co_await WaitForSeconds(0.2f);
        *seen = t->position().y;
    }(block->transform(), &seenY));
    Runtime::RunFrames(20);
    EXPECT_EQ(seenY, 5.0f);
}

TEST_F(TweenTest, TransformShortcutsMoveTheRightSpaceAndAxis) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    struct Case {
        const char* name;
        std::function<Tween(Transform*)> start;
        std::function<Vector3(Transform*)> read;
        Vector3 expected;
    };
    auto world = [](Transform* t) { return t->position(); };
    auto local = [](Transform* t) { return t->localPosition(); };
    auto scale = [](Transform* t) { return t->localScale(); };
    auto euler = [](Transform* t) { return t->localEulerAngles(); };
    const Case cases[] = {
        {"DOMove is world space",
         [](Transform* t) {
             return DOMove(t, {12, 1, 0}, 0.1f);
         },
         world,
         {12, 1, 0}},
        {"DOLocalMove is parent space",
         [](Transform* t) {
             return DOLocalMove(t, {2, 1, 0}, 0.1f);
         },
         world,
         {12, 1, 0}},
        {"DOMoveX leaves y and z",
         [](Transform* t) { return DOMoveX(t, 15, 0.1f); },
         world,
         {15, 3, 4}},
        {"DOLocalMoveY leaves x and z",
         [](Transform* t) { return DOLocalMoveY(t, -1, 0.1f); },
         local,
         {1, -1, 4}},
        {"DOLocalMoveZ", [](Transform* t) { return DOLocalMoveZ(t, -2, 0.1f); }, local, {1, 3, -2}},
        {"DOScale uniform",
         [](Transform* t) { return DOScale(t, 0.5f, 0.1f); },
         scale,
         {0.5f, 0.5f, 0.5f}},
        {"DOLocalRotate",
         [](Transform* t) {
             return DOLocalRotate(t, {0, 0, 90}, 0.1f);
         },
         euler,
         {0, 0, 90}},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("moving", parent->transform());
        // With the parent at x = 10 this is (11,3,4) in the world, so moving to the wrong space or
        // touching another axis shows up in the result.
        go->transform()->SetLocalPosition({1, 3, 4});
        Tween t = c.start(go->transform());
        Runtime::RunFrames(6);
        Vector3 got = c.read(go->transform());
        EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.name;
        EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.name;
        EXPECT_NEAR(got.z, c.expected.z, 1e-4f) << c.name;
        EXPECT_FALSE(t.IsActive()) << c.name;
    }

    // Two single-axis moves of one object at once.
    Transform* both = GameObject::Create("both")->transform();
    DOMoveX(both, 1.0f, 0.1f);
    DOMoveY(both, 2.0f, 0.2f);
    // The x tween ends after 6 frames and the y tween after 12. If either wrote the whole
    // position, it would undo the other's axis.
    Runtime::RunFrames(12);
    EXPECT_FLOAT_EQ(both->position().x, 1.0f);
    EXPECT_FLOAT_EQ(both->position().y, 2.0f);

    // Rotations take the short way: 350 -> 10 passes 0, never 180.
    Transform* wheel = GameObject::Create("wheel")->transform();
    wheel->SetLocalEulerAngles({0, 0, 350});
    DOLocalRotate(wheel, {0, 0, 10}, 0.1f).SetEase(Ease::Linear);
    Runtime::RunFrames(3);
    float mid = wheel->localEulerAngles().z;
    // Half way is 0 degrees, which may read as just above 0 or just below 360. Plain interpolation
    // of the numbers would give 180.
    EXPECT_TRUE(mid > 355.0f || mid < 5.0f) << mid;
}

TEST_F(TweenTest, KillByTargetMatchesTheObjectAndItsComponents) {
    GameObject* go = GameObject::Create("block");
    GameObject* other = GameObject::Create("other");
    Probe onObject, onTransform, elsewhere;
    FloatTo(onObject, 1.0f, 1.0f).SetTarget(go);
    FloatTo(onTransform, 1.0f, 1.0f).SetTarget(go->transform());
    FloatTo(elsewhere, 1.0f, 1.0f).SetTarget(other);
    // Naming the object also reaches tweens aimed at its transform. The reverse does not hold, as
    // the DOKill check below shows.
    EXPECT_EQ(DOTween::Kill(go), 2);
    EXPECT_EQ(onObject.kills + onTransform.kills, 2);
    EXPECT_EQ(elsewhere.kills, 0);
    EXPECT_EQ(DOKill(other->transform()), 0) << "a tween on the object is not one on its transform";
    EXPECT_EQ(DOTween::Kill(other, true), 1);
    EXPECT_EQ(elsewhere.value, 1.0f);
}

TEST_F(TweenTest, NestedSequencesAndLoopingChildrenKeepTheirPlaceOnTheTimeline) {
    std::vector<std::string> log;
    auto mark = [&log](std::string what) {
        return [&log, what] { log.push_back(what + "@" + std::to_string(Time::frameCount())); };
    };
    Probe p;
    Sequence inner = DOTween::Sequence();
    inner.AppendInterval(0.05f).AppendCallback(mark("inner"));
    // Two rounds of three frames each, so the inner callback runs at frames 3 and 6.
    inner.SetLoops(2);  // 0.1 in all
    Sequence outer = DOTween::Sequence();
    outer.Append(inner)
        .AppendCallback(mark("after-inner"))
        .Append(FloatTo(p, 1.0f, 0.05f).SetLoops(-1))  // played once inside a sequence
        .AppendCallback(mark("end"));
    // The inner sequence takes 0.1 and the endless child counts as one round of 0.05. Without that
    // limit, the "end" callback would never be reached.
    EXPECT_FLOAT_EQ(outer.Duration(), 0.15f);
    Runtime::RunFrames(20);
    EXPECT_EQ(log, (std::vector<std::string>{"inner@3", "inner@6", "after-inner@6", "end@9"}));
    EXPECT_EQ(p.value, 1.0f);
}

TEST_F(TweenTest, RandomKillsStartsAndCompletesFromCallbacksStaySafe) {
    // Callbacks that kill, complete and start tweens (plain and in sequences) at
    // random, frame after frame; run under the sanitizers this finds dangling records.
    unsigned seed = 12345;
    auto next = [&seed](int n) {
        // A small generator with a fixed seed, so a failing run can be repeated. Unsigned overflow
        // wraps by definition, and the upper bits are used because the low ones repeat quickly.
        // The bound n must be above zero.
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(n));
    };
    // Finished tweens stay in this list, so the random calls also hit handles whose tween is long
    // gone.
    std::vector<Tween> handles;
    float sink = 0.0f;
    // Declared empty before spawn and filled in after it, because the two call each other.
    std::function<void()> chaos;
    auto spawn = [&] {
        std::string id = "t" + std::to_string(next(8));
        if (next(3) == 0) {
            Sequence s = DOTween::Sequence();
            // The length may be 0, which brings in tweens that end on their first update.
            s.Append(DOVirtual::Float(0, 1, 0.02f * next(4), [&](float v) { sink += v; })
                         .OnComplete([&] { chaos(); }))
                .AppendCallback([&] { chaos(); })
                .Join(DOTween::To<float>([&] { return sink; }, [&](float v) { sink = v; }, 1.0f,
                                         0.03f))
                .SetId(id)
                .OnKill([&] { chaos(); });
            handles.push_back(s);
        } else {
            handles.push_back(DOVirtual::DelayedCall(0.01f * next(5), [&] { chaos(); }).SetId(id));
        }
    };
    int depth = 0;
    chaos = [&] {
        // A kill runs callbacks that can kill again. The limit allows four nested runs and then
        // returns, which keeps the recursion finite.
        if (depth > 3) return;
        ++depth;
        switch (next(6)) {
            case 0:
                DOTween::Kill("t" + std::to_string(next(8)), next(2) == 0);
                break;
            case 1:
                if (!handles.empty()) handles[next(static_cast<int>(handles.size()))].Kill(true);
                break;
            case 2:
                if (!handles.empty()) handles[next(static_cast<int>(handles.size()))].Complete();
                break;
            case 3:
                DOTween::IsTweening("t1");
                break;
            default:
                spawn();
                break;
        }
        --depth;
    };
    for (int frame = 0; frame < 300; ++frame) {
        if (DOTween::TotalPlayingTweens() < 20) spawn();
        // Happens at frames 0, 97, 194 and 291. The kill callbacks may start new tweens while
        // everything is being killed.
        if (frame % 97 == 0) DOTween::KillAll();
        Runtime::Step();
    }
    // The callbacks hold a reference to this variable, so emptying it silences them all. Otherwise
    // the last KillAll could start new tweens and the count might not be zero.
    chaos = [] {};
    DOTween::KillAll();
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
}
