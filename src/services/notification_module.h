#pragma once
// BaseNotification: the platform module of local reminders; AndroidNotification
// talks to the system notification service (the same module on every platform).
// Init also offers the developer panel a test reminder a chosen number of seconds
// after each pause or quit.

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

namespace Tavo::Modules {

// Owned through a shared pointer (the panel's entry holds a weak one).
class BaseNotification : public std::enable_shared_from_this<BaseNotification> {
public:
    static constexpr std::string_view NOTIFICATION_CHANNEL_ID = "notification_channel";

    virtual ~BaseNotification() = default;
    // Once, before anything is scheduled: logs and adds the test entry to the panel.
    virtual void Init();
    // Drops every scheduled reminder.
    virtual void CancelAllNotification();
    // Schedules a reminder `delay` from now.
    virtual void ScheduleNotification(const std::string& title, const std::string& message,
                                      std::chrono::seconds delay);
    // The player has progressed far enough to be asked for notifications.
    virtual void RequestAuthorization();

    // The product name, the title of every reminder.
    static std::string GameName();
    // Seconds after each pause of the test reminder (0 = none).
    int CheatCodeShowNotificationTime() const { return m_CheatCodeShowNotificationTime; }
    void SetCheatCodeShowNotificationTime(int seconds) {
        m_CheatCodeShowNotificationTime = seconds;
    }

protected:
    int m_CheatCodeShowNotificationTime = 0;
};

class AndroidNotification : public BaseNotification {
public:
    void Init() override;
    void CancelAllNotification() override;
    void ScheduleNotification(const std::string& title, const std::string& message,
                              std::chrono::seconds delay) override;
    void RequestAuthorization() override;
};

}  // namespace Tavo::Modules
