/*
 * Shows a short text notice that fades in, rises and grows, then switches itself off when its
 * tween sequence ends. ToastGroup::Build makes the objects; LocateGroup then registers the group
 * in Pool and installs the callback through which ServicesController reaches the toast. The
 * showing flag ties the calls together: Show sets it and does nothing while it is set, and hiding
 * clears it, whether from the sequence's last callback or from an outside Hide.
 */
#include "screens/toast.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/pool.h"
#include "screens/ui_kit.h"
#include "services/services_controller.h"

namespace Tavo {

void BaseToast::Hide() {
    isShowingFlag = false;
    gameObject()->SetActive(false);
}

// The instance ID keeps the sequences of two toasts apart, so Hide kills just its own: ID 42 gives
// "Toast42".
std::string ToastNotify::TweenId() const {
    return "Toast" + std::to_string(gameObject()->GetInstanceID());
}

ToastNotify* ToastNotify::SetContent(const std::string& content) {
    if (text) text->SetText(content);
    return this;
}

void ToastNotify::ShowAdsNotReady() {
    SetContent(kAdsNotReady)->Show();
}

// The sequence is killed first; left running, its closing callback could hide a toast that had
// been shown again in the meantime.
void ToastNotify::Hide() {
    Engine::DOTween::Kill(TweenId());
    BaseToast::Hide();
}

void ToastNotify::Show() {
    // ShowAdsNotReady sets the text before this check, so a repeated call neither restarts nor
    // lengthens the running animation.
    if (isShowingFlag) return;
    isShowingFlag = true;
    Engine::GameObject* o = gameObject();
    o->SetActive(true);
    // Popups move to the top when they show; a toast is read over them.
    if (Engine::Transform* group = transform()->parent()) group->SetAsLastSibling();
    auto* group = o->GetComponent<Engine::UI::CanvasGroup>();
    if (!group) group = o->AddComponent<Engine::UI::CanvasGroup>();
    auto* rt = o->GetComponent<Engine::UI::RectTransform>();
    // The previous run left the toast kRise units up and scaled to 1.1, so position and scale go
    // back to their start values.
    if (rt) rt->anchoredPosition = {};
    transform()->SetLocalScale(Engine::Vector3::one());
    group->alpha = 0.0f;
    Engine::Transform* t = transform();
    // The three tweens start together: fade and rise end at 0.5 s, the growth at 1.2 s, and then
    // the callback runs. It calls BaseToast::Hide directly, so the sequence does not kill itself
    // from inside its own callback.
    Engine::DOTween::Sequence()
        .SetId(TweenId())
        .SetTarget(o)
        .Append(Engine::DOTween::To<float>([group] { return group->alpha; },
                                           [group](float a) { group->alpha = a; }, 1.0f, 0.5f)
                    .SetEase(Engine::Ease::InOutQuad))
        .Join(Engine::DOTween::To<float>([rt] { return rt ? rt->anchoredPosition.y : 0.0f; },
                                         [rt](float y) {
                                             if (rt) rt->anchoredPosition.y = y;
                                         },
                                         kRise, 0.5f)
                  .SetEase(Engine::Ease::InOutQuad))
        .Join(Engine::DOScale(t, 1.1f, 1.2f).SetEase(Engine::Ease::OutQuad))
        .AppendCallback([this] { BaseToast::Hide(); });
}

void ToastGroup::LocateGroup() {
    Pool::Set(this);
    HideAllToast();
    // The services hub says "The ads is not ready" through this group's toast.
    ServicesController::showRewardNotReadyToast = [] {
        // The group is looked up when the callback runs, so the lambda holds no pointer to a
        // particular group.
        if (auto* group = Pool::Get<ToastGroup>())
            if (ToastNotify* notify = group->Notify()) notify->ShowAdsNotReady();
    };
}

const std::vector<BaseToast*>& ToastGroup::ListToast() {
    if (!m_HaveList) {
        // Collected once, inactive toasts included, because Build leaves its toast switched off.
        // LocateGroup triggers this through HideAllToast, so toasts added later are not in the
        // list.
        m_ListToast = gameObject()->GetComponentsInChildren<BaseToast>(true);
        m_HaveList = true;
    }
    return m_ListToast;
}

ToastNotify* ToastGroup::Notify() {
    if (!m_Notify) m_Notify = gameObject()->GetComponentInChildren<ToastNotify>(true);
    return m_Notify;
}

ToastGroup* ToastGroup::Build(Engine::Transform* parent) {
    Engine::GameObject* root = UIKit::MakeStretch("Toasts", parent);
    auto* group = root->AddComponent<ToastGroup>();
    Engine::GameObject* o =
        UIKit::MakeRect("ToastNotify", root->transform(), {0.5f, 0.5f}, {0, 0}, {440, 84});
    UIKit::AddPanel(o, Engine::Color{0.1f, 0.07f, 0.2f, 0.88f}, Engine::Color::clear(), 30, 6)
        ->raycastTarget = false;
    auto* toast = o->AddComponent<ToastNotify>();
    toast->text = UIKit::AddText(UIKit::MakeStretch("Text", o->transform(), 12), "", UIKit::kBody);
    o->SetActive(false);
    return group;
}

void ToastGroup::HideAllToast() {
    for (BaseToast* t : ListToast())
        t->Hide();
}

}  // namespace Tavo
