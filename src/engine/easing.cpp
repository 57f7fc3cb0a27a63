/*
 * Turns linear progress into eased progress with closed formulas. EaseEvaluate settles both ends
 * first and then picks the curve; the power curves share helpers that take the exponent, while the
 * sine and back curves are written out in place.
 */
#include "engine/easing.h"

#include <cmath>

#include "engine/math.h"

namespace Engine {
namespace {
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

float Pow(float base, int n) {
    float r = 1.0f;
    for (int i = 0; i < n; ++i)
        r *= base;
    return r;
}
float In(float t, int n) {
    return Pow(t, n);
}
float Out(float t, int n) {
    return 1.0f - Pow(1.0f - t, n);
}
// The halves mirror each other around 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t =
// 0.75 gives 1 - 0.25 / 2 = 0.875.
float InOut(float t, int n) {
    return t < 0.5f ? Pow(2.0f, n - 1) * Pow(t, n) : 1.0f - Pow(-2.0f * t + 2.0f, n) / 2.0f;
}
}  // namespace

float EaseEvaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    switch (ease == Ease::Unset ? kDefaultEase : ease) {
        case Ease::Unset:
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * Mathf::PI / 2.0f);
        case Ease::OutSine:
            return std::sin(t * Mathf::PI / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(Mathf::PI * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return In(t, 2);
        case Ease::OutQuad:
            return Out(t, 2);
        case Ease::InOutQuad:
            return InOut(t, 2);
        case Ease::InCubic:
            return In(t, 3);
        case Ease::OutCubic:
            return Out(t, 3);
        case Ease::InOutCubic:
            return InOut(t, 3);
        case Ease::InQuart:
            return In(t, 4);
        case Ease::OutQuart:
            return Out(t, 4);
        case Ease::InOutQuart:
            return InOut(t, 4);
        case Ease::InBack:
            // Dips below zero before rising: t = 0.5 gives about 0.338 - 0.425 = -0.088.
            return (kBack + 1.0f) * t * t * t - kBack * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + (kBack + 1.0f) * u * u * u + kBack * u * u;
        }
        case Ease::InOutBack: {
            float u = 2.0f * t;
            if (t < 0.5f) return u * u * ((kBackInOut + 1.0f) * u - kBackInOut) / 2.0f;
            // v runs from -1 to 0 over the second half. Both formulas give 0.5 at the middle, so
            // the curve has no jump there.
            float v = u - 2.0f;
            return (v * v * ((kBackInOut + 1.0f) * v + kBackInOut) + 2.0f) / 2.0f;
        }
    }
    // Reached only by a value outside the enumerators, which then eases linearly.
    return t;
}

}  // namespace Engine
