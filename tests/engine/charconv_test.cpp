// The printf-based float conversions stand in for std::to_chars/from_chars where
// the standard library lacks them (the browser build). They must give the same
// values as the standard ones, or saved numbers would change across platforms.
#include "engine/charconv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace {

template <class T>
void ExpectSameShortest(T value) {
    // Scientific form has one spelling: it must match the standard's exactly.
    char ours[64], theirs[64];
    auto a = Engine::CharconvFallback::ToChars(ours, ours + sizeof ours, value, true);
    auto b = std::to_chars(theirs, theirs + sizeof theirs, value, std::chars_format::scientific);
    ASSERT_EQ(a.ec, std::errc());
    EXPECT_EQ(std::string(ours, a.ptr), std::string(theirs, b.ptr));
    // The plain form may choose other digits' layout, but must read back.
    a = Engine::CharconvFallback::ToChars(ours, ours + sizeof ours, value);
    ASSERT_EQ(a.ec, std::errc());
    T back{};
    std::from_chars(ours, a.ptr, back);
    EXPECT_EQ(back, value) << std::string(ours, a.ptr) << " does not read back";
}

TEST(CharconvFallbackTest, WritesTheShortestTextThatReadsBack) {
    for (float f : {0.0f, 1.0f, -1.5f, 1.2f, 0.1f, 3.4028235e38f, 1e-45f, 1.17549435e-38f,
                    123456789.0f, 7.0e-5f, 16777217.0f, 0.3f})
        ExpectSameShortest(f);
    for (double d : {0.0, 0.1, 1.0 / 3.0, 1e300, 5e-324, -2.5e-7, 9007199254740993.0})
        ExpectSameShortest(d);
}

TEST(CharconvFallbackTest, ReadsLikeTheStandardLibrary) {
    for (const char* text : {"1.5", "-0.25", "1e39", "1e-50", "abc", "", " 1", "+1", "0x10",
                             "12abc", "inf", "-nan", "3.4028235e38", "1e", ".5"}) {
        std::string_view t(text);
        float ours = 7, theirs = 7;
        auto a = Engine::CharconvFallback::FromChars(t.data(), t.data() + t.size(), ours);
        auto b = std::from_chars(t.data(), t.data() + t.size(), theirs);
        EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
        EXPECT_EQ(a.ptr - t.data(), b.ptr - t.data()) << '"' << text << '"';
        if (a.ec == std::errc() && !std::isnan(theirs)) {
            EXPECT_EQ(ours, theirs) << text;
        }
    }
}

}  // namespace
