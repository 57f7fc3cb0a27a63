#pragma once
// The standard easing curves. Every curve maps 0 to 0 and 1 to 1; the Back curves
// overshoot (1.70158) on their way.

namespace Engine {

enum class Ease {
    Unset,  // the default ease (OutQuad)
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InBack,
    OutBack,
    InOutBack,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for `t` in [0, 1] (clamped); exact 0 and 1 at the ends.
float EaseEvaluate(Ease ease, float t);

}  // namespace Engine
