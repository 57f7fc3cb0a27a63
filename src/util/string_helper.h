#pragma once
// StringHelper: cutting and extracting text between two markers (ordinal search),
// and the decimal text of integers, cached.

#include <string>
#include <string_view>

class StringHelper {
public:
    // The decimal text of n, made once per value.
    static const std::string& GetNumber(int n);
    // `text` without its first `start` marker, what follows it up to the first `end`
    // marker after it, and that marker; unchanged when either is missing.
    static std::string RemoveBetweenString(std::string_view text, std::string_view start,
                                           std::string_view end);
    static std::string RemoveBetweenParenthesis(std::string_view text) {
        return RemoveBetweenString(text, "(", ")");
    }
    // What lies between the first `start` and the first `end` after it (an empty `end`
    // means the end of the text), optionally with both markers; empty when either is
    // missing.
    static std::string GetBetweenString(std::string_view text, std::string_view start,
                                        std::string_view end, bool includeStartEndString);
};
