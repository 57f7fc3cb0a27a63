/*
 * Implements local reminders in two layers. The base class logs each call and holds the test delay
 * typed into the developer panel; the Android class calls the base first, then the system
 * notification service. Init has to run before scheduling, since it registers the channel that
 * each reminder names.
 */
#include "services/notification_module.h"

#include <charconv>

#include "devtools/cheat_code_entries.h"
#include "engine/application.h"
#include "engine/log.h"
#include "sdk/notification_service.h"

namespace Tavo::Modules {

std::string BaseNotification::GameName() {
    return Engine::Application::productName();
}

void BaseNotification::Init() {
    Engine::Debug::LogWarning("Notification: Init");
    CheatCodeEntries::Shared().AddCheatCodeButtonWithInput(
        "Send Test Notification",
        [self = weak_from_this()](CheatCodeParam& entry) {
            // The panel entry may outlive the module, so it holds only a weak pointer and does
            // nothing once the module is gone.
            auto module = self.lock();
            if (!module) return;
            std::string text;
            if (!entry.inputParams.empty())
                if (const auto* s = std::any_cast<std::string>(&entry.inputParams[0].value))
                    text = *s;
            int seconds = 0;
            auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
            // The whole input must be a non-negative int: "10" passes, while "10s", "-5", an empty
            // text and an overflowing number are refused and keep the earlier delay. Zero passes
            // and turns the test reminder off.
            if (ec != std::errc() || ptr != text.data() + text.size() || seconds < 0) {
                Engine::Debug::LogWarning("Send Test Notification: \"" + text +
                                          "\" is not a number of seconds");
                return;
            }
            // Nothing is scheduled here; the value is read at the next rebuild of the schedule.
            module->m_CheatCodeShowNotificationTime = seconds;
            Engine::Debug::Log("Test notification " + std::to_string(seconds) +
                               " s after each pause");
        },
        {InputParam{"Second", std::string("10")}});
}

void BaseNotification::CancelAllNotification() {
    Engine::Debug::LogWarning("Notification: CancelAllNotification");
}

void BaseNotification::ScheduleNotification(const std::string&, const std::string&,
                                            std::chrono::seconds) {
    Engine::Debug::LogWarning("Notification: ScheduleNotification");
}

void BaseNotification::RequestAuthorization() {
    Engine::Debug::LogWarning("Notification: RequestAuthorization");
}

void AndroidNotification::Init() {
    BaseNotification::Init();
    Sdk::NotificationService::RequestPermission();
    // Clears reminders left scheduled by an earlier run, which would otherwise still fire while
    // the game is open.
    Sdk::NotificationService::CancelAll();
    Sdk::NotificationService::RegisterChannel({std::string(NOTIFICATION_CHANNEL_ID),
                                               GameName() + " Notification Channel", 4,
                                               "Generic Notification Channel"});
}

void AndroidNotification::CancelAllNotification() {
    BaseNotification::CancelAllNotification();
    Sdk::NotificationService::CancelAll();
}

void AndroidNotification::ScheduleNotification(const std::string& title, const std::string& message,
                                               std::chrono::seconds delay) {
    BaseNotification::ScheduleNotification(title, message, delay);
    Sdk::ScheduledNotification n;
    n.channel = std::string(NOTIFICATION_CHANNEL_ID);
    n.title = title;
    n.text = message;
    n.smallIcon = "small_icon";
    n.largeIcon = "large_icon";
    // The service takes an absolute time, so the delay is added to the wall clock and cut to whole
    // seconds since the epoch: 1000.7 plus 10 gives 1010.
    const auto at = std::chrono::system_clock::now() + delay;
    n.fireTime = std::chrono::duration_cast<std::chrono::seconds>(at.time_since_epoch()).count();
    Sdk::NotificationService::Schedule(n);
}

void AndroidNotification::RequestAuthorization() {
    // Only logs, because the permission request itself is made in Init.
    BaseNotification::RequestAuthorization();
}

}  // namespace Tavo::Modules
