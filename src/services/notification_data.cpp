/*
 * Reads the reminder table from its JSON asset and answers, per entry, which text to show and how
 * long to wait. Lookups tolerate a bad index instead of failing.
 */
#include "services/notification_data.h"

#include "engine/log.h"
#include "engine/random.h"
#include "level_data/asset_locator.h"

namespace Tavo::Modules {

std::string NotificationData::RandomMessage() const {
    if (listMgs.empty()) return {};
    return listMgs[static_cast<std::size_t>(
        Engine::Random::Range(0, static_cast<int>(listMgs.size())))];
}

std::string NotificationData::GetMessage(int index) const {
    // An index outside listInfo falls back to the message pool, as an entry with empty text does;
    // the result is empty only if the pool has nothing to give.
    if (index < 0 || index >= static_cast<int>(listInfo.size())) return RandomMessage();
    const std::string& own = listInfo[static_cast<std::size_t>(index)].message;
    return own.empty() ? RandomMessage() : own;
}

std::chrono::seconds NotificationData::GetTimeSpan(int index) const {
    if (index < 0 || index >= static_cast<int>(listInfo.size())) return std::chrono::seconds(0);
    const NotificationInfo& info = listInfo[static_cast<std::size_t>(index)];
    // Widened before the multiplication below. A time of 2 with type Day becomes 48 hours,
    // returned as 172800 seconds.
    const auto time = static_cast<std::int64_t>(info.time);
    switch (info.timeType) {
        case NotificationTimeType::Second:
            return std::chrono::seconds(time);
        case NotificationTimeType::Hour:
            return std::chrono::hours(time);
        default:
            return std::chrono::hours(24 * time);
    }
}

std::shared_ptr<NotificationData> NotificationData::Load() {
    const auto path = AssetLocator::Resolve("config/notification_data.json");
    std::string why;
    auto text = AssetLocator::ReadText(path, &why);
    if (!text) {
        Engine::Debug::LogError("NotificationData cannot be read: " + path.string() + ": " + why);
        return nullptr;
    }
    Engine::Json::ReadReport report;
    auto data = Engine::Json::FromJson<NotificationData>(*text, &report);
    // One reported issue rejects the whole table, so callers get either a fully read table or
    // null, not a partly filled one.
    if (!data || !report.Empty()) {
        for (const auto& issue : report.Issues())
            Engine::Debug::LogError("NotificationData: " + issue.path + ": " + issue.message);
        return nullptr;
    }
    return std::make_shared<NotificationData>(std::move(*data));
}

}  // namespace Tavo::Modules
