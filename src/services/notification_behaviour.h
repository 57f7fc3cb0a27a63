#pragma once
// NotificationBehaviour: rebuilds the whole reminder schedule whenever the game goes
// to the background or quits (once initialised): everything scheduled is cancelled,
// then the test reminder (when the panel set one) and every configured reminder are
// scheduled, counted from that moment.

#include <memory>

#include "engine/component.h"
#include "services/notification_data.h"
#include "services/notification_module.h"

namespace Tavo::Modules {

class NotificationBehaviour : public Engine::Behaviour {
public:
    // The messages and delays, loaded on first use (null when the asset is missing).
    const NotificationData* Data();
    // The platform module, made on first use.
    BaseNotification& Notification();
    bool IsInit() const { return m_IsInit; }

    void Init();
    void RegisterNotification();

    // Contract: on pause (true) rebuilds the schedule.
    void OnApplicationPause(bool paused) override;
    // Contract: on quit rebuilds the schedule.
    void OnApplicationQuit() override;

    // Replaces the data (tests and tools; null = load from the asset).
    void SetData(std::shared_ptr<NotificationData> data) {
        m_Data = std::move(data);
        m_DataLoaded = m_Data != nullptr;
    }

private:
    bool m_IsInit = false;
    bool m_DataLoaded = false;
    std::shared_ptr<NotificationData> m_Data;
    std::shared_ptr<BaseNotification> m_Notification;
};

}  // namespace Tavo::Modules
