/*
 * Picks the expression a jelly's face shows, replays its animation in a loop and scales the face
 * to the block's shape. SetExpression activates one expression and starts a tween loop that calls
 * its Play; Play only stamps the time, from which animationProgress works out how far the
 * animation is.
 */
#include "board/looks/jelly_face.h"

#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween.h"

namespace Tavo::Features::GamePlay {

void FaceExpression::Play() {
    m_StartedAt = Engine::Time::timeAsDouble();
    ++m_Plays;
}

// An expression without a length counts as finished, which also avoids dividing by zero.
float FaceExpression::animationProgress() const {
    if (animationLength <= 0.0f) return 1.0f;
    return static_cast<float>((Engine::Time::timeAsDouble() - m_StartedAt) / animationLength);
}

JellyFace::JellyFace() {
    faceScaleDict[{2, 1}] = {0.6f, 0.3f, 0.3f};
    faceScaleDict[{1, 2}] = {0.4f, 0.8f, 0.8f};
    faceScaleDict[{1, 1}] = {0.5f, 0.5f, 0.5f};
    faceScaleDict[{2, 2}] = {0.45f, 0.45f, 0.45f};
}

const std::string& JellyFace::TweenId() const {
    return Engine::InstanceTweenId(m_TweenId, "TweenFaceExpression", GetInstanceID());
}

float JellyFace::DrawDelay() {
    // Own generator: faces exist only where the game is drawn, and must not shift
    // the game's shared random sequence.
    if (m_Rng == 0) m_Rng = 0x2545f491u * static_cast<uint32_t>(GetInstanceID()) | 1u;
    // An xorshift step would keep a zero state at zero forever; the seed's lowest bit is set to
    // rule that out.
    m_Rng ^= m_Rng << 13;
    m_Rng ^= m_Rng >> 17;
    m_Rng ^= m_Rng << 5;
    // The top 24 bits fit a float exactly, and dividing by their largest value gives 0 to 5 with
    // both ends included.
    return 5.0f * static_cast<float>(m_Rng >> 8) / static_cast<float>((1u << 24) - 1);
}

void JellyFace::SetExpression(Common::JellyType colour) {
    int index = static_cast<int>(colour);
    m_Shown = nullptr;
    for (int i = 0; i < static_cast<int>(faceExpressions.size()); ++i) {
        FaceExpression* e = faceExpressions[i];
        if (!e) continue;
        e->gameObject()->SetActive(i == index);
        if (i == index) m_Shown = e;
    }
    // Stops the previous colour's loop before the early return, so a colour without an expression
    // leaves no loop running.
    Engine::DOTween::Kill(TweenId());
    if (!m_Shown) return;
    FaceExpression* shown = m_Shown;
    Engine::Sequence seq = Engine::DOTween::Sequence();
    seq.SetId(TweenId()).SetTarget(this).SetLoops(-1);
    seq.AppendInterval(DrawDelay());
    seq.AppendCallback([shown] { shown->Play(); });
    seq.AppendInterval(shown->animationLength);
}

void JellyFace::SetFaceScale(int height, int width) {
    auto it = faceScaleDict.find({height, width});
    // Looking up with find keeps unknown shapes out of the map; a 3 by 1 block, for example, gets
    // the 1 by 1 scale.
    transform()->SetLocalScale(it != faceScaleDict.end() ? it->second : faceScaleDict[{1, 1}]);
}

void JellyFace::OnDestroy() {
    Engine::DOTween::Kill(TweenId());
}

}  // namespace Tavo::Features::GamePlay
