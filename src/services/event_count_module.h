#pragma once
// EventCountModule: how often each analytics event was pushed, per install, in the
// plain store under "EventCount." + name. RetentionModule: "Dx" (distinct local dates
// with a successful time refresh) and "Dy" (day number since the first one).

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavo {

class IDataService;

class EventCountModule {
public:
    static constexpr std::string_view COUNT_PREFIX = "EventCount.";
    explicit EventCountModule(IDataService& data) : m_Data(data) {}
    static std::string GetSaveKey(const std::string& name) {
        return std::string(COUNT_PREFIX) + name;
    }
    int GetCount(const std::string& name);
    int IncreaseCount(const std::string& name);
    void ResetCount(const std::string& name);

private:
    IDataService& m_Data;
};

class RetentionModule {
public:
    static constexpr std::string_view FIRST_TIME_KEY = "Retention.FirstTime";
    static constexpr std::string_view LAST_TIME_KEY = "Retention.LastTime";
    static constexpr std::string_view COUNT_DATE_KEY = "Retention.CountDate";
    static constexpr std::string_view COUNT_DAY_KEY = "Retention.CountDay";

    explicit RetentionModule(IDataService& data) : m_Data(data) {}
    // After a successful time refresh: `nowLocalTicks` is the local time in ticks
    // (100 ns since 1 January of year 1).
    void UpdateTimeNow(std::int64_t nowLocalTicks);
    // The same with the device clock.
    void UpdateTimeNow();
    int GetCountDate() const { return m_CountDate; }
    int GetCountDay() const { return m_CountDay; }

private:
    IDataService& m_Data;
    std::int64_t m_FirstTime = 0;
    std::int64_t m_LastTime = 0;
    int m_CountDate = 1;
    int m_CountDay = 1;
};

}  // namespace Tavo
