#pragma once
// CustomFixedUpdate: runs a callback at a fixed rate, independent of the frame rate,
// with an accumulator. Each Update owes the elapsed time; while the timer is below
// zero the callback runs with the step and the step is paid back. An optional limit
// of real seconds per Update stops catching up when the callbacks themselves are
// slow; what is still owed carries over to the next Update.

#include <functional>

namespace Tavo {

class CustomFixedUpdate {
public:
    using Callback = std::function<void(float deltaTime)>;
    // Real seconds, monotonic; replaceable for tests.
    using Clock = double (*)();

    static constexpr float kMinTimeStep = 0.000001f;
    static constexpr float kDefaultTimeStep = 0.01f;

    // All constructors throw std::invalid_argument for an empty callback ("CustomFixedUpdate
    // needs a valid callback") or a step that is not greater than 0 ("TimeStep needs
    // to be greater than 0"); a rate gives the step 1/rate.
    CustomFixedUpdate(float aTimeStep, Callback aCallback, float aMaxAllowedTimestep);
    CustomFixedUpdate(float aTimeStep, Callback aCallback);
    explicit CustomFixedUpdate(Callback aCallback);
    CustomFixedUpdate(Callback aCallback, float aFPS, float aMaxAllowedTimestep);
    CustomFixedUpdate(Callback aCallback, float aFPS);

    float deltaTime() const { return m_FixedTimeStep; }
    // Clamped to at least kMinTimeStep.
    void SetDeltaTime(float value);
    float updateRate() const { return 1.0f / m_FixedTimeStep; }
    // The step becomes 1/value; a value that is not greater than 0 throws.
    void SetUpdateRate(float value);
    float MaxAllowedTimeStep() const { return m_MaxAllowedTimeStep; }
    void SetMaxAllowedTimeStep(float value) { m_MaxAllowedTimeStep = value; }
    float timer() const { return m_Timer; }

    // Owes `aDeltaTime` seconds and runs the callback for every whole step owed.
    void Update(float aDeltaTime);
    // The same with the frame's scaled time step.
    void Update();

    void SetClock(Clock clock) { m_Clock = clock; }

private:
    static double SteadySeconds();

    float m_FixedTimeStep = kDefaultTimeStep;
    float m_Timer = 0.0f;
    Callback m_Callback;
    float m_MaxAllowedTimeStep = 0.0f;  // 0: no limit
    Clock m_Clock = &SteadySeconds;
};

}  // namespace Tavo
