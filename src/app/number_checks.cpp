/*
 * Turns a NumberRule into a CLI11 validator whose messages read as plain sentences. The factory
 * functions fill in a rule and NumberCheck puts it into the validator. CheckNumberText then tests
 * the typed text in order: a number, finite, whole if required, in range. The first failure
 * decides the message, and an empty string means the text passed.
 */
#include "app/number_checks.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace Tavo::App {
namespace {

// The shortest text that names the number: 0, 2.5, 2147483647, 1e+20.
std::string Show(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return buffer;
}

// INT_MAX counts as no limit for the wording only: WholeAtLeast(0) reads "0 or more", yet
// CheckNumberText still refuses larger values.
bool Unbounded(double limit) {
    return std::isinf(limit) || limit >= static_cast<double>(INT_MAX);
}

std::string RangeText(const NumberRule& rule) {
    const bool noMin = std::isinf(rule.min);
    const bool noMax = Unbounded(rule.max);
    const std::string low = Show(rule.min);
    if (noMin && noMax) return "any number";
    if (noMax) return rule.minExclusive ? "more than " + low : low + " or more";
    if (noMin) return Show(rule.max) + " or less";
    if (rule.minExclusive) return "more than " + low + " and at most " + Show(rule.max);
    return "between " + low + " and " + Show(rule.max);
}

}  // namespace

std::string CheckNumberText(const NumberRule& rule, const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    // strtod accepts "inf", "nan" and hex floats: none is a number people type here.
    const bool numeric = !text.empty() && end == begin + text.size() && !std::isnan(value) &&
                         text.find_first_of("xXnN") == std::string::npos;
    if (!numeric) return "is not a number: " + text;
    // A typed "inf" was refused above for its n, so infinity here means overflow, as with 1e999.
    if (std::isinf(value))
        return std::string(value > 0 ? "is too large: " : "is too small: ") + text;
    if (rule.whole && value != std::floor(value)) return "is not a whole number: " + text;
    const bool low = rule.minExclusive ? !(value > rule.min) : value < rule.min;
    if (low || value > rule.max) {
        const std::string shown = Show(value);
        // RangeText leaves out an INT_MAX limit, so 3000000000 against WholeAtLeast(0) would read
        // "must be 0 or more"; this names the limit instead.
        if (!low && !std::isinf(rule.max) && Unbounded(rule.max))
            return "must be at most " + Show(rule.max) + ", not " + shown;
        return "must be " + RangeText(rule) + ", not " + shown;
    }
    return {};
}

CLI::Validator NumberCheck(const NumberRule& rule) {
    // Captured by value, because the validator outlives this call and its parameter.
    return CLI::Validator([rule](std::string& text) { return CheckNumberText(rule, text); },
                          RangeText(rule));
}

CLI::Validator WholeAtLeast(int min) {
    return NumberCheck({static_cast<double>(min), static_cast<double>(INT_MAX), false, true});
}

CLI::Validator WholeBetween(int min, int max) {
    return NumberCheck({static_cast<double>(min), static_cast<double>(max), false, true});
}

CLI::Validator NumberAbove(double min) {
    NumberRule rule;
    rule.min = min;
    rule.minExclusive = true;
    return NumberCheck(rule);
}

}  // namespace Tavo::App
