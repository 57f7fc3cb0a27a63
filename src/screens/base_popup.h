#pragma once
// BasePopup: a screen whose panel pops in with an overshoot scale and shrinks away,
// over an optional dimming panel. Its animation id "Anim{0}" (the popup object's
// instance id) lets a new show or hide stop the running one.

#include <string>

#include "engine/easing.h"
#include "engine/math.h"
#include "screens/screen_ui.h"

namespace Tavo {

class BasePopup : public ScreenUI {
public:
    float popUpDuration = 0.4f;
    Engine::Vector3 to{1.25f, 1.25f, 1.25f};
    Engine::Ease easePopUp = Engine::Ease::OutQuad;
    float dismissDuration = 0.3f;
    Engine::Ease easeDismiss = Engine::Ease::InSine;
    bool isHaveAnim = true;
    bool isShowBlackPanel = true;
    Engine::GameObject* activeObject = nullptr;
    Engine::GameObject* mainPanel = nullptr;
    Engine::GameObject* blackPanel = nullptr;
    Engine::UI::Button* btnClose = nullptr;
    std::string m_TweenID;

    // Contract: engine awake; runs the set-up.
    void Awake() override;
    // Contract: stops the popup's animation.
    void OnDestroy() override;
    void Show() override;
    void Hide() override;
    // Contract: run once when the popup is made: builds the animation id, wires btnClose.
    virtual void SetUpPopup();
    // Contract: the close button's action; hides the popup.
    virtual void OnHideClick();

private:
    Engine::GameObject* ActiveObject() const { return activeObject ? activeObject : mainPanel; }
    bool m_SetUp = false;
};

}  // namespace Tavo
