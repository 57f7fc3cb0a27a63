/*
 * Turns elapsed time of any size into callback runs with a fixed step. The constructors funnel
 * into one that validates the callback and the step. Update then subtracts the elapsed time from
 * the timer and adds one step back after each call, until the debt is paid or the real-time limit
 * is reached. What remains in the timer counts towards the next Update.
 */
#include "framework/custom_fixed_update.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "engine/time.h"

namespace Tavo {
namespace {
float CheckedStep(float step) {
    // An infinite step (a rate of 0) would never run the callback again.
    if (!(step > 0.0f) || !std::isfinite(step))
        throw std::invalid_argument("TimeStep needs to be greater than 0");
    return std::max(step, CustomFixedUpdate::kMinTimeStep);
}
}  // namespace

CustomFixedUpdate::CustomFixedUpdate(float aTimeStep, Callback aCallback, float aMaxAllowedTimestep)
    : m_Callback(std::move(aCallback)), m_MaxAllowedTimeStep(aMaxAllowedTimestep) {
    if (!m_Callback) throw std::invalid_argument("CustomFixedUpdate needs a valid callback");
    m_FixedTimeStep = CheckedStep(aTimeStep);
}

CustomFixedUpdate::CustomFixedUpdate(float aTimeStep, Callback aCallback)
    : CustomFixedUpdate(aTimeStep, std::move(aCallback), 0.0f) {}

CustomFixedUpdate::CustomFixedUpdate(Callback aCallback)
    : CustomFixedUpdate(kDefaultTimeStep, std::move(aCallback), 0.0f) {}

// A rate of 50 gives a step of 0.02. A rate of 0 gives an infinite step and a negative rate a
// negative one, and CheckedStep rejects both.
CustomFixedUpdate::CustomFixedUpdate(Callback aCallback, float aFPS, float aMaxAllowedTimestep)
    : CustomFixedUpdate(1.0f / aFPS, std::move(aCallback), aMaxAllowedTimestep) {}

CustomFixedUpdate::CustomFixedUpdate(Callback aCallback, float aFPS)
    : CustomFixedUpdate(1.0f / aFPS, std::move(aCallback), 0.0f) {}

void CustomFixedUpdate::SetDeltaTime(float value) {
    m_FixedTimeStep = std::max(value, kMinTimeStep);
}

void CustomFixedUpdate::SetUpdateRate(float value) {
    if (!(value > 0.0f)) throw std::invalid_argument("TimeStep needs to be greater than 0");
    m_FixedTimeStep = std::max(1.0f / value, kMinTimeStep);
}

void CustomFixedUpdate::Update(float aDeltaTime) {
    m_Timer -= aDeltaTime;
    // Rounding leaves crumbs such as -1e-9 after paying back exact steps; a debt that
    // small is no step owed.
    const float owed = -m_FixedTimeStep * 1e-4f;
    if (m_MaxAllowedTimeStep <= 0.0f) {
        // With a step of 0.02 and 0.05 seconds owed, the timer goes -0.05, -0.03, -0.01, 0.01:
        // three calls, and the surplus delays the next one.
        while (m_Timer < owed) {
            m_Callback(m_FixedTimeStep);
            m_Timer += m_FixedTimeStep;
        }
        return;
    }
    const double start = m_Clock();
    // The clock is read before each call, so a callback already running is not cut short.
    while (m_Timer < owed && m_Clock() - start < m_MaxAllowedTimeStep) {
        m_Callback(m_FixedTimeStep);
        m_Timer += m_FixedTimeStep;
    }
}

void CustomFixedUpdate::Update() {
    Update(Engine::Time::deltaTime());
}

double CustomFixedUpdate::SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace Tavo
