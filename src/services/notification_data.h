#pragma once
// NotificationData: the reminders' messages and delays (asset "NotificationData",
// assets/config/notification_data.json). Each entry of listInfo is one reminder in
// scheduling order: its own message, or one drawn from listMgs when empty, after
// `time` seconds, hours or days.

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/json_record.h"

namespace Tavo::Modules {

enum class NotificationTimeType : int { Second = 0, Hour = 1, Day = 2 };

struct NotificationInfo {
    std::string message;
    int time = 0;
    NotificationTimeType timeType = NotificationTimeType::Second;
    static void DescribeJson(Engine::Json::Shape<NotificationInfo>& s) {
        s.Field("message", &NotificationInfo::message)
            .Field("time", &NotificationInfo::time)
            .Field("timeType", &NotificationInfo::timeType);
    }
};

class NotificationData {
public:
    static constexpr const char* RESOURCE_NAME = "NotificationData";

    std::vector<std::string> listMgs;
    std::vector<NotificationInfo> listInfo;

    // A uniformly drawn message of the pool (empty when the pool is).
    std::string RandomMessage() const;
    // The entry's message, or a random one when it has none.
    std::string GetMessage(int index) const;
    // The entry's delay (days for any unknown time type).
    std::chrono::seconds GetTimeSpan(int index) const;

    // The asset, or null (logged) when it is missing or broken.
    static std::shared_ptr<NotificationData> Load();

    static void DescribeJson(Engine::Json::Shape<NotificationData>& s) {
        s.Field("listMgs", &NotificationData::listMgs)
            .Field("listInfo", &NotificationData::listInfo);
    }
};

}  // namespace Tavo::Modules
