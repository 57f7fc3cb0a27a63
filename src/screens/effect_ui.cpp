/*
 * Moves a screen object between shown and hidden, then reports through onDone. DoShowHide picks
 * the component for the wanted direction, hands it the callback and calls Run, which either
 * switches the object at once or builds a tween sequence named by TweenId. That sequence ends in a
 * callback that turns a hidden object off and passes the direction to onDone.
 */
#include "screens/effect_ui.h"

#include "engine/game_object.h"
#include "engine/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Tavo {

const std::string& EffectUI::TweenId() {
    // The empty test covers the first call, since the cached action starts as SHOW and may already
    // match. For HIDE on instance 42 the id is "EffectUI_HIDE42".
    if (m_TweenID.empty() || m_TweenIDAction != action) {
        m_TweenIDAction = action;
        m_TweenID = std::string("EffectUI_") + (action == ActionType::SHOW ? "SHOW" : "HIDE") +
                    std::to_string(gameObject()->GetInstanceID());
    }
    return m_TweenID;
}

void EffectUI::DoShowHide(Engine::GameObject* object, bool isShow,
                          std::function<void(bool)> onDone) {
    // With a null object nothing happens, and onDone isn't called either.
    if (!object) return;
    EffectUI* chosen = nullptr;
    // There is no break, so a later match replaces an earlier one.
    for (auto& c : object->components())  // walked in place: screens show and hide often
        if (auto* e = dynamic_cast<EffectUI*>(c.get()))
            if ((e->action == ActionType::SHOW) == isShow) chosen = e;
    if (!chosen) {
        object->SetActive(isShow);
        if (onDone) onDone(isShow);
        return;
    }
    // Replaces the callback of an earlier call, even when the new one is empty.
    chosen->onDone = std::move(onDone);
    chosen->Run();
}

void EffectUI::Run() {
    bool isShow = action == ActionType::SHOW;
    Engine::GameObject* object = gameObject();
    if (effect == EffectType::INSTANTLY) {
        object->SetActive(isShow);
        if (onDone) onDone(isShow);
        return;
    }
    const std::string& id = TweenId();
    Engine::DOTween::Kill(id);
    // A hide on an inactive object also turns it on; the closing callback turns it off again.
    if (!object->activeSelf()) object->SetActive(true);
    Engine::Sequence seq = Engine::DOTween::Sequence();
    seq.SetId(id).SetTarget(object);
    if (effect == EffectType::GROUP_CANVAS_FADE) {
        auto* group = object->GetComponent<Engine::UI::CanvasGroup>();
        if (!group) group = object->AddComponent<Engine::UI::CanvasGroup>();
        group->alpha = isShow ? 0.0f : 1.0f;
        int gid = object->GetInstanceID();
        seq.Append(Engine::DOTween::To<float>([group] { return group->alpha; },
                                              [group, gid](float a) {
                                                  if (Engine::Object::IsAlive(gid))
                                                      group->alpha = a;
                                              },
                                              isShow ? 1.0f : 0.0f, time)
                       .SetEase(ease));
    } else {
        auto* rt = object->GetComponent<Engine::UI::RectTransform>();
        if (!rt) rt = object->AddComponent<Engine::UI::RectTransform>();
        // Measured before the anchors change: with stretched anchors sizeDelta is relative to the
        // parent's size, while with both anchors at one point it is the size itself.
        float w = Engine::UI::RectTransform::LocalRectOf(object).size().x;
        // Anchor at the centre, keeping the size.
        Engine::Vector2 size{w, Engine::UI::RectTransform::LocalRectOf(object).size().y};
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->sizeDelta = size;
        // At width 1080 a show moves x from 1080 to 0, and a hide from 0 to -1080.
        rt->anchoredPosition.x = isShow ? w : 0.0f;
        int rid = object->GetInstanceID();
        seq.Append(Engine::DOTween::To<float>([rt] { return rt->anchoredPosition.x; },
                                              [rt, rid](float x) {
                                                  if (Engine::Object::IsAlive(rid))
                                                      rt->anchoredPosition.x = x;
                                              },
                                              isShow ? 0.0f : -w, time)
                       .SetEase(ease));
    }
    // Small enough to be kept in the callback itself: the sequence allocates nothing.
    const int self = GetInstanceID();
    seq.AppendCallback([this, self] {
        if (!Engine::Object::IsAlive(self)) return;
        const bool shown = action == ActionType::SHOW;
        if (!shown) gameObject()->SetActive(false);
        if (onDone) onDone(shown);
    });
}

}  // namespace Tavo
