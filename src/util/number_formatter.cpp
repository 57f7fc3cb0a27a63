// Sections: decimal text helpers - short forms - money - durations.
#include "util/number_formatter.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/charconv.h"

namespace {

// ---- Decimal text helpers --------------------------------------------------------

// 10^n as the nearest double (parsed, so every power is correctly rounded).
double PowerOfTen(int n) {
    std::string text = "1e" + std::to_string(n);
    return std::strtod(text.c_str(), nullptr);
}

// The shortest digits that read back to `value` (no sign) and the decimal exponent of
// the first digit: value = d.ddd × 10^exponent.
template <class T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    char buffer[64];
    // T stays the caller's type because the shortest text depends on it: 0.1f needs one digit as a
    // float but many more once widened to double.
    auto [end, err] = Engine::ToChars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific);
    (void)err;
    std::string_view text(buffer, static_cast<std::size_t>(end - buffer));
    std::size_t e = text.find('e');
    digits.clear();
    for (char c : text.substr(0, e))
        if (c != '.') digits.push_back(c);
    // The copy gives atoi a terminated string; the view into the buffer has no terminator of its
    // own.
    exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

// Fixed or scientific text in the style of the invariant culture's default format:
// scientific from 10^precision up and below 10^-4.
template <class T>
std::string InvariantText(T value, int precision) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // signbit also sees negative zero, which therefore prints as "-0".
    std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign + "0";
    std::string digits;
    int exponent = 0;
    ShortestDigits(value, digits, exponent);
    // With precision 15, 1e16 has exponent 16 and becomes "1E+16"; 0.00001 has exponent -5 and
    // becomes "1E-05", its exponent padded to two digits.
    if (exponent >= precision || exponent < -4) {
        std::string out = sign + digits.substr(0, 1);
        if (digits.size() > 1) out += "." + digits.substr(1);
        std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2) e.insert(0, "0");
        return out + "E" + (exponent < 0 ? "-" : "+") + e;
    }
    std::string out;
    if (exponent < 0) {
        // 0.05 has digits "5" and exponent -2, so one zero goes between the point and the digits.
        out = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
        if (digits.size() <= integerDigits) {
            // 1200 has digits "12" and exponent 3, so two zeros fill the four integer places.
            out = digits + std::string(integerDigits - digits.size(), '0');
        } else {
            out = digits.substr(0, integerDigits) + "." + digits.substr(integerDigits);
        }
    }
    return sign + out;
}

// `value` with at most `decimals` decimals, trailing zeros dropped ("0.##" style):
// taken to 15 significant digits first, then rounded half away from zero, as the
// custom numeric formats do.
std::string FixedTrimmed(double value, int decimals) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    // One digit before the point and 14 after it make the 15 significant digits, so binary noise
    // beyond them can't affect the rounding below.
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string_view text(buffer);
    std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits.push_back(c);
    int exponent = std::atoi(buffer + e + 1);
    // Keep the digits down to 10^-decimals and round at the next one.
    int keep = exponent + 1 + decimals;
    // The first digit lies more than one place below the last decimal kept, so it can't round up:
    // 0.0004 with two decimals gives keep -1. With keep 0 it still can: 0.006 drops all its
    // digits, carries, and becomes 0.01.
    if (keep < 0) return "0";
    if (keep < static_cast<int>(digits.size())) {
        bool up = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        // Carries leftward through nines. 9.996 with two decimals keeps "999" and rounds up to
        // "000" with the carry still pending.
        for (int i = keep - 1; up && i >= 0; --i) {
            char& d = digits[static_cast<std::size_t>(i)];
            if (d == '9') {
                d = '0';
            } else {
                ++d;
                up = false;
            }
        }
        // A carry past the first digit adds a new leading 1 one power higher, so "000" becomes
        // "1000" with exponent 1, which prints as "10".
        if (up) {
            digits.insert(0, "1");
            ++exponent;
        }
    }
    // Place the decimal point: digits[0] stands for 10^exponent.
    std::string integer, fraction;
    for (int i = 0; i < static_cast<int>(digits.size()); ++i) {
        int power = exponent - i;
        if (power >= 0)
            integer.push_back(digits[static_cast<std::size_t>(i)]);
        else
            fraction.push_back(digits[static_cast<std::size_t>(i)]);
    }
    // Numbers with more integer places than the 15 digits are filled with zeros: 1e16 needs 17
    // places, so two are added.
    if (exponent >= static_cast<int>(digits.size()))
        integer.append(static_cast<std::size_t>(exponent + 1) - digits.size(), '0');
    // Restores the zeros between the point and the first digit, which the scientific form leaves
    // out.
    if (exponent < 0) fraction.insert(0, static_cast<std::size_t>(-exponent - 1), '0');
    if (static_cast<int>(fraction.size()) > decimals)
        fraction.resize(static_cast<std::size_t>(decimals));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    std::size_t firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);
    // A negative value that rounds to nothing loses its sign: -0.001 with two decimals is "0", not
    // "-0".
    bool zero = integer == "0" && fraction.empty();
    std::string out = (value < 0 && !zero ? "-" : "") + integer;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

// Plain below 100000, thousands below 10000000, millions from there on (truncated).
std::string PlainThousandsOrMillions(std::int64_t num) {
    // 99999 stays plain, 100000 becomes "100K", 9999999 becomes "9999K" and 10000000 becomes
    // "10M". Negative numbers of any size leave here in plain form.
    if (num < 100000) return std::to_string(num);
    if (num < 10000000) return std::to_string(num / 1000) + "K";
    return std::to_string(num / 1000000) + "M";
}

}  // namespace

std::string FormatD2(std::int64_t value) {
    // The sign is kept apart while padding, since "-5" already has two characters and would
    // otherwise get no zero.
    std::string digits = std::to_string(value < 0 ? -value : value);
    if (digits.size() < 2) digits.insert(0, "0");
    return (value < 0 ? "-" : "") + digits;
}

// ---- Short forms -----------------------------------------------------------------

const std::vector<std::string>& NumberFormatter::Suffixes() {
    // Built once on first use. After the four single letters come pairs counted in base 26: k = 4
    // is "aa" (10^15), k = 30 is "ba" and the last, k = 81, is "cz". The table needs _maxNumber
    // entries because Minify indexes it with the same k.
    static const std::vector<std::string> suffixes = [] {
        std::vector<std::string> s = {"K", "M", "B", "T"};
        const std::string_view letters = ALPHABET_STR;
        for (int k = 4; k < _maxNumber; ++k) {
            int block = (k - 4) / 26;
            int within = (k - 4) % 26;
            s.push_back(std::string{letters[static_cast<std::size_t>(block)],
                                    letters[static_cast<std::size_t>(within)]});
        }
        return s;
    }();
    return suffixes;
}

double NumberFormatter::Round(double d, int digits) {
    // Written as a negated test so that NaN is returned unchanged as well.
    if (!(d > 0)) return d;
    // p is the power of ten just above d, which brings d / p below 1. For 1234 and three digits, p
    // is 10000, 0.1234 * 1000 rounds to 123, and the result is 1230.
    double p = std::pow(10.0, std::floor(std::log10(d)) + 1);
    double scale = std::pow(10.0, digits);
    return p * (std::nearbyint(d / p * scale) / scale);  // default rounding: ties to even
}

std::string NumberFormatter::Minify(double num) {
    // Kept in step with Suffixes: entry k is 10^(3(k+1)), up to 10^246, which still fits a double.
    static const std::vector<double> powers = [] {
        std::vector<double> p;
        for (int k = 0; k < _maxNumber; ++k)
            p.push_back(PowerOfTen(3 * (k + 1)));
        return p;
    }();
    // Goes from the largest power down, so the first match is the largest suffix reached: 1234567
    // stops at 10^6 and gives "1.23M".
    for (int k = _maxNumber - 1; k >= 0; --k) {
        double power = powers[static_cast<std::size_t>(k)];
        if (num >= power)
            return FixedTrimmed(num / power, 2) + Suffixes()[static_cast<std::size_t>(k)];
    }
    // Reached by numbers below 1000, all negative ones and NaN, which fails every comparison.
    // These are not cut to two decimals.
    return ToInvariantCultureString(num);
}

std::string NumberFormatter::MinifyFormat(double num) {
    // Rounding before the suffix is chosen lets a number move up to the next one: 999999 becomes
    // 1000000 and prints as "1M".
    double rounded = Round(num, 3);
    return DebugNumberFormat ? DebugNumberFormation(rounded) : Minify(rounded);
}
std::string NumberFormatter::MinifyFormat(std::int64_t num) {
    return MinifyFormat(static_cast<double>(num));
}
std::string NumberFormatter::MinifyFormat(float num) {
    return MinifyFormat(static_cast<double>(num));
}

std::string NumberFormatter::DebugNumberFormation(double num) {
    // These print without an exponent, so the search for 'E' below would find nothing.
    if (std::isnan(num) || std::isinf(num)) return ToInvariantCultureString(num);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1E", num);
    std::string text(buffer);
    std::size_t e = text.find('E');
    // Skips the 'E' and the sign. printf writes at least two exponent digits and this format wants
    // three, so "1.2E+03" becomes "1.2E+003".
    std::string exponent = text.substr(e + 2);
    while (exponent.size() < 3)
        exponent.insert(0, "0");
    return text.substr(0, e + 2) + exponent;
}

std::string NumberFormatter::ToInvariantCultureString(double num) {
    // 15 is the exponent at which a double switches to scientific form; a float switches at 7.
    // Neither limits the digits, which are always the shortest that read back.
    return InvariantText(num, 15);
}
std::string NumberFormatter::ToInvariantCultureString(float num) {
    return InvariantText(num, 7);
}

std::string NumberFormatter::MinifySuperCashValue(double num) {
    num = std::floor(num);
    if (num > 1000000) return Minify(num);
    std::string digits = std::to_string(static_cast<std::int64_t>(num));
    if (num < 1000) return digits;
    return digits.substr(0, digits.size() - 3) + " " + digits.substr(digits.size() - 3);
}

std::string NumberFormatter::MinifyIncomeFactor(double num) {
    return FixedTrimmed(num, 1);
}

std::string NumberFormatter::FormatPriceText(int num) {
    // The subtraction stays in float so that the float overload gives the short "4.99"; widened to
    // double, the text would show the binary error.
    return ToInvariantCultureString(static_cast<float>(num) - 0.01f);
}

// ---- Money -----------------------------------------------------------------------

const std::vector<double>& NumberFormatter::ListBigNumber() {
    static const std::vector<double> list = [] {
        std::vector<double> l;
        for (int i = 0; i < 26; ++i)
            l.push_back(PowerOfTen(3 * i + 12));
        return l;
    }();
    return list;
}

std::string NumberFormatter::FormatMoney(std::int64_t num, bool isFullFormat) {
    if (isFullFormat) return std::to_string(num);
    // Only 10^12, 10^15 and 10^18 fit in the number; larger powers are never reached.
    const std::string_view letters = ALPHABET_STR;
    // The power and its letter move down together: 10^18 is "cc", 10^15 "bb" and 10^12 "aa". These
    // are not the suffixes of Minify, where "aa" means 10^15. Division truncates, so 2.5 * 10^15
    // gives "2bb".
    std::int64_t power = 1'000'000'000'000'000'000;
    for (int i = 2; i >= 0; --i, power /= 1000) {
        if (power <= num)
            return std::to_string(num / power) +
                   std::string(2, letters[static_cast<std::size_t>(i)]);
    }
    // Billions start at 10^10, so 5000000000 still prints as "5000M".
    if (static_cast<float>(num) >= 1e10f) return std::to_string(num / 1'000'000'000) + "B";
    return PlainThousandsOrMillions(num);
}

std::string NumberFormatter::FormatMoney(int num, bool isFullFormat) {
    if (isFullFormat) return std::to_string(num);
    // An int ends near 2.1 billion, below the point where the 64-bit overload changes to "B", so
    // the shared short forms are enough.
    return PlainThousandsOrMillions(num);
}

// ---- Durations -------------------------------------------------------------------

std::string NumberFormatter::ConvertTimeToHoursMinuteSeconds(TimeSpan span) {
    // Takes the total because Hours() wraps at 24 and would lose the days.
    auto hours = static_cast<std::int64_t>(std::floor(span.TotalHours()));
    return FormatD2(hours) + ":" + FormatD2(span.Minutes()) + ":" + FormatD2(span.Seconds());
}

std::string NumberFormatter::ConvertTimeToDayHoursMinuteSeconds(TimeSpan span) {
    if (span.Days() > 0)
        return std::to_string(span.Days()) + "d " + std::to_string(span.Hours()) + "h";
    if (span.Hours() > 0)
        return std::to_string(span.Hours()) + "h " + std::to_string(span.Minutes()) + "m";
    return std::to_string(span.Minutes()) + "m " + std::to_string(span.Seconds()) + "s";
}

// Units that are zero are skipped and do not count toward the limit: 86460 seconds give "1d 1m ".
// Every part ends in a space, so any text but "0s" has a trailing one.
std::string NumberFormatter::FormatTimeString(std::int64_t totalSeconds, bool getFull) {
    TimeSpan span(totalSeconds * TimeSpan::TicksPerSecond);
    std::string text;
    int count = 0;
    if (span.Days() > 0) {
        text += std::to_string(span.Days()) + "d ";
        count = 1;
    }
    if (span.Hours() > 0) {
        text += std::to_string(span.Hours()) + "h ";
        ++count;
    }
    // 10 is more than the four units there are, so getFull sets no limit in effect. Without it,
    // 90061 seconds stop at "1d 1h ".
    int limit = getFull ? 10 : 2;
    if (count < limit && span.Minutes() > 0) {
        text += std::to_string(span.Minutes()) + "m ";
        ++count;
    }
    if (count < limit && span.Seconds() > 0) text += std::to_string(span.Seconds()) + "s ";
    return text.empty() ? "0s" : text;
}

std::string NumberFormatter::FormatTimeString(double totalSeconds, bool getFull) {
    // The cast drops the fraction, so 59.9 seconds show as "59s ".
    return FormatTimeString(static_cast<std::int64_t>(totalSeconds), getFull);
}

// Picks the units to display, largest first: none larger than MaxSuffix, none that is zero, and at
// most MaxSuffixCount of them.
std::vector<TimeSuffix> NumberFormatter::GetNeededSuffixesOrdered(TimeSpan span, int MaxSuffixCount,
                                                                  TimeSuffix MaxSuffix) {
    struct Unit {
        TimeSuffix suffix;
        // `component` is what is left after the larger units; `total` is the whole span in this
        // unit.
        int component;
        double total;
    };
    const Unit units[] = {{TimeSuffix::d, span.Days(), span.TotalDays()},
                          {TimeSuffix::h, span.Hours(), span.TotalHours()},
                          {TimeSuffix::m, span.Minutes(), span.TotalMinutes()},
                          {TimeSuffix::s, span.Seconds(), span.TotalSeconds()}};
    std::vector<TimeSuffix> list;
    for (const Unit& u : units) {
        // The largest allowed unit also has to stand for the larger ones left out. One day exactly
        // has an hour component of 0, but with MaxSuffix h its total of 24 gets h listed.
        bool present =
            u.component > 0 || (u.suffix == MaxSuffix && static_cast<std::int64_t>(u.total) > 0);
        // Relies on the enum running from d = 0 to s = 3, so a smaller value is a larger unit.
        bool wanted = present && MaxSuffix <= u.suffix;
        if (wanted && static_cast<int>(list.size()) < MaxSuffixCount) list.push_back(u.suffix);
    }
    // A zero span would otherwise give no unit at all; it shows seconds.
    if (span.Seconds() == 0 && list.empty()) list.push_back(TimeSuffix::s);
    return list;
}
