/*
 * Opens and closes a popup by scaling its main panel, with events around each step. Show and Hide
 * change the flags at once, while the closing work waits for the tween, so both first kill
 * whatever runs under the shared id. Show also runs the set-up, so the id exists even if Awake has
 * not run.
 */
#include "screens/base_popup.h"

#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/tween.h"

namespace Tavo {

void BasePopup::Awake() {
    SetUpPopup();
}

void BasePopup::SetUpPopup() {
    if (m_SetUp) return;
    m_SetUp = true;
    m_TweenID = "Anim" + std::to_string(gameObject()->GetInstanceID());
    if (btnClose) SetEvent(btnClose, [this] { OnHideClick(); });
}

void BasePopup::OnDestroy() {
    // The tween callbacks hold this popup's pointer, so they must not outlive it.
    if (!m_TweenID.empty()) Engine::DOTween::Kill(m_TweenID);
}

void BasePopup::OnHideClick() {
    Hide();
}

void BasePopup::Show() {
    if (IsShow) return;
    SetUpPopup();
    transform()->SetAsLastSibling();
    // A shrink still running would end by deactivating the popup that is being reopened.
    Engine::DOTween::Kill(m_TweenID);
    IsShow = true;
    IsFocus = true;
    RestoreButtons();
    gameObject()->SetActive(true);
    if (Engine::GameObject* a = ActiveObject()) a->SetActive(true);
    if (blackPanel) blackPanel->SetActive(isShowBlackPanel);
    // An earlier hide can leave the panel at zero or part way; the reset makes one the scale that
    // is saved below and returned to.
    if (mainPanel) mainPanel->transform()->SetLocalScale(Engine::Vector3::one());
    if (isHaveAnim && mainPanel) {
        Engine::Transform* panel = mainPanel->transform();
        Engine::Vector3 s = panel->localScale();
        panel->SetLocalScale({0, 0, 0});
        Engine::Sequence seq = Engine::DOTween::Sequence();
        seq.SetId(m_TweenID).SetTarget(mainPanel);
        // With the default values the panel grows to 1.25 in 0.2 s and settles to 1 in 0.2 s. A
        // target of one needs no return, so a single tween takes the full 0.4 s.
        if ((to - Engine::Vector3::one()).sqrMagnitude() >= 1e-10f) {
            seq.Append(Engine::DOScale(panel, to, popUpDuration / 2).SetEase(easePopUp));
            seq.Append(Engine::DOScale(panel, s, popUpDuration / 2).SetEase(easePopUp));
        } else {
            seq.Append(Engine::DOScale(panel, to, popUpDuration).SetEase(easePopUp));
        }
        seq.AppendCallback([this] { onShowDone.Invoke(); });
    } else {
        onShowDone.Invoke();
    }
    onShow.Invoke();
    onHaveFocus.Invoke(true);
}

void BasePopup::Hide() {
    if (!IsShow) return;
    Engine::DOTween::Kill(m_TweenID);
    IsShow = false;
    IsFocus = false;
    // Without an animation this runs at once, so onHideDone fires before onHide; with one, it
    // fires after the shrink.
    auto finish = [this] {
        if (Engine::GameObject* a = ActiveObject()) a->SetActive(false);
        gameObject()->SetActive(false);
        onHideDone.Invoke();
    };
    if (isHaveAnim && mainPanel) {
        Engine::Sequence seq = Engine::DOTween::Sequence();
        seq.SetId(m_TweenID).SetTarget(mainPanel);
        seq.Append(
            Engine::DOScale(mainPanel->transform(), 0.0f, dismissDuration).SetEase(easeDismiss));
        seq.AppendCallback(finish);
    } else {
        finish();
    }
    onHide.Invoke();
    onLostFocus.Invoke(true);
}

}  // namespace Tavo
