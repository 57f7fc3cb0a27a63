#pragma once
// DotweenPopUp: the show/hide motion of a panel that is not a screen (a card, a
// badge, a hint). Scale pops it in from nothing (or from `from`) with an optional
// overshoot and shrinks it away; Fade runs a canvas group's alpha. Its animation id
// "TweenEffectID_{0}" (this component's instance id) lets a new show or hide stop
// the running one.

#include <string>

#include "engine/easing.h"
#include "engine/math.h"
#include "framework/base_game_behaviour.h"
#include "screens/ui_notification.h"

namespace Engine::UI {
class CanvasGroup;
}

namespace Tavo {

enum class AnimationType { Scale = 0, Fade = 1 };

class DotweenPopUp : public BaseGameBehaviour {
public:
    AnimationType animationType = AnimationType::Scale;
    Engine::GameObject* activeObject = nullptr;      // switched on and off; tweenObject if unset
    Engine::GameObject* tweenObject = nullptr;       // the animated panel
    bool popUpOffset = false;                        // start the scale at `from` instead of 0
    bool scaleToTarget = false;                      // scale straight to `to`, no settle step
    Engine::UI::CanvasGroup* canvasGroup = nullptr;  // faded by Fade
    float popUpDuration = 0.4f;
    Engine::Vector3 from{0.6f, 0.6f, 0.6f};
    Engine::Vector3 to{1.25f, 1.25f, 1.25f};
    Engine::Ease easePopUp = Engine::Ease::OutQuad;
    float dismissDuration = 0.3f;
    Engine::Ease easeDismiss = Engine::Ease::InSine;
    UINotification<> onGainFocus, onLostFocus, onShowComplete, onHideComplete;

    // Nothing while the active object is already shown; otherwise switches it on and
    // plays the show motion (onGainFocus at once, onShowComplete at its end).
    void Show();
    // Plays the hide motion of a shown panel (onLostFocus at once; at its end the
    // active object goes off and onHideComplete is raised). A hidden panel is left
    // as it is.
    void Hide();
    // The active object is on in the scene tree.
    bool IsShow() const;
    void SetActiveObject(bool isActive);
    const std::string& TweenId();

    // Contract: stops the running motion.
    void OnDestroy() override;

private:
    Engine::GameObject* ActiveObject() const { return activeObject ? activeObject : tweenObject; }
    std::string m_TweenID;
};

}  // namespace Tavo
