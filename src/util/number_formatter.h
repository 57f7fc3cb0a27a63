#pragma once
// NumberFormatter: display texts of numbers and durations. Decimals use the
// invariant form (point as decimal separator, no grouping).
//
// Sections: short forms (Minify…), money, plain helpers, durations.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/json_record.h"
#include "util/time_span.h"

enum class TimeSuffix { d = 0, h = 1, m = 2, s = 3 };

class NumberFormatter {
public:
    static constexpr const char* ALPHABET_STR = "abcdefghijklmnopqrstuvwxyz";
    static constexpr int _maxNumber = 82;
    // Scientific notation ("E1") instead of short forms, for debugging balances.
    static inline bool DebugNumberFormat = false;

    // ---- Short forms ---------------------------------------------------------------
    // `d` reduced to `digits` significant digits (ties to even); d <= 0 unchanged.
    static double Round(double d, int digits);
    // 1234 -> "1.23K", 1.2e16 -> "12aa": the largest suffix the number reaches.
    static std::string Minify(double num);
    // Round to 3 significant digits, then Minify ("E1" with DebugNumberFormat).
    static std::string MinifyFormat(double num);
    static std::string MinifyFormat(std::int64_t num);
    static std::string MinifyFormat(float num);
    static std::string DebugNumberFormation(double num);  // "E1": 1234 -> "1.2E+003"
    // Shortest text that reads back to the same number ("0.1", "1E+16").
    static std::string ToInvariantCultureString(double num);
    static std::string ToInvariantCultureString(float num);
    // Whole units; "1 234" between 1000 and a million, short form above.
    static std::string MinifySuperCashValue(double num);
    static std::string MinifyIncomeFactor(double num);  // "0.#"
    static std::string FormatPriceText(int num);        // 5 -> "4.99"
    // The suffix table: index k stands for 10^(3(k+1)).
    static const std::vector<std::string>& Suffixes();

    // ---- Money ---------------------------------------------------------------------
    static std::string FormatMoney(std::int64_t num, bool isFullFormat);
    static std::string FormatMoney(int num, bool isFullFormat);
    // 10^12, 10^15, ... 10^87.
    static const std::vector<double>& ListBigNumber();

    // ---- Plain helpers -------------------------------------------------------------
    static std::int64_t SecondsToMinutes(std::int64_t seconds) { return seconds / 60; }
    static std::int64_t SecondsToHours(std::int64_t seconds) { return seconds / 3600; }
    static bool InRange(int value, int minimum, int maximum) {
        return minimum <= value && value <= maximum;
    }
    template <class T>
    static std::string JsonSerialize(const T& obj) {
        return Engine::Json::ToJson(obj);
    }

    // ---- Durations -----------------------------------------------------------------
    // "26:00:00": whole hours (not wrapped at a day), minutes, seconds.
    static std::string ConvertTimeToHoursMinuteSeconds(TimeSpan span);
    // The two largest units from the first non-zero one: "1d 2h", "3h 0m", "0m 45s".
    static std::string ConvertTimeToDayHoursMinuteSeconds(TimeSpan span);
    // "1h 2m " (two parts after days and hours unless getFull); "0s" for nothing.
    static std::string FormatTimeString(std::int64_t totalSeconds, bool getFull);
    static std::string FormatTimeString(double totalSeconds, bool getFull);
    static std::vector<TimeSuffix> GetNeededSuffixesOrdered(TimeSpan span, int MaxSuffixCount,
                                                            TimeSuffix MaxSuffix);
};

// Integer with at least two digits ("05", "-05", "100").
std::string FormatD2(std::int64_t value);
