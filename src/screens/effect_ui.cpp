#include "screens/effect_ui.h"

#include "engine/game_object.h"
#include "engine/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace Tavo {

std::string EffectUI::TweenId() const {
    return std::string("EffectUI_") + (action == ActionType::SHOW ? "SHOW" : "HIDE") +
           std::to_string(gameObject()->GetInstanceID());
}

void EffectUI::DoShowHide(Engine::GameObject* object, bool isShow,
                          std::function<void(bool)> onDone) {
    if (!object) return;
    EffectUI* chosen = nullptr;
    for (EffectUI* e : object->GetComponents<EffectUI>())
        if ((e->action == ActionType::SHOW) == isShow) chosen = e;
    if (!chosen) {
        object->SetActive(isShow);
        if (onDone) onDone(isShow);
        return;
    }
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
    std::string id = TweenId();
    Engine::DOTween::Kill(id);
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
        float w = Engine::UI::RectTransform::LocalRectOf(object).size().x;
        // Anchor at the centre, keeping the size.
        Engine::Vector2 size{w, Engine::UI::RectTransform::LocalRectOf(object).size().y};
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->sizeDelta = size;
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
    auto done = onDone;
    seq.AppendCallback([object, isShow, done] {
        if (!isShow) object->SetActive(false);
        if (done) done(isShow);
    });
}

}  // namespace Tavo
