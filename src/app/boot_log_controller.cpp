/*
 * Adds itself to the controller registry and logs its awake and start under its object's name,
 * leaving a trace of how far start-up came.
 */
#include "app/boot_log_controller.h"

#include <string>

#include "engine/game_object.h"
#include "engine/log.h"
#include "framework/controllers.h"
#include "framework/event_list.h"

namespace Tavo::App {

void BootLogController::LocateController() {
    Controllers::Add(this);
}

bool BootLogController::IsActive() const {
    // False without a game object, so the null pointer is never followed.
    return gameObject() && gameObject()->activeSelf();
}

void BootLogController::BehaviourAwake() {
    Engine::Debug::Log("Boot: " + gameObject()->name() + " awake");
}

void BootLogController::BehaviourStart() {
    Engine::Debug::Log("Boot: " + gameObject()->name() + " start");
}

void BootLogController::OnEventRaise(std::string_view gameEvent, const EventParam&) {
    if (gameEvent == EventList::NONE) Engine::Debug::Log("event none");
}

}  // namespace Tavo::App
