#pragma once
// BootLogController: a diagnostic controller that reports once where it sits and
// when the start-up reaches its awake and start, so a headless run shows that the
// scene came up through the EventController.

#include <string_view>

#include "engine/component.h"
#include "framework/event_listener.h"
#include "framework/lifecycle_events.h"
#include "framework/registration.h"

namespace Tavo::App {

class BootLogController : public Engine::Behaviour,
                          public IController,
                          public IEventListener,
                          public IEventAwake,
                          public IEventStart {
public:
    void LocateController() override;
    bool IsActive() const override;
    void BehaviourAwake() override;
    void BehaviourStart() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;
};

}  // namespace Tavo::App
