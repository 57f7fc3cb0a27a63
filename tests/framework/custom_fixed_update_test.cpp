// The fixed-step accumulator: the catch-up rule, its real-time limit and its errors.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/custom_fixed_update.h"

using Tavo::CustomFixedUpdate;

// Drives the fixed-step accumulator by hand and checks how many callbacks an update runs, what
// debt stays in timer, and which arguments are refused or clamped. Update subtracts the frame time
// from timer, and while timer is below 0 it adds one step and calls back, unless the real-time
// limit ends the loop first.
TEST(CustomFixedUpdateTest, AccumulatorRunsOneCallbackPerWholeStepOwed) {
    int calls = 0;
    float stepSeen = 0;
    CustomFixedUpdate fixed(0.02f, [&](float dt) {
        ++calls;
        stepSeen = dt;
    });
    // Timer goes from 0 to -0.05, then -0.03, -0.01 and 0.01, so three callbacks run and a partly
    // owed step counts as a full one.
    fixed.Update(0.05f);
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(fixed.timer(), 0.01f, 1e-6f);
    EXPECT_FLOAT_EQ(stepSeen, 0.02f);
    fixed.Update(0.01f);
    EXPECT_EQ(calls, 3) << "timer reaches 0: nothing owed yet";
    fixed.Update(0.01f);
    EXPECT_EQ(calls, 4);
}

namespace {
// Time in seconds, moved on by the callback alone, so the limit test does not depend on the
// machine's speed.
double g_now = 0;
double FakeClock() {
    return g_now;
}
}  // namespace

TEST(CustomFixedUpdateTest, RealTimeLimitStopsCatchingUpAndKeepsTheDebt) {
    int calls = 0;
    // Every callback costs 20 ms of real time; 50 ms are allowed per update.
    CustomFixedUpdate fixed(
        0.01f,
        [&](float) {
            ++calls;
            g_now += 0.02;
        },
        0.05f);
    fixed.SetClock(&FakeClock);
    // Real time reads 0.02, 0.04 and then 0.06, which passes the 0.05 limit after three callbacks.
    // Timer has risen from -0.1 to -0.07, and the next update works on that debt even with a frame
    // time of 0.
    fixed.Update(0.1f);  // ten steps owed
    EXPECT_EQ(calls, 3);
    EXPECT_NEAR(fixed.timer(), -0.07f, 1e-5f);
    fixed.Update(0.0f);
    EXPECT_EQ(calls, 6);
}

TEST(CustomFixedUpdateTest, ConstructorsCheckTheirArguments) {
    auto cb = [](float) {};
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* error;
    };
    const Case cases[] = {
        {"no callback", [] { CustomFixedUpdate f(0.02f, nullptr); },
         "CustomFixedUpdate needs a valid callback"},
        {"no callback, rate", [] { CustomFixedUpdate f(CustomFixedUpdate::Callback{}, 30.0f); },
         "CustomFixedUpdate needs a valid callback"},
        {"zero step", [&] { CustomFixedUpdate f(0.0f, cb); },
         "TimeStep needs to be greater than 0"},
        {"negative step", [&] { CustomFixedUpdate f(-1.0f, cb, 0.1f); },
         "TimeStep needs to be greater than 0"},
        {"zero rate", [&] { CustomFixedUpdate f(cb, 0.0f); },
         "TimeStep needs to be greater than 0"},
    };
    for (const Case& c : cases) {
        try {
            c.make();
            // Reached when the constructor accepts bad arguments; an exception of another type
            // passes the catch and fails the test by itself.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.error) << c.name;
        }
    }
}

TEST(CustomFixedUpdateTest, StepAndRateVariantsAndClamps) {
    auto cb = [](float) {};
    EXPECT_FLOAT_EQ(CustomFixedUpdate(cb).deltaTime(), 0.01f);
    EXPECT_FLOAT_EQ(CustomFixedUpdate(cb, 50.0f).deltaTime(), 0.02f);
    EXPECT_FLOAT_EQ(CustomFixedUpdate(cb, 50.0f, 0.1f).MaxAllowedTimeStep(), 0.1f);
    // A tiny positive step is raised to the minimum, whereas zero or a negative one makes the
    // constructor throw.
    EXPECT_FLOAT_EQ(CustomFixedUpdate(1e-9f, cb).deltaTime(), CustomFixedUpdate::kMinTimeStep);

    CustomFixedUpdate f(cb);
    // The setter clamps a negative step instead of throwing, unlike the constructor; SetUpdateRate
    // still throws for a rate of 0.
    f.SetDeltaTime(-3.0f);
    EXPECT_FLOAT_EQ(f.deltaTime(), CustomFixedUpdate::kMinTimeStep);
    f.SetUpdateRate(25.0f);
    EXPECT_FLOAT_EQ(f.deltaTime(), 0.04f);
    EXPECT_FLOAT_EQ(f.updateRate(), 25.0f);
    EXPECT_THROW(f.SetUpdateRate(0.0f), std::invalid_argument);
}
