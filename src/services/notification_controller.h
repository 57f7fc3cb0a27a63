#pragma once
// NotificationController: switches reminders on once the player has progressed:
// at start for a player at level m_LevelNoti (4) or more, otherwise after the first
// win that leaves the player at level 5 or more (and then asks for permission).

#include <string_view>

#include "engine/component.h"
#include "framework/event_listener.h"
#include "framework/lifecycle_events.h"
#include "framework/registration.h"

namespace Tavo::Modules {

class NotificationBehaviour;

class NotificationController : public Engine::Behaviour,
                               public IController,
                               public IEventListener,
                               public IEventStart {
public:
    // The behaviour that schedules; set by the scene (found in it when left null).
    NotificationBehaviour* notificationBehaviour = nullptr;

    void LocateController() override;
    bool IsActive() const override;
    // Contract: after every awake; the player record is loaded.
    void BehaviourStart() override;
    void OnEventRaise(std::string_view gameEvent, const EventParam& param) override;

    void RequestNotification();
    bool IsInitNoti() const { return m_IsInitNoti; }

private:
    NotificationBehaviour* Behaviour();
    int m_LevelNoti = 4;
    bool m_IsInitNoti = false;
};

}  // namespace Tavo::Modules
