/*
 * Turns the configured reminders into scheduled notifications at each pause or quit, creating its
 * data and platform module lazily.
 */
#include "services/notification_behaviour.h"

#include "engine/log.h"

namespace Tavo::Modules {

const NotificationData* NotificationBehaviour::Data() {
    // The flag tells "not tried" from "tried and failed", so a missing asset is not read and
    // logged again at every pause.
    if (!m_DataLoaded) {
        m_DataLoaded = true;
        m_Data = NotificationData::Load();
    }
    return m_Data.get();
}

BaseNotification& NotificationBehaviour::Notification() {
    // Shared ownership is required: the module's Init takes a weak pointer to itself.
    if (!m_Notification) m_Notification = std::make_shared<AndroidNotification>();
    return *m_Notification;
}

void NotificationBehaviour::Init() {
    Notification().Init();
    m_IsInit = true;
}

void NotificationBehaviour::RegisterNotification() {
    const NotificationData* data = Data();
    if (!data || !m_IsInit) return;
    BaseNotification& module = Notification();
    // Cancelling first prevents duplicates and restarts the delays: a one-hour reminder set at
    // 10:00 moves to 11:30 if the game is left again at 10:30.
    module.CancelAllNotification();
    const std::string title = BaseNotification::GameName();
    if (module.CheatCodeShowNotificationTime() != 0)
        module.ScheduleNotification(title, data->RandomMessage(),
                                    std::chrono::seconds(module.CheatCodeShowNotificationTime()));
    for (int i = 0; i < static_cast<int>(data->listInfo.size()); ++i)
        module.ScheduleNotification(title, data->GetMessage(i), data->GetTimeSpan(i));
    Engine::Debug::Log("Notifications scheduled: " + std::to_string(data->listInfo.size()) +
                       (module.CheatCodeShowNotificationTime() != 0 ? " and a test one" : ""));
}

void NotificationBehaviour::OnApplicationPause(bool paused) {
    if (paused) RegisterNotification();
}

void NotificationBehaviour::OnApplicationQuit() {
    RegisterNotification();
}

}  // namespace Tavo::Modules
