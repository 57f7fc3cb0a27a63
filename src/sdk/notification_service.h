#pragma once
// NotificationService: stand-in for the platform's local notification service
// (permission, channels, scheduling with title, text, icons and fire time, cancel
// all). The schedule lives in the preference store, so it outlives the process; a
// reminder whose time has come is delivered (and leaves the schedule) while the game
// runs, checked once a second, or at the next cancel. Delivering shows it through
// the desktop's notification service (freedesktop notifications) when one is
// running, and logs it otherwise; headless runs never show any.

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/json_record.h"

namespace Sdk {

struct ScheduledNotification {
    std::string channel;
    std::string title;
    std::string text;
    std::string smallIcon;
    std::string largeIcon;
    std::int64_t fireTime = 0;  // seconds since 1970-01-01 UTC

    static void DescribeJson(Engine::Json::Shape<ScheduledNotification>& s) {
        using N = ScheduledNotification;
        s.Field("channel", &N::channel)
            .Field("title", &N::title)
            .Field("text", &N::text)
            .Field("smallIcon", &N::smallIcon)
            .Field("largeIcon", &N::largeIcon)
            .Field("fireTime", &N::fireTime);
    }
};

struct NotificationChannel {
    std::string id;
    std::string name;
    int importance = 0;
    std::string description;
};

class NotificationService {
public:
    // Preference key of the schedule (a JSON array).
    static constexpr const char* kScheduleKey = "Sdk.NotificationSchedule";

    // Desktops grant at once.
    static void RequestPermission();
    static bool HasPermission();
    static void RegisterChannel(NotificationChannel channel);
    static const std::vector<NotificationChannel>& Channels();
    // Adds a reminder (kept in the preference store, saved at once). A channel that
    // was never registered is refused (logged).
    static bool Schedule(const ScheduledNotification& notification);
    // Delivers what is due, then drops every other scheduled reminder.
    static void CancelAll();
    static std::vector<ScheduledNotification> Scheduled();
    // Delivers the reminders due at `now` (the frame system calls this each second).
    static void DeliverDue(
        std::chrono::system_clock::time_point now = std::chrono::system_clock::now());
    // How many reminders were delivered in this process (shown or logged).
    static int DeliveredCount();
};

}  // namespace Sdk
