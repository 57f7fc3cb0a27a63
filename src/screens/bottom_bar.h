#pragma once
// The home screen's bottom bar: tabs for the home and shop pages and a coming-soon
// tab, a quick horizontal swipe that switches the pages too, and the notice badge
// on the shop tab while the free coin pack is ready.
//   ButtonTab   a tab with a focused and an unfocused button
//   BottomBar   the tabs, swipe, badge, fit to the screen and the banner
//   UIUtils     show an element for a while with a pop (the coming-soon box)

#include <functional>

#include "engine/math.h"
#include "framework/base_game_behaviour.h"
#include "screens/ui_notification.h"

namespace Engine {
class GameObject;
namespace UI {
class Button;
class Image;
}  // namespace UI
}  // namespace Engine

namespace Tavo {

class CurrencyRewardPackUI;

class ButtonTab : public Engine::Component {
public:
    enum class State { Focus = 0, UnFocus = 1 };
    Engine::UI::Button* btnInFocus = nullptr;
    Engine::UI::Button* btnUnfocus = nullptr;
    State m_CurrentState = State::UnFocus;

    void ChangeState(State state);
    // Replace every click action of the focused / unfocused button.
    void SetOnClickFocusAction(std::function<void()> action);
    void SetOnClickUnFocusAction(std::function<void()> action);
};

class BottomBar : public BaseGameBehaviour {
public:
    ButtonTab* btnTabHome = nullptr;
    ButtonTab* btnTabShop = nullptr;
    ButtonTab* btnTapComingSoon = nullptr;
    Engine::GameObject* shopIcon = nullptr;
    Engine::GameObject* rectComingSoonBox = nullptr;
    Engine::GameObject* iconNotice = nullptr;
    Engine::GameObject* topPoint = nullptr;
    UINotification<> OnUpdatePosition;
    std::function<void()> m_OnSwitchToShop;
    std::function<void()> m_OnSwitchToHome;
    Engine::Vector2 m_StartMousePosition;
    float m_SwipeTime = 0.0f;
    // The free coin pack whose readiness the badge shows.
    CurrencyRewardPackUI* rewardPack = nullptr;

    // Seconds the coming-soon box stays.
    static constexpr float kComingSoonTime = 2.0f;

    void SwitchToHome();
    void SwitchToShop();
    void SetHomeClickAction(std::function<void()> action) { m_OnSwitchToHome = std::move(action); }
    void SetShopClickAction(std::function<void()> action) { m_OnSwitchToShop = std::move(action); }
    // Home tab focused, shop tab not (no action runs).
    void OnStart();
    void ShowNotice();
    void HideNotice();
    // Scales the bar to the screen's aspect (1 on the reference 9 : 19.5 screen).
    void FitToScreenWidth();
    // Keeps the bar above the bottom banner (unless ads are off) and the safe area.
    void AdjustPositionWithBannerAds();
    void SetNewYPositionWithBannerHeight(float bannerHeight);
    Engine::Vector3 GetTopPoint() const;
    Engine::Vector3 GetShopIconPosition() const;

    // The swipe of this frame: -1 (towards home), +1 (towards the shop) or 0.
    int DetectSwipe();

    // Contract: wires the tabs' buttons.
    void Awake() override;
    // Contract: every frame; swipe, then the notice badge.
    void Update() override;
};

namespace UIUtils {
// Pops `element` in, keeps it `time` seconds, shrinks it away and hides it.
void DoShowForDuration(Engine::GameObject* element, float time);
// Shrinks `element` away over `time` seconds and hides it; nothing when hidden.
void DoHideForDuration(Engine::GameObject* element, float time);
}  // namespace UIUtils

}  // namespace Tavo
