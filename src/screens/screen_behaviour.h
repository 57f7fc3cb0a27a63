#pragma once
// ScreenBehaviour: base of the screens' behaviours; wires buttons to actions.

#include <functional>

#include "engine/ui/button.h"
#include "framework/base_game_behaviour.h"

namespace Tavo {

class ScreenBehaviour : public BaseGameBehaviour {
public:
    using BaseGameBehaviour::SetActive;
    // Contract: replaces every click handler of `button` with `action`; nothing for
    // a missing button.
    virtual void SetEvent(Engine::UI::Button* button, std::function<void()> action);
};

}  // namespace Tavo
