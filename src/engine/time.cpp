/*
 * Keeps the game's clocks in one shared state that the getters read. The frame loop calls
 * BeginFrame once per frame to advance them, and brackets fixed updates with SetInFixedStep so
 * that deltaTime answers the fixed step. Times add up in double and are narrowed to float only on
 * return.
 */
#include "engine/time.h"

#include <algorithm>

namespace Engine {
namespace {
struct TimeState {
    double dt = 0.0;
    double unscaledDt = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double real = 0.0;
    float scale = 1.0f;
    float fixedStep = 0.02f;
    float maxDelta = 1.0f / 3.0f;
    int frame = 0;
    bool inFixed = false;
};
TimeState& S() {
    static TimeState s;
    return s;
}
}  // namespace

float Time::deltaTime() {
    return S().inFixed ? S().fixedStep : static_cast<float>(S().dt);
}
float Time::unscaledDeltaTime() {
    return static_cast<float>(S().unscaledDt);
}
float Time::time() {
    return static_cast<float>(S().time);
}
double Time::timeAsDouble() {
    return S().time;
}
float Time::unscaledTime() {
    return static_cast<float>(S().unscaledTime);
}
double Time::unscaledTimeAsDouble() {
    return S().unscaledTime;
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(S().real);
}
double Time::realtimeSinceStartupAsDouble() {
    return S().real;
}
float Time::timeScale() {
    return S().scale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, and so does NaN, because of the argument order.
    S().scale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() {
    return S().fixedStep;
}
void Time::SetFixedDeltaTime(float step) {
    // The floor keeps the step above zero.
    S().fixedStep = std::max(0.0001f, step);
}
float Time::maximumDeltaTime() {
    return S().maxDelta;
}
int Time::frameCount() {
    return S().frame;
}
bool Time::inFixedTimeStep() {
    return S().inFixed;
}

void Time::Internal::BeginFrame(double unscaledDt, double realNow) {
    TimeState& s = S();
    // Caps a long frame before both clocks use it: with the default cap, 0.5 s counts as about
    // 0.333 s, or 0.167 s scaled at 0.5. The real clock is not capped.
    unscaledDt = std::min(unscaledDt, static_cast<double>(s.maxDelta));
    s.unscaledDt = unscaledDt;
    s.dt = unscaledDt * s.scale;
    s.unscaledTime += unscaledDt;
    s.time += s.dt;
    s.real = realNow;
    s.frame += 1;
}
void Time::Internal::SetInFixedStep(bool inFixed) {
    S().inFixed = inFixed;
}
void Time::Internal::Reset() {
    // Also restores the default time scale and fixed step.
    S() = TimeState{};
}

}  // namespace Engine
