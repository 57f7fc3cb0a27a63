/*
 * Stores a duration as a single 64-bit tick count and works out components and totals from it on
 * request. Callers build it from ticks, units, seconds or a chrono duration.
 */
#pragma once
// TimeSpan: a signed duration in ticks of 100 nanoseconds, with the whole-unit
// components (days, then hours 0-23, minutes 0-59, seconds 0-59; all carry the sign
// of the span) and truncated totals that durations are formatted from.

#include <chrono>
#include <cmath>
#include <cstdint>

class TimeSpan {
public:
    // These are 64-bit, so products with int counts are computed in 64 bits too.
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr std::int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr std::int64_t TicksPerDay = 24 * TicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(std::int64_t ticks) : m_ticks(ticks) {}
    // Units may exceed their usual range and simply add up: 26 hours equal 1 day and 2 hours.
    constexpr TimeSpan(int days, int hours, int minutes, int seconds)
        : m_ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute +
                  seconds * TicksPerSecond) {}
    // Fractions of a tick are dropped (toward zero).
    static TimeSpan FromSeconds(double seconds) {
        return TimeSpan(static_cast<std::int64_t>(seconds * static_cast<double>(TicksPerSecond)));
    }
    template <class Rep, class Period>
    static TimeSpan From(std::chrono::duration<Rep, Period> d) {
        using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>;
        // Finer durations are truncated: 250 nanoseconds give 2 ticks.
        return TimeSpan(std::chrono::duration_cast<Ticks>(d).count());
    }

    constexpr std::int64_t Ticks() const { return m_ticks; }
    constexpr int Days() const { return static_cast<int>(m_ticks / TicksPerDay); }
    // Division and remainder both truncate toward zero, so -90 minutes give Hours -1 and Minutes
    // -30.
    constexpr int Hours() const { return static_cast<int>(m_ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(m_ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(m_ticks / TicksPerSecond % 60); }
    // The totals keep their fraction: 90 minutes are 1.5 in TotalHours but 1 in Hours.
    double TotalDays() const { return static_cast<double>(m_ticks) / TicksPerDay; }
    double TotalHours() const { return static_cast<double>(m_ticks) / TicksPerHour; }
    double TotalMinutes() const { return static_cast<double>(m_ticks) / TicksPerMinute; }
    double TotalSeconds() const { return static_cast<double>(m_ticks) / TicksPerSecond; }

    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    std::int64_t m_ticks = 0;
};
