#pragma once
// Toasts: short notices that fade in, rise, grow a little and go by themselves.
//   BaseToast    the showing flag and the show/hide contract
//   ToastNotify  a text toast ("The ads is not ready" ...)
//   ToastGroup   the group holding the toasts (Notify, ListToast, HideAllToast)

#include <string>
#include <vector>

#include "framework/base_game_behaviour.h"
#include "framework/registration.h"

namespace Engine::UI {
class Text;
}

namespace Tavo {

class BaseToast : public BaseGameBehaviour {
public:
    bool isShowingFlag = false;
    // Contract: whether the toast is on screen.
    virtual bool IsShowing() const { return isShowingFlag; }
    // Contract: shows the toast; nothing while it is already showing.
    virtual void Show() = 0;
    // Contract: takes the toast off screen at once.
    virtual void Hide();
};

class ToastNotify : public BaseToast {
public:
    static constexpr const char* kAdsNotReady = "The ads is not ready";
    // Canvas units the toast rises while it shows.
    static constexpr float kRise = 60.0f;
    Engine::UI::Text* text = nullptr;

    ToastNotify* SetContent(const std::string& content);
    void Show() override;
    void Hide() override;
    void ShowAdsNotReady();
    std::string TweenId() const;
};

class ToastGroup : public BaseGameBehaviour, public IGroup {
public:
    // Contract: registers the group and hides every toast.
    void LocateGroup() override;
    ToastNotify* Notify();
    const std::vector<BaseToast*>& ListToast();
    void HideAllToast();

    // Builds the group and its text toast under `parent` (drawn over the screens).
    static ToastGroup* Build(Engine::Transform* parent);

private:
    std::vector<BaseToast*> m_ListToast;
    bool m_HaveList = false;
    ToastNotify* m_Notify = nullptr;
};

}  // namespace Tavo
