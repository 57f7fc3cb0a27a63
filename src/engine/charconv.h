#pragma once
// Floating-point std::to_chars / std::from_chars, also on standard libraries that
// do not have them yet (the browser build's libc++): there the shortest text that
// reads back to the same value is found with printf-style formatting instead.
// Integers need no help: use <charconv> directly.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <type_traits>

namespace Engine {

// Printf-based versions, used where the standard library lacks its own (and by
// the tests, which compare them against the standard ones).
namespace CharconvFallback {
inline double Read(const char* text, float*) {
    return std::strtof(text, nullptr);
}
inline double Read(const char* text, double*) {
    return std::strtod(text, nullptr);
}

// The fewest significant digits that read back to `value`.
template <class T>
std::to_chars_result ToChars(char* first, char* last, T value, bool scientific = false) {
    char buffer[64];
    int written = 0;
    for (int digits = 1; digits <= 17; ++digits) {
        written = std::snprintf(buffer, sizeof buffer, scientific ? "%.*e" : "%.*g",
                                scientific ? digits - 1 : digits, static_cast<double>(value));
        if (static_cast<T>(Read(buffer, static_cast<T*>(nullptr))) == value) break;
    }
    if (written < 0 || written > last - first) return {last, std::errc::value_too_large};
    std::copy(buffer, buffer + written, first);
    return {first + written, std::errc()};
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    // Like from_chars: no leading blanks or plus sign, and "0x1" is the number 0
    // followed by other text (hexadecimal needs chars_format::hex).
    char buffer[128];
    auto length = last - first;
    if (length <= 0 || length >= static_cast<long>(sizeof buffer) || first[0] == ' ' ||
        first[0] == '\t' || first[0] == '\n' || first[0] == '+')
        return {first, std::errc::invalid_argument};
    const char* digits = first[0] == '-' ? first + 1 : first;
    if (last - digits > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        value = first[0] == '-' ? -T(0) : T(0);
        return {digits + 1, std::errc()};
    }
    std::copy(first, last, buffer);
    buffer[length] = '\0';
    char* end = nullptr;
    errno = 0;
    T read = std::is_same_v<T, float> ? std::strtof(buffer, &end) : std::strtod(buffer, &end);
    if (end == buffer) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - buffer);
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = read;
    return {stop, std::errc()};
}
}  // namespace CharconvFallback

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value);
#else
    return CharconvFallback::ToChars(first, last, value);
#endif
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value, std::chars_format format) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, format);
#else
    return CharconvFallback::ToChars(first, last, value, format == std::chars_format::scientific);
#endif
}

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    if constexpr (std::is_integral_v<T>)
        return std::from_chars(first, last, value);
    else
        return CharconvFallback::FromChars(first, last, value);
#endif
}

}  // namespace Engine
