#pragma once
// DateTime: a local wall-clock time in ticks of 100 nanoseconds since 0001-01-01
// 00:00, the unit saved records keep their times in. In JSON it is the ISO 8601 text
// "2026-12-23T01:27:56.1234567+01:00" (fraction without trailing zeros, the local
// offset of the moment it was taken); reading takes the wall-clock part as it is.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json_record.h"
#include "util/time_span.h"

class DateTime {
public:
    // 1970-01-01 00:00 in ticks since 0001-01-01.
    static constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

    constexpr DateTime() = default;
    constexpr explicit DateTime(std::int64_t ticks) : m_ticks(ticks) {}
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    // The device clock in local time.
    static DateTime Now();
    constexpr std::int64_t Ticks() const { return m_ticks; }

    DateTime Add(TimeSpan span) const { return DateTime(m_ticks + span.Ticks()); }
    DateTime AddDays(double days) const { return Add(TimeSpan::FromSeconds(days * 86400.0)); }
    TimeSpan operator-(DateTime other) const { return TimeSpan(m_ticks - other.m_ticks); }
    constexpr auto operator<=>(const DateTime&) const = default;

    std::string ToIsoString() const;
    // "yyyy-MM-ddTHH:mm:ss" with an optional fraction and an optional "Z" or offset.
    static std::optional<DateTime> ParseIso(std::string_view text);

private:
    std::int64_t m_ticks = 0;
};

template <>
struct Engine::Json::Value<DateTime> {
    static Tree Write(const DateTime& v) { return v.ToIsoString(); }
    static void Read(const Tree& t, DateTime& v, ReadContext& ctx) {
        if (!t.is_string()) return ctx.Expected("date-time text", t);
        if (auto parsed = DateTime::ParseIso(t.get<std::string>()))
            v = *parsed;
        else
            ctx.Fail("not an ISO 8601 date-time");
    }
};
