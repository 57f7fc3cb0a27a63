#pragma once
// EffectUI: a show or hide transition on a screen object (instant, a canvas-group
// fade, or a slide in from the right / out to the left). DoShowHide picks the
// object's last transition for the direction, or switches it at once.

#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/easing.h"

namespace Tavo {

enum class ActionType { SHOW = 0, HIDE = 1 };

class EffectUI : public Engine::Component {
public:
    // Inside the class: the effects group has an EffectType of its own (coin kinds).
    enum class EffectType { INSTANTLY = 0, GROUP_CANVAS_FADE = 1, SLIDE_RIGHT_LEFT = 2 };

    ActionType action = ActionType::SHOW;
    EffectType effect = EffectType::INSTANTLY;
    Engine::Ease ease = Engine::Ease::InQuad;
    float time = 0.3f;
    std::function<void(bool)> onDone;

    // "EffectUI_" + the action's name + the object's instance id (made once per action).
    const std::string& TweenId();
    // Runs this component's transition for its direction.
    void Run();

    static void DoShowHide(Engine::GameObject* object, bool isShow,
                           std::function<void(bool)> onDone);

private:
    std::string m_TweenID;
    ActionType m_TweenIDAction = ActionType::SHOW;
};

}  // namespace Tavo
