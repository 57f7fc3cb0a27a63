/*
 * Keeps scheduled reminders as a JSON array under one preferences key, and channels, permission
 * and the delivered count in memory. Schedule and DeliverDue read the whole list, change it and
 * write it back. The first use of the state installs a frame system that looks for due reminders
 * about once a second. A due reminder goes to the desktop where that is possible and to the log
 * otherwise.
 */
#include "sdk/notification_service.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/preferences.h"
#include "engine/runtime.h"
#include "engine/time.h"

#ifdef WOBBLE_HAS_LIBNOTIFY
#include <libnotify/notify.h>

#include <memory>

#include "engine/shared_library.h"
#endif

namespace Sdk {

namespace {

struct State {
    bool permission = false;
    std::vector<NotificationChannel> channels;
    int delivered = 0;
    double nextCheck = 0.0;
};

// Hook and system are added once per process; a reset only puts the values back to their defaults.
// Neither lambda may run inside this initialiser, because it calls S() and would enter the
// unfinished initialisation again.
State& S() {
    static State s;
    static const bool hooked = [] {
        Engine::Runtime::AddResetHook([] { S() = State{}; });
        Engine::Runtime::AddSystem(Engine::FramePhase::AfterUpdate, [] {
            const double now = Engine::Time::realtimeSinceStartupAsDouble();
            if (now < S().nextCheck) return;
            S().nextCheck = now + 1.0;
            // Write removes the key when the list is empty, so this test spares reading and
            // parsing while nothing is scheduled.
            if (Engine::PlayerPrefs::HasKey(NotificationService::kScheduleKey))
                NotificationService::DeliverDue();
        });
        return true;
    }();
    (void)hooked;
    return s;
}

// Reading changes nothing in storage. Unreadable text gives an empty list, and a single entry with
// a non-empty read report is skipped; either is gone from the preferences once the next Write
// replaces them.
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
// libnotify and the GLib calls it needs, opened when the first reminder is shown:
// runs that show none never load it, GLib or D-Bus.
struct Libnotify {
    // Must stay open as long as the pointers below are used, since they point into it.
    std::unique_ptr<Engine::SharedLibrary> library;
    // Symbols are looked up by name, so these signatures have to agree with the C declarations by
    // hand.
    gboolean (*init)(const char* appName) = nullptr;
    gboolean (*serverInfo)(char** name, char** vendor, char** version, char** spec) = nullptr;
    NotifyNotification* (*make)(const char* summary, const char* body, const char* icon) = nullptr;
    gboolean (*show)(NotifyNotification* notification, GError** error) = nullptr;
    void (*free)(gpointer memory) = nullptr;
    void (*freeError)(GError* error) = nullptr;
    void (*unref)(gpointer object) = nullptr;
};

// Null when the library cannot be opened (said once: desktop reminders are off).
// Never closed: GLib does not expect to be unloaded.
const Libnotify* Notify() {
    // The static keeps a failure as well as a success, so opening is tried once. The chain stops
    // at the first name that cannot be bound, and the unique_ptr then frees the half-filled table.
    static const Libnotify* loaded = []() -> Libnotify* {
        auto n = std::make_unique<Libnotify>();
        std::string error;
        n->library = Engine::SharedLibrary::Open("libnotify.so.4", error);
        const Engine::SharedLibrary* lib = n->library.get();
        if (lib && lib->Bind(n->init, "notify_init", error) &&
            lib->Bind(n->serverInfo, "notify_get_server_info", error) &&
            lib->Bind(n->make, "notify_notification_new", error) &&
            lib->Bind(n->show, "notify_notification_show", error) &&
            lib->Bind(n->free, "g_free", error) && lib->Bind(n->freeError, "g_error_free", error) &&
            lib->Bind(n->unref, "g_object_unref", error))
            return n.release();
        Engine::Debug::LogWarning("Desktop notifications are off: " + error);
        return nullptr;
    }();
    return loaded;
}

// Whether a desktop notification server answers (asked once per process).
bool DesktopServerRunning() {
    static const bool running = [] {
        const Libnotify* n = Notify();
        if (!n || !n->init("Wobble Drop")) return false;
        char *name = nullptr, *vendor = nullptr, *version = nullptr, *spec = nullptr;
        const bool ok = n->serverInfo(&name, &vendor, &version, &spec);
        // The strings belong to the caller. They start as null and g_free accepts null, so they
        // can be freed whether or not the server answered.
        n->free(name);
        n->free(vendor);
        n->free(version);
        n->free(spec);
        return ok;
    }();
    return running;
}

bool ShowOnDesktop(const ScheduledNotification& n) {
    if (!DesktopServerRunning()) return false;
    // Not null here: DesktopServerRunning is true only when the library was loaded.
    const Libnotify& lib = *Notify();
    NotifyNotification* shown = lib.make(n.title.c_str(), n.text.c_str(), nullptr);
    GError* error = nullptr;
    const bool ok = lib.show(shown, &error);
    if (error) {
        Engine::Debug::LogWarning(std::string("Desktop notification failed: ") + error->message);
        lib.freeError(error);
    }
    // Gives up the reference that make returned; the notification on screen does not depend on it.
    lib.unref(shown);
    return ok;
}
#else
bool ShowOnDesktop(const ScheduledNotification&) {
    return false;
}
#endif

// Counts a reminder as delivered even if it only reaches the log. Headless is tested first, so
// such runs never open libnotify.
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
    // Registering an id again replaces the earlier channel instead of adding a second one.
    std::erase_if(channels, [&](const NotificationChannel& c) { return c.id == channel.id; });
    channels.push_back(std::move(channel));
}

const std::vector<NotificationChannel>& NotificationService::Channels() {
    return S().channels;
}

// The channel must be registered first. Channels live in memory while the schedule is stored, so
// after a restart they have to be registered again before anything new is accepted. Equal
// reminders are not merged.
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
    // Reminders whose time has already come are delivered before the rest is removed, so they
    // count as delivered rather than cancelled.
    DeliverDue();
    if (Engine::PlayerPrefs::HasKey(kScheduleKey)) Write({});
}

std::vector<ScheduledNotification> NotificationService::Scheduled() {
    return Read();
}

// Touches S() first so that the frame system is installed even if nothing is due. At 100 seconds,
// reminders for 120, 90 and 100 are sorted, 90 and 100 are delivered in that order, and 120 is
// kept.
void NotificationService::DeliverDue(std::chrono::system_clock::time_point now) {
    (void)S();
    auto list = Read();
    const std::int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
    std::vector<ScheduledNotification> kept;
    bool delivered = false;
    // The stable sort keeps reminders with the same time in the order they were scheduled.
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
    // Storage is left alone when nothing was due, which spares a save on each periodic check.
    if (delivered) Write(kept);
}

int NotificationService::DeliveredCount() {
    return S().delivered;
}

}  // namespace Sdk
