/*
 * Converts between tick counts, calendar dates, the system clock and ISO 8601 text. Calendar
 * arithmetic goes through std::chrono days counted from 1970, shifted by UnixEpochTicks. The ticks
 * hold wall-clock time without an offset, so Now adds the local offset before storing and
 * ToIsoString has to look one up again. ParseIso checks the text fully before it builds a value
 * through the component constructor.
 */
#include "util/date_time.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

using namespace std::chrono;

constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;

// Days before 1970 count negative, so the same sum covers them: 1970-01-02 gives UnixEpochTicks
// plus one TicksPerDay. The date is not checked here; ParseIso does that before it constructs.
std::int64_t TicksOfCivil(int year, int month, int day) {
    sys_days date =
        year_month_day{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                       std::chrono::day(static_cast<unsigned>(day))};
    return DateTime::UnixEpochTicks +
           static_cast<std::int64_t>(date.time_since_epoch().count()) * TimeSpan::TicksPerDay;
}

// The local clock's offset from UTC at `unixSeconds`, in seconds.
long LocalOffset(std::time_t unixSeconds) {
    std::tm local{};
    localtime_r(&unixSeconds, &local);
    // Seconds east of UTC with daylight saving included, so +01:00 gives 3600.
    return local.tm_gmtoff;
}

// Reads exactly `count` digits. `ok` is only ever cleared, so a caller can chain several reads and
// test it once at the end.
int Digits(std::string_view text, std::size_t at, std::size_t count, bool& ok) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') {
            ok = false;
            return 0;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second)
    : m_ticks(TicksOfCivil(year, month, day) + hour * TimeSpan::TicksPerHour +
              minute * TimeSpan::TicksPerMinute + second * TimeSpan::TicksPerSecond) {}

DateTime DateTime::Now() {
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto sinceEpoch = duration_cast<duration<std::int64_t, std::ratio<1, kTicksPerSecond>>>(
        now.time_since_epoch());
    return DateTime(UnixEpochTicks + sinceEpoch.count() + LocalOffset(seconds) * kTicksPerSecond);
}

std::string DateTime::ToIsoString() const {
    std::int64_t days = (m_ticks - UnixEpochTicks) / TimeSpan::TicksPerDay;
    std::int64_t rest = (m_ticks - UnixEpochTicks) % TimeSpan::TicksPerDay;
    // Division truncates toward zero, so a time before 1970 leaves a negative rest. One second
    // before the epoch gives days 0 and rest -10,000,000, which becomes day -1 at 23:59:59.
    if (rest < 0) {
        rest += TimeSpan::TicksPerDay;
        --days;
    }
    year_month_day date{sys_days{std::chrono::days{days}}};
    std::int64_t secondsOfDay = rest / kTicksPerSecond;
    std::int64_t fraction = rest % kTicksPerSecond;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02d", int(date.year()),
                  unsigned(date.month()), unsigned(date.day()), int(secondsOfDay / 3600),
                  int(secondsOfDay / 60 % 60), int(secondsOfDay % 60));
    std::string out = buffer;
    if (fraction) {
        // Padding to seven digits keeps the leading zeros that give each digit its weight:
        // 1,230,000 ticks become ".1230000", then ".123".
        std::snprintf(buffer, sizeof buffer, ".%07lld", static_cast<long long>(fraction));
        std::string f = buffer;
        while (f.back() == '0')
            f.pop_back();
        out += f;
    }
    // The offset the local clock has at that wall-clock time (close enough for a label).
    std::time_t unixSeconds =
        static_cast<std::time_t>((m_ticks - UnixEpochTicks) / kTicksPerSecond);
    // The inner lookup treats the wall-clock time as UTC for a first offset; subtracting it gives
    // nearly the true UTC moment, whose offset is then used.
    long offset = LocalOffset(unixSeconds - LocalOffset(unixSeconds));
    long minutes = (offset < 0 ? -offset : offset) / 60;
    std::snprintf(buffer, sizeof buffer, "%c%02ld:%02ld", offset < 0 ? '-' : '+', minutes / 60,
                  minutes % 60);
    return out + buffer;
}

std::optional<DateTime> DateTime::ParseIso(std::string_view text) {
    // The length test comes first, as it makes the fixed positions below valid to index.
    bool ok = text.size() >= 19 && text[4] == '-' && text[7] == '-' &&
              (text[10] == 'T' || text[10] == ' ') && text[13] == ':' && text[16] == ':';
    if (!ok) return std::nullopt;
    int year = Digits(text, 0, 4, ok), month = Digits(text, 5, 2, ok), day = Digits(text, 8, 2, ok);
    int hour = Digits(text, 11, 2, ok), minute = Digits(text, 14, 2, ok);
    int second = Digits(text, 17, 2, ok);
    // Only texts that write back the same are taken: no leap second 60 (it would be
    // written as the next minute, past 9999-12-31 as year 10000) and no year 0.
    if (!ok || year < 1 || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;
    // The range test lets day 31 through in every month; this rejects dates such as 02-30.
    if (!year_month_day{std::chrono::year(year), std::chrono::month(unsigned(month)),
                        std::chrono::day(unsigned(day))}
             .ok())
        return std::nullopt;
    std::int64_t fraction = 0;
    std::size_t at = 19;
    if (at < text.size() && text[at] == '.') {
        // Each digit is worth a tenth of the one before: ".5" adds 5 * 1,000,000 ticks. From the
        // eighth digit on the scale is 0, so further digits are accepted but add nothing.
        std::int64_t scale = kTicksPerSecond;
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            scale /= 10;
            fraction += (text[at] - '0') * scale;
        }
    }
    std::string_view zone = text.substr(at);
    bool zoneOk = zone.empty() || zone == "Z";
    if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
        zoneOk = true;
        const int hours = Digits(zone, 1, 2, zoneOk);
        const int minutes = Digits(zone, 4, 2, zoneOk);
        zoneOk = zoneOk && hours <= 14 && minutes <= 59;
    }
    if (!zoneOk) return std::nullopt;
    // The zone was only checked for form; 12:00Z and 12:00+01:00 give the same ticks.
    return DateTime(DateTime(year, month, day, hour, minute, second).Ticks() + fraction);
}
