/*
 * Runs the tab bar of the home and shop screens: taps and sideways swipes both end in SwitchToHome
 * or SwitchToShop, which set the two tabs' looks and then call the owner's callback. The bar also
 * scales itself to the screen's shape, sits above the banner, and shows a notice icon from the
 * reward pack's remaining time. The helpers at the end show or hide an element with a scale tween,
 * using ids built from the instance id so that a repeated call replaces the running tween.
 */
#include "screens/bottom_bar.h"

#include <cmath>
#include <string>

#include "economy/currency_reward_pack_ui.h"
#include "engine/camera.h"
#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "flow/player_secret.h"
#include "framework/controllers.h"
#include "framework/pool.h"
#include "screens/close_ads_panel.h"
#include "screens/effect_group.h"
#include "services/services_controller.h"

namespace Tavo {

using Engine::GameObject;

// --- ButtonTab ---

void ButtonTab::ChangeState(State state) {
    m_CurrentState = state;
    if (btnInFocus) btnInFocus->gameObject()->SetActive(state == State::Focus);
    if (btnUnfocus) btnUnfocus->gameObject()->SetActive(state == State::UnFocus);
}

void ButtonTab::SetOnClickFocusAction(std::function<void()> action) {
    if (!btnInFocus) return;
    // Listeners are cleared first, so setting an action replaces the old one; adding alone would
    // run both on a tap.
    btnInFocus->RemoveAllListeners();
    btnInFocus->AddListener(std::move(action));
}

void ButtonTab::SetOnClickUnFocusAction(std::function<void()> action) {
    if (!btnUnfocus) return;
    btnUnfocus->RemoveAllListeners();
    btnUnfocus->AddListener(std::move(action));
}

// --- BottomBar ---

namespace {
// Canvas units between the bar's centre and whatever lies below it.
constexpr float kBarLift = 70.0f;
// A swipe: more than a third of the screen across, quickly, mostly sideways.
constexpr float kSwipeMaxSeconds = 0.5f;
}  // namespace

void BottomBar::Awake() {
    if (btnTabHome) btnTabHome->SetOnClickUnFocusAction([this] { SwitchToHome(); });
    if (btnTabShop) btnTabShop->SetOnClickUnFocusAction([this] { SwitchToShop(); });
    if (btnTapComingSoon) {
        // One action serves both buttons, so the tab answers a tap whichever of its looks is
        // showing.
        auto showBox = [this] { UIUtils::DoShowForDuration(rectComingSoonBox, kComingSoonTime); };
        btnTapComingSoon->SetOnClickFocusAction(showBox);
        btnTapComingSoon->SetOnClickUnFocusAction(showBox);
    }
}

void BottomBar::SwitchToHome() {
    if (btnTabShop) btnTabShop->ChangeState(ButtonTab::State::UnFocus);
    if (btnTabHome) btnTabHome->ChangeState(ButtonTab::State::Focus);
    // Called after the tabs have changed, so the callback finds the bar already in its new state.
    if (m_OnSwitchToHome) m_OnSwitchToHome();
}

void BottomBar::SwitchToShop() {
    if (btnTabShop) btnTabShop->ChangeState(ButtonTab::State::Focus);
    if (btnTabHome) btnTabHome->ChangeState(ButtonTab::State::UnFocus);
    if (m_OnSwitchToShop) m_OnSwitchToShop();
}

// Sets the starting look directly instead of through SwitchToHome, so the owner's callback does
// not run.
void BottomBar::OnStart() {
    if (btnTabShop) btnTabShop->ChangeState(ButtonTab::State::UnFocus);
    if (btnTabHome) btnTabHome->ChangeState(ButtonTab::State::Focus);
}

void BottomBar::ShowNotice() {
    if (iconNotice) iconNotice->SetActive(true);
}

void BottomBar::HideNotice() {
    if (iconNotice) iconNotice->SetActive(false);
}

void BottomBar::FitToScreenWidth() {
    const float w = static_cast<float>(Engine::Screen::width());
    const float h = static_cast<float>(Engine::Screen::height());
    if (w > 0.0f && h > 0.0f) {
        // The scale is 1 at a height-to-width ratio of 2.1666667, such as 1080 by 2340. A squarer
        // 1080 by 1920 screen has a ratio of about 1.778 and gets about 1.389.
        const float scale = 2.1666667f - h / w + 1.0f;
        transform()->SetLocalScale({scale, scale, 1.0f});
    }
    OnUpdatePosition.Invoke();
}

void BottomBar::AdjustPositionWithBannerAds() {
    const auto* player = Pool::Get<PlayerSecret>();
    auto* services = Controllers::Get<ServicesController>();
    // A missing player record does not count as having bought no ads, but missing services do mean
    // no banner height, and the bar rests at its plain lift.
    if ((player && player->IsServiceNoAds()) || !services) {
        SetNewYPositionWithBannerHeight(0.0f);
    } else {
        // Each panel's canvas scale gives its own height and each call overwrites the last, so the
        // final panel found decides. With no panel, the bar keeps its position.
        for (CloseAdsPanel* panel : MultipleFind<CloseAdsPanel>(/*includeInActive=*/true))
            SetNewYPositionWithBannerHeight(services->GetBannerHeight(panel->CanvasScaleY()));
    }
    OnUpdatePosition.Invoke();
}

void BottomBar::SetNewYPositionWithBannerHeight(float bannerHeight) {
    // The bar lives inside the safe area, so the inset is already below it.
    if (auto* rt = GetComponent<Engine::UI::RectTransform>())
        rt->anchoredPosition = {rt->anchoredPosition.x, bannerHeight + kBarLift};
}

// UI elements are placed by their rectangles on the canvas, where effects start and
// land too; their transform's own position says nothing of where they show.
Engine::Vector3 BottomBar::GetTopPoint() const {
    return UIWorldPosition(topPoint);
}

Engine::Vector3 BottomBar::GetShopIconPosition() const {
    return UIWorldPosition(shopIcon);
}

// Returns 1 for a swipe to the right, -1 for one to the left and 0 for none. The start point and
// time are members because a stroke usually spans several frames.
int BottomBar::DetectSwipe() {
    const float width = static_cast<float>(Engine::Screen::width());
    int result = 0;
    for (const Engine::PointerEvent& e : Engine::Input::pointerEvents()) {
        if (e.phase == Engine::PointerPhase::Down) {
            m_StartMousePosition = e.screenPosition;
            // Real time is used so that a changed or paused game time scale does not alter the
            // swipe limit.
            m_SwipeTime = Engine::Time::realtimeSinceStartup();
            continue;
        }
        // Drags are tested as well as the release, so a swipe can count before the finger lifts.
        if (e.phase != Engine::PointerPhase::Drag && e.phase != Engine::PointerPhase::Up) continue;
        const float dx = e.screenPosition.x - m_StartMousePosition.x;
        const float dy = e.screenPosition.y - m_StartMousePosition.y;
        const float elapsed = Engine::Time::realtimeSinceStartup() - m_SwipeTime;
        // On a screen 1080 wide, moving 400 right and 150 up within 0.3 s gives 1: 400 is over 360
        // and 150 is under 200. The one-pixel minimum matters when the width reads as zero, where
        // a tiny move would otherwise pass.
        if (std::abs(dx) > width / 3.0f && std::abs(dx) > 1.0f &&
            std::abs(dy) < std::abs(dx) * 0.5f && elapsed < kSwipeMaxSeconds)
            result = dx >= 0 ? 1 : -1;
    }
    return result;
}

void BottomBar::Update() {
    const int swipe = DetectSwipe();
    if (swipe < 0) SwitchToHome();
    if (swipe > 0) SwitchToShop();
    if (rewardPack && iconNotice) {
        // While a reward pack is set, this decides the icon on every update and so overrides
        // ShowNotice and HideNotice. It turns on with less than a second left, and SetActive is
        // called only on a change.
        const bool ready = rewardPack->GetRemainingTime().TotalSeconds() < 1.0;
        if (iconNotice->activeSelf() != ready) iconNotice->SetActive(ready);
    }
}

// --- UIUtils ---

void UIUtils::DoShowForDuration(GameObject* element, float time) {
    if (!element) return;
    if (!element->activeSelf()) element->SetActive(true);
    Engine::Transform* t = element->transform();
    const std::string id = "DoShowForDuration" + std::to_string(element->GetInstanceID());
    // A repeated call while the element is showing carries on from its current scale and restarts
    // the wait, instead of jumping back to 0.1. The whole show takes `time` plus half a second.
    if (Engine::DOTween::IsTweening(id))
        Engine::DOTween::Kill(id);
    else
        t->SetLocalScale({0.1f, 0.1f, 0.1f});
    // The callback keeps the id, not the pointer, since the element may be destroyed before the
    // tween ends; the lookup is then expected to yield nothing to switch off.
    const int elementId = element->GetInstanceID();
    Engine::DOTween::Sequence()
        .SetId(id)
        .SetTarget(element)
        .Append(Engine::DOScale(t, 1.0f, 0.25f).SetEase(Engine::Ease::OutBack))
        .AppendInterval(time)
        .Append(Engine::DOScale(t, 0.1f, 0.25f).SetEase(Engine::Ease::InBack))
        .AppendCallback([elementId] {
            if (auto* o = dynamic_cast<GameObject*>(Engine::Object::FindByInstanceID(elementId)))
                o->SetActive(false);
        });
}

void UIUtils::DoHideForDuration(GameObject* element, float time) {
    if (!element || !element->activeSelf()) return;
    const std::string id = "DoHideForDuration" + std::to_string(element->GetInstanceID());
    // Stops an earlier hide, so the new one runs its full `time` from the current scale. The
    // element ends inactive with its scale left at 0.1.
    Engine::DOTween::Kill(id);
    const int elementId = element->GetInstanceID();
    Engine::DOScale(element->transform(), 0.1f, time)
        .SetId(id)
        .SetTarget(element)
        .OnComplete([elementId] {
            if (auto* o = dynamic_cast<GameObject*>(Engine::Object::FindByInstanceID(elementId)))
                o->SetActive(false);
        });
}

}  // namespace Tavo
