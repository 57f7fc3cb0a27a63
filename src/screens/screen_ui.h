#pragma once
// ScreenUI: base of every full-screen view and popup under the UI group.
//   Scene settings   isHideAllOtherScreen, listHideHaveEffect, listHideNoEffect
//   State            IsShow, ShowOrder, IsFocus
//   Notifications    onShow, onHide, onShowDone, onHideDone, onHaveFocus, onLostFocus
//   Operations       Show / Hide (with transitions), SetActive (instant), focus,
//                    buttons that hide or disable themselves when clicked

#include <functional>
#include <vector>

#include "screens/screen_behaviour.h"
#include "screens/ui_notification.h"

namespace Tavo {

class ScreenUI : public ScreenBehaviour {
public:
    bool isHideAllOtherScreen = false;
    std::vector<ScreenUI*> listHideHaveEffect;
    std::vector<ScreenUI*> listHideNoEffect;
    bool IsShow = false;
    int ShowOrder = 0;
    bool IsFocus = false;
    UINotification<> onShow, onHide, onShowDone, onHideDone;
    UINotification<bool> onHaveFocus, onLostFocus;
    std::vector<Engine::UI::Button*> listButtonHideOnClick;
    std::vector<Engine::UI::Button*> listButtonDisableOnClick;

    using ScreenBehaviour::SetActive;
    // Contract: instant show or hide: state, object, then done, show/hide and focus
    // notifications (in that order, focus with false).
    void SetActive(bool isActive) override;
    // Contract: as ScreenBehaviour, keeping the hide-on-click and disable-on-click rules.
    void SetEvent(Engine::UI::Button* button, std::function<void()> action) override;
    // Contract: whether this screen being shown pauses the game (true by default).
    virtual bool IS_PAUSE_GAME() const { return true; }
    // Contract: before any awake; registers this screen in Pool under its own type.
    virtual void LocateScreen();
    // Contract: nothing when shown; otherwise shows with the screen's transition.
    virtual void Show();
    // Contract: nothing when hidden; otherwise hides with the screen's transition.
    virtual void Hide();
    // Contract: drops focus (raises onLostFocus(false)) when focused.
    virtual void LostFocus();
    // Contract: takes focus (raises onHaveFocus(false)) when not focused.
    virtual void HaveFocus();

    void SetShowOrder(int order) { ShowOrder = order; }
    void TestShow() { Show(); }
    void TestHide() { Hide(); }
    void AddButtonHideOnClick(Engine::UI::Button* button, std::function<void()> action);
    void AddButtonDisableOnClick(Engine::UI::Button* button, std::function<void()> action);

protected:
    // Hide-on-click buttons back on, disable-on-click buttons interactive again.
    void RestoreButtons();
};

}  // namespace Tavo
