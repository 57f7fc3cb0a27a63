#pragma once
// Tavo::Utilities: countdown texts in fixed layouts, cached per (seconds, layout).

#include <string>

namespace Tavo {

enum class TimeFormat {
    FullTime = 0,                         // "01h 02' 05''"
    PlainSeconds = 1,                     // "3725.4"
    MinutesSeconds = 2,                   // "62:05"
    HoursMinutesSeconds = 3,              // "01:02:05" (days dropped)
    SpacedMinutesSeconds = 4,             // "62 : 05"
    DetailSpacedHoursMinutesSeconds = 5,  // "01h 02m 05s"
};

class Utilities {
public:
    // The text of `countdownTime` seconds in `format`, built once per pair and then
    // answered from the cache. std::out_of_range for a format outside the list.
    static const std::string& GetCachedCountdownTime(float countdownTime, TimeFormat format);
    static std::size_t CachedTimeCount();
};

}  // namespace Tavo
