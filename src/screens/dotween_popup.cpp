/*
 * Switches a panel on and off with a scale or fade tween and raises notifications at the start and
 * end of each motion. Show turns the active object on before animating, while Hide turns it off
 * only once its tween has completed. Both tag their tweens with the id from TweenId, which is how
 * a later call or OnDestroy finds and kills them.
 */
#include "screens/dotween_popup.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/graphic.h"

namespace Tavo {

const std::string& DotweenPopUp::TweenId() {
    // Built on first use and then kept, so each tween of this component carries the same id.
    if (m_TweenID.empty()) m_TweenID = "TweenEffectID_" + std::to_string(GetInstanceID());
    return m_TweenID;
}

bool DotweenPopUp::IsShow() const {
    const Engine::GameObject* a = ActiveObject();
    return a && a->activeInHierarchy();
}

void DotweenPopUp::SetActiveObject(bool isActive) {
    if (Engine::GameObject* a = ActiveObject()) a->SetActive(isActive);
}

void DotweenPopUp::OnDestroy() {
    // An empty id means that neither Show nor Hide has started a tween, so there is nothing to
    // kill.
    if (!m_TweenID.empty()) Engine::DOTween::Kill(m_TweenID);
}

void DotweenPopUp::Show() {
    Engine::GameObject* active = ActiveObject();
    if (!active || active->activeInHierarchy()) return;
    Engine::DOTween::Kill(TweenId());
    active->SetActive(true);
    onGainFocus.Invoke();
    const int id = GetInstanceID();
    auto complete = [this, id] {
        // The id is captured by value and tested first, because `this` may be gone by the time the
        // tween ends.
        if (Engine::Object::IsAlive(id)) onShowComplete.Invoke();
    };
    if (animationType == AnimationType::Fade) {
        Engine::UI::CanvasGroup* group = canvasGroup;
        if (!group) {
            // With nothing to animate the panel counts as shown at once, so listeners of
            // onShowComplete still hear from it.
            complete();
            return;
        }
        group->alpha = 0.0f;
        Engine::DOTween::To<float>([group] { return group->alpha; },
                                   [group](float a) { group->alpha = a; }, 1.0f, popUpDuration)
            .SetEase(easePopUp)
            .SetId(TweenId())
            .SetTarget(group)
            .OnComplete(complete);
        return;
    }
    if (!tweenObject) {
        complete();
        return;
    }
    Engine::Transform* panel = tweenObject->transform();
    // The start scale is set on each show because a finished hide leaves the panel at scale 0.
    panel->SetLocalScale(popUpOffset ? from : Engine::Vector3{0, 0, 0});
    Engine::Sequence seq = Engine::DOTween::Sequence();
    seq.SetId(TweenId()).SetTarget(tweenObject);
    // With the default `to` of 1.25 the squared distance from one is 0.1875, so the overshoot
    // branch runs: 0.1 s up to 1.25 and 0.2 s back to 1, 0.3 s of the 0.4 in popUpDuration. The
    // direct branch uses the full 0.4 s and ends at `to`.
    if ((to - Engine::Vector3::one()).sqrMagnitude() < 1e-10f || scaleToTarget) {
        seq.Append(Engine::DOScale(panel, to, popUpDuration).SetEase(easePopUp));
    } else {
        seq.Append(Engine::DOScale(panel, to, popUpDuration / 4).SetEase(easePopUp));
        seq.Append(
            Engine::DOScale(panel, Engine::Vector3::one(), popUpDuration / 2).SetEase(easePopUp));
    }
    seq.AppendCallback(complete);
}

void DotweenPopUp::Hide() {
    Engine::DOTween::Kill(TweenId());
    // Raised before the visibility test below, so listeners hear it even when the panel is already
    // hidden; onHideComplete needs a finished tween.
    onLostFocus.Invoke();
    Engine::GameObject* panel = animationType == AnimationType::Fade
                                    ? (canvasGroup ? canvasGroup->gameObject() : nullptr)
                                    : tweenObject;
    if (!panel || !panel->activeInHierarchy()) return;
    const int id = GetInstanceID();
    auto finish = [this, id] {
        if (!Engine::Object::IsAlive(id)) return;
        SetActiveObject(false);
        onHideComplete.Invoke();
    };
    if (animationType == AnimationType::Fade) {
        Engine::UI::CanvasGroup* group = canvasGroup;
        Engine::DOTween::To<float>([group] { return group->alpha; },
                                   [group](float a) { group->alpha = a; }, 0.0f, dismissDuration)
            .SetEase(easeDismiss)
            .SetId(TweenId())
            .SetTarget(group)
            .OnComplete(finish);
        return;
    }
    Engine::DOScale(panel->transform(), 0.0f, dismissDuration)
        .SetEase(easeDismiss)
        .SetId(TweenId())
        .SetTarget(panel)
        .OnComplete(finish);
}

}  // namespace Tavo
