/*
 * Keeps per-install counters in the plain data store: one integer per event name, and the two
 * retention numbers derived from the first and latest refresh times. Each retention refresh reads
 * its state from the store, recomputes it and writes it back, so the getters are current only
 * after a refresh.
 */
#include "services/event_count_module.h"

#include <charconv>

#include "flow/storage/data_service.h"
#include "util/date_time.h"

namespace Tavo {

int EventCountModule::GetCount(const std::string& name) {
    return m_Data.GetInt(GetSaveKey(name), 0);
}

int EventCountModule::IncreaseCount(const std::string& name) {
    int count = GetCount(name) + 1;
    m_Data.SetInt(GetSaveKey(name), count);
    return count;
}

void EventCountModule::ResetCount(const std::string& name) {
    m_Data.SetInt(GetSaveKey(name), 0);
}

namespace {
constexpr std::int64_t kTicksPerDay = 864'000'000'000;

// Ticks are stored as decimal text because they far exceed a 32-bit int. The whole text must
// parse: an empty value or "12x" yields the fallback.
std::int64_t ReadTicks(IDataService& data, std::string_view key, std::int64_t fallback) {
    std::string text = data.GetString(std::string(key), "");
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc{} && end == text.data() + text.size() && !text.empty() ? value
                                                                                  : fallback;
}
}  // namespace

void RetentionModule::UpdateTimeNow() {
    UpdateTimeNow(DateTime::Now().Ticks());
}

void RetentionModule::UpdateTimeNow(std::int64_t now) {
    if (m_Data.HasKey(std::string(FIRST_TIME_KEY))) {
        m_FirstTime = ReadTicks(m_Data, FIRST_TIME_KEY, now);
        m_LastTime = ReadTicks(m_Data, LAST_TIME_KEY, now);
    } else {
        m_FirstTime = m_LastTime = now;
        m_Data.SetString(std::string(FIRST_TIME_KEY), std::to_string(now));
        m_Data.SetString(std::string(LAST_TIME_KEY), std::to_string(now));
    }
    m_CountDate = m_Data.GetInt(std::string(COUNT_DATE_KEY), 1);
    m_CountDay = m_Data.GetInt(std::string(COUNT_DAY_KEY), 1);
    // Calendar dates of local times: whole days since year 1.
    if (m_LastTime / kTicksPerDay != now / kTicksPerDay) m_CountDate += 1;
    // Written only after the date comparison, which needs the previous refresh time.
    m_Data.SetString(std::string(LAST_TIME_KEY), std::to_string(now));
    // Counts elapsed 24-hour spans, not dates. A first refresh at 23:00 and another at 01:00 give
    // date count 2 but day 1; day 2 starts after 24 hours. A clock set before the first time
    // leaves the stored day unchanged.
    if (now - m_FirstTime >= 0)
        m_CountDay = static_cast<int>((now - m_FirstTime) / kTicksPerDay) + 1;
    m_Data.SetInt(std::string(COUNT_DATE_KEY), m_CountDate);
    m_Data.SetInt(std::string(COUNT_DAY_KEY), m_CountDay);
}

}  // namespace Tavo
