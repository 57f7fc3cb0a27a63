/*
 * Turns a countdown in seconds into display text and keeps each text it builds. A request is
 * looked up by the float's bits and the layout number; on a miss Build splits the seconds with
 * TimeSpan and the text goes into one map shared by every call. No entry is removed or changed
 * later, so a reference handed out earlier keeps its text.
 */
#include "util/utilities.h"

#include <cstdint>
#include <cstring>
#include <map>
#include <stdexcept>
#include <utility>

#include "util/number_formatter.h"
#include "util/time_span.h"

namespace Tavo {
namespace {

// Keyed by the float's bits, so every value (NaN included) has one well-ordered entry.
using CacheKey = std::pair<std::uint32_t, int>;

std::map<CacheKey, std::string>& CachedTime() {
    static std::map<CacheKey, std::string> cache;
    return cache;
}

std::string Build(float countdownTime, TimeFormat format) {
    TimeSpan span = TimeSpan::FromSeconds(static_cast<double>(countdownTime));
    // Minutes of the whole span with hours folded in: 3725.4 seconds gives 62 here, while
    // span.Minutes() gives 2.
    auto totalMinutes = static_cast<std::int64_t>(span.TotalMinutes());
    switch (format) {
        case TimeFormat::FullTime:
            return FormatD2(span.Hours()) + "h " + FormatD2(span.Minutes()) + "' " +
                   FormatD2(span.Seconds()) + "''";
        case TimeFormat::PlainSeconds:
            return NumberFormatter::ToInvariantCultureString(countdownTime);
        case TimeFormat::MinutesSeconds:
            return FormatD2(totalMinutes) + ":" + FormatD2(span.Seconds());
        case TimeFormat::HoursMinutesSeconds:
            return FormatD2(span.Hours()) + ":" + FormatD2(span.Minutes()) + ":" +
                   FormatD2(span.Seconds());
        case TimeFormat::SpacedMinutesSeconds:
            return FormatD2(totalMinutes) + " : " + FormatD2(span.Seconds());
        case TimeFormat::DetailSpacedHoursMinutesSeconds:
            return FormatD2(span.Hours()) + "h " + FormatD2(span.Minutes()) + "m " +
                   FormatD2(span.Seconds()) + "s";
    }
    // Reached only by a value cast from outside the enum, since each listed format returns above.
    throw std::out_of_range("Unsupported time format (Parameter 'format')");
}

}  // namespace

const std::string& Utilities::GetCachedCountdownTime(float countdownTime, TimeFormat format) {
    std::uint32_t bits = 0;
    static_assert(sizeof bits == sizeof countdownTime);
    std::memcpy(&bits, &countdownTime, sizeof bits);  // the float's exact bits as the key
    CacheKey key{bits, static_cast<int>(format)};
    auto& cache = CachedTime();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    // If Build throws, emplace never runs and nothing is cached. Map nodes stay put as others are
    // added, so the reference remains valid.
    return cache.emplace(key, Build(countdownTime, format)).first->second;
}

std::size_t Utilities::CachedTimeCount() {
    return CachedTime().size();
}

}  // namespace Tavo
