#include "sdk/notification_service.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "engine/time.h"

#ifdef WOBBLE_HAS_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace Sdk {

namespace {

struct State {
    bool permission = false;
    std::vector<NotificationChannel> channels;
    int delivered = 0;
    double nextCheck = 0.0;
};

State& S() {
    static State s;
    static const bool hooked = [] {
        Engine::Runtime::AddResetHook([] { S() = State{}; });
        Engine::Runtime::AddSystem(Engine::FramePhase::AfterUpdate, [] {
            const double now = Engine::Time::realtimeSinceStartupAsDouble();
            if (now < S().nextCheck) return;
            S().nextCheck = now + 1.0;
            if (Engine::PlayerPrefs::HasKey(NotificationService::kScheduleKey))
                NotificationService::DeliverDue();
        });
        return true;
    }();
    (void)hooked;
    return s;
}

std::vector<ScheduledNotification> Read() {
    std::vector<ScheduledNotification> list;
    const std::string text = Engine::PlayerPrefs::GetString(NotificationService::kScheduleKey, "");
    if (text.empty()) return list;
    auto tree = Engine::Json::Parse(text);
    if (!tree || !tree->is_array()) {
        Engine::Debug::LogWarning("The stored notification schedule is unreadable; it is dropped");
        return list;
    }
    for (const auto& item : *tree) {
        ScheduledNotification n;
        Engine::Json::ReadReport report;
        Engine::Json::FromTree(item, n, &report);
        if (report.Empty()) list.push_back(std::move(n));
    }
    return list;
}

void Write(const std::vector<ScheduledNotification>& list) {
    if (list.empty()) {
        Engine::PlayerPrefs::DeleteKey(NotificationService::kScheduleKey);
    } else {
        Engine::Json::Tree array = Engine::Json::Tree::array();
        for (const auto& n : list)
            array.push_back(Engine::Json::ToTree(n));
        Engine::PlayerPrefs::SetString(NotificationService::kScheduleKey, array.dump());
    }
    Engine::PlayerPrefs::Save();
}

#ifdef WOBBLE_HAS_LIBNOTIFY
// Whether a desktop notification server answers (asked once per process).
bool DesktopServerRunning() {
    static const bool running = [] {
        if (!notify_init("Wobble Drop")) return false;
        char *name = nullptr, *vendor = nullptr, *version = nullptr, *spec = nullptr;
        const bool ok = notify_get_server_info(&name, &vendor, &version, &spec);
        g_free(name);
        g_free(vendor);
        g_free(version);
        g_free(spec);
        return ok;
    }();
    return running;
}

bool ShowOnDesktop(const ScheduledNotification& n) {
    if (!DesktopServerRunning()) return false;
    NotifyNotification* shown = notify_notification_new(n.title.c_str(), n.text.c_str(), nullptr);
    GError* error = nullptr;
    const bool ok = notify_notification_show(shown, &error);
    if (error) {
        Engine::Debug::LogWarning(std::string("Desktop notification failed: ") + error->message);
        g_error_free(error);
    }
    g_object_unref(G_OBJECT(shown));
    return ok;
}
#else
bool ShowOnDesktop(const ScheduledNotification&) {
    return false;
}
#endif

void Deliver(const ScheduledNotification& n) {
    S().delivered += 1;
    if (!Engine::Runtime::settings().headless && ShowOnDesktop(n)) {
        Engine::Debug::Log("Notification shown: " + n.title + ": " + n.text);
        return;
    }
    Engine::Debug::Log("Notification due: " + n.title + ": " + n.text);
}

}  // namespace

void NotificationService::RequestPermission() {
    S().permission = true;
}

bool NotificationService::HasPermission() {
    return S().permission;
}

void NotificationService::RegisterChannel(NotificationChannel channel) {
    auto& channels = S().channels;
    std::erase_if(channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels.push_back(std::move(channel));
}

const std::vector<NotificationChannel>& NotificationService::Channels() {
    return S().channels;
}

bool NotificationService::Schedule(const ScheduledNotification& notification) {
    const auto& channels = S().channels;
    if (std::none_of(channels.begin(), channels.end(),
                     [&](const NotificationChannel& c) { return c.id == notification.channel; })) {
        Engine::Debug::LogWarning("Notification refused: no channel " + notification.channel);
        return false;
    }
    auto list = Read();
    list.push_back(notification);
    Write(list);
    return true;
}

void NotificationService::CancelAll() {
    DeliverDue();
    if (Engine::PlayerPrefs::HasKey(kScheduleKey)) Write({});
}

std::vector<ScheduledNotification> NotificationService::Scheduled() {
    return Read();
}

void NotificationService::DeliverDue(std::chrono::system_clock::time_point now) {
    (void)S();
    auto list = Read();
    const std::int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    std::vector<ScheduledNotification> kept;
    bool delivered = false;
    std::stable_sort(list.begin(), list.end(),
                     [](const auto& a, const auto& b) { return a.fireTime < b.fireTime; });
    for (auto& n : list) {
        if (n.fireTime <= seconds) {
            Deliver(n);
            delivered = true;
        } else {
            kept.push_back(std::move(n));
        }
    }
    if (delivered) Write(kept);
}

int NotificationService::DeliveredCount() {
    return S().delivered;
}

}  // namespace Sdk
