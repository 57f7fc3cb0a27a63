/*
 * Rewires a button's click to raise a named bus event.
 */
#include "framework/common_button.h"

#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "framework/event_controller.h"

namespace Tavo {

void CommonButton::SetEvent(std::string_view eventName) {
    auto* button = GetComponent<Engine::UI::Button>();
    if (!button) {
        Engine::Debug::LogWarning("CommonButton on " + gameObject()->name() + " has no button");
        return;
    }
    // Clearing first means a second call replaces the earlier event instead of raising both.
    button->RemoveAllListeners();
    // The handler keeps its own copy of the name, as the viewed text may be gone by the time of a
    // click.
    button->AddListener(
        [name = std::string(eventName)] { EventController::RaiseEvent(name, EventParam{}); });
}

}  // namespace Tavo
