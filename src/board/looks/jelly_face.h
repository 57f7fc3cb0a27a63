#pragma once
// The face of a jelly block: one expression per colour (indexed by the JellyType
// value) and a scale per block shape. Every colour has its own pair of eyes and
// mouth, so colours stay apart for players who cannot tell the hues apart. An
// expression plays its animation (a blink, a grin) now and then.

#include <map>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "level_data/common_types.h"

namespace Tavo::Features::GamePlay {

// One expression: which eyes and mouth it draws and how long its animation lasts.
class FaceExpression : public Engine::Behaviour {
public:
    int eyes = 0;   // eye style, see FaceStyles in jelly_looks.cpp
    int mouth = 0;  // mouth style
    float animationLength = 0.35f;

    // Starts the animation (drawn while animationProgress() is in [0, 1)).
    void Play();
    // 0 at the start of the animation, 1 (or above) when it is over.
    float animationProgress() const;
    int playCount() const { return m_Plays; }

private:
    double m_StartedAt = -1000.0;
    int m_Plays = 0;
};

class JellyFace : public Engine::Behaviour {
public:
    std::vector<FaceExpression*> faceExpressions;
    std::map<std::pair<int, int>, Engine::Vector3> faceScaleDict;

    JellyFace();
    // Shows only the colour's expression and loops it: a wait drawn once from
    // [0, 5] s, its animation, a wait as long as the animation.
    void SetExpression(Common::JellyType colour);
    // Face scale for a block of (height, width); other shapes keep the 1 by 1 scale.
    void SetFaceScale(int height, int width);
    FaceExpression* shownExpression() const { return m_Shown; }
    const std::string& TweenId() const;

    // Contract: stops the expression loop with the face.
    void OnDestroy() override;

private:
    float DrawDelay();
    FaceExpression* m_Shown = nullptr;
    uint32_t m_Rng = 0;
    mutable std::string m_TweenId;
};

}  // namespace Tavo::Features::GamePlay
