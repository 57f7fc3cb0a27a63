/*
 * Tables of inputs and exact texts pin how numbers, money, prices and durations are shown to the
 * player. The formatters differ on purpose-built details such as rounding, suffixes and the
 * treatment of negatives, so a change to one must not be copied to another without checking its
 * table. The last test covers the countdown texts, which are kept in a cache and returned by
 * reference.
 */
#include "util/number_formatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "util/utilities.h"

namespace {

// A row of input and expected text. The input type is a parameter because some formatters are
// overloaded, and the row's type decides which overload a table exercises.
template <class In>
struct Case {
    In in;
    std::string out;
};

}  // namespace

TEST(NumberFormatterTest, MinifyPicksTheLargestSuffixReached) {
    // Suffixes go up in steps of 1000, so 1e15 is 1aa and 1e18 is 1ab. Past the last one, cz at
    // 1e246, the number itself grows: 1e249 becomes 1000cz. Negative values and values below 1000
    // get no suffix.
    const std::vector<Case<double>> table = {
        {999, "999"},         {1000, "1K"},           {1234, "1.23K"},  {1500, "1.5K"},
        {12345678, "12.35M"}, {1e12, "1T"},           {1e15, "1aa"},    {1.2e16, "12aa"},
        {1e18, "1ab"},        {1e90, "1az"},          {1e93, "1ba"},    {1e246, "1cz"},
        {1e249, "1000cz"},    {2.5e252, "2500000cz"}, {-5000, "-5000"}, {0.5, "0.5"},
    };
    for (const auto& c : table)
        EXPECT_EQ(NumberFormatter::Minify(c.in), c.out) << c.in;
}

TEST(NumberFormatterTest, MinifyFormatRoundsToThreeDigitsFirst) {
    // Rounding comes before the suffix is chosen, so 999999 first becomes 1000000 and then reads
    // 1M, not 1000K.
    const std::vector<Case<double>> table = {
        {1999, "2K"}, {999999, "1M"}, {1234567, "1.23M"}, {0, "0"}, {-1234, "-1234"}};
    for (const auto& c : table)
        EXPECT_EQ(NumberFormatter::MinifyFormat(c.in), c.out) << c.in;
    EXPECT_EQ(NumberFormatter::MinifyFormat(std::int64_t{1999}), "2K");
    EXPECT_EQ(NumberFormatter::Round(1234567, 3), 1230000);
    EXPECT_EQ(NumberFormatter::Round(125, 2), 120);  // the tie goes to the even neighbour

    // The flag is shared by the whole class, so it must be set back below or later tests in the
    // same process would get scientific text.
    NumberFormatter::DebugNumberFormat = true;
    EXPECT_EQ(NumberFormatter::MinifyFormat(1234.0), "1.2E+003");
    NumberFormatter::DebugNumberFormat = false;
}

TEST(NumberFormatterTest, SuffixTableRunsFromKToCz) {
    const auto& s = NumberFormatter::Suffixes();
    // Four entries up to T and three runs of 26 letters (aa to az, ba to bz, ca to cz) make 4 + 78
    // = 82. Entry i stands for 1000 to the power i + 1, so entry 81 is 1e246.
    ASSERT_EQ(s.size(), 82u);
    EXPECT_EQ(s[3], "T");
    EXPECT_EQ(s[4], "aa");
    EXPECT_EQ(s[29], "az");
    EXPECT_EQ(s[30], "ba");
    EXPECT_EQ(s[56], "ca");
    EXPECT_EQ(s[81], "cz");
    const auto& big = NumberFormatter::ListBigNumber();
    // Steps of 1000 from 1e12 reach 1e87 with 26 entries, as 12 + 25 × 3 = 87.
    ASSERT_EQ(big.size(), 26u);
    EXPECT_EQ(big.front(), 1e12);
    EXPECT_EQ(big.back(), 1e87);
}

TEST(NumberFormatterTest, SuperCashIncomeAndPriceTexts) {
    // Values are rounded down, so 999.7 gives 999 and -3.5 gives -4. One million itself is still
    // written out, with a single space before the last three digits; the suffix starts just above
    // it.
    const std::vector<Case<double>> cash = {{999.7, "999"},      {1234.5, "1 234"},
                                            {123456, "123 456"}, {1000000, "1000 000"},
                                            {1000001, "1M"},     {-3.5, "-4"}};
    for (const auto& c : cash)
        EXPECT_EQ(NumberFormatter::MinifySuperCashValue(c.in), c.out) << c.in;
    // The half is rounded up here, 1.25 to 1.3, whereas Round above sends its tie to the even
    // neighbour.
    EXPECT_EQ(NumberFormatter::MinifyIncomeFactor(1.25), "1.3");
    EXPECT_EQ(NumberFormatter::MinifyIncomeFactor(2.0), "2");
    // The price text is the whole price less 0.01.
    EXPECT_EQ(NumberFormatter::FormatPriceText(5), "4.99");
    EXPECT_EQ(NumberFormatter::FormatPriceText(100), "99.99");
}

TEST(NumberFormatterTest, InvariantTextIsShortestAndSwitchesToScientific) {
    // The rows sit on both sides of each switch: 15 digits stay plain while 1e15 turns scientific,
    // and 0.0001 stays plain while 1e-5 does not.
    const std::vector<Case<double>> table = {
        {0.1, "0.1"},    {3725.4, "3725.4"}, {1e15, "1E+15"}, {123456789012345, "123456789012345"},
        {1e-5, "1E-05"}, {0.0001, "0.0001"}, {-2.5, "-2.5"},  {1.5e300, "1.5E+300"}};
    for (const auto& c : table)
        EXPECT_EQ(NumberFormatter::ToInvariantCultureString(c.in), c.out) << c.in;
    // Needs its own float handling: widened to double, 3725.4f is 3725.39990234375 and would print
    // all those digits.
    EXPECT_EQ(NumberFormatter::ToInvariantCultureString(3725.4f), "3725.4");
}

TEST(NumberFormatterTest, FormatMoneyLong) {
    // Digits are cut, not rounded, so 9999999 reads 9999K and not 10M. The letters follow another
    // scheme than in Minify: aa begins at 1e12 here, and 2e18 reads 2cc.
    const std::vector<Case<std::int64_t>> table = {
        {99999, "99999"},           {100000, "100K"},       {9999999, "9999K"},
        {10000000, "10M"},          {9999999488, "9999M"},  {9999999999, "9B"},
        {12345678901, "12B"},       {1234567890123, "1aa"}, {2000000000000000000, "2cc"},
        {999999999999999, "999aa"}, {-5000000, "-5000000"}};
    for (const auto& c : table)
        EXPECT_EQ(NumberFormatter::FormatMoney(c.in, false), c.out) << c.in;
    // With true as second argument the number is written out in full.
    EXPECT_EQ(NumberFormatter::FormatMoney(std::int64_t{12345678901}, true), "12345678901");
}

TEST(NumberFormatterTest, FormatMoneyInt) {
    // The int version stays with M for its large values: 2000000000 reads 2000M.
    const std::vector<Case<int>> table = {
        {99999, "99999"}, {100000, "100K"}, {10000000, "10M"}, {2000000000, "2000M"}};
    for (const auto& c : table)
        EXPECT_EQ(NumberFormatter::FormatMoney(c.in, false), c.out) << c.in;
}

TEST(NumberFormatterTest, FormatTimeStringKeepsTwoPartsAfterDaysAndHours) {
    struct TimeCase {
        std::int64_t seconds;
        bool full;
        std::string out;
    };
    // 3725 seconds are 1h 2m 5s, and the short form stops after two parts. Parts that are zero are
    // skipped, so 86461 (1d 0h 1m 1s) gives 1d 1m. The parts end in a space, except in the text
    // for zero.
    const std::vector<TimeCase> table = {{0, false, "0s"},
                                         {45, false, "45s "},
                                         {3725, false, "1h 2m "},
                                         {3725, true, "1h 2m 5s "},
                                         {90061, false, "1d 1h "},
                                         {86461, false, "1d 1m "},
                                         {90061, true, "1d 1h 1m 1s "}};
    for (const auto& c : table)
        EXPECT_EQ(NumberFormatter::FormatTimeString(c.seconds, c.full), c.out) << c.seconds;
    EXPECT_EQ(NumberFormatter::FormatTimeString(45.9, false), "45s ");
}

TEST(NumberFormatterTest, DurationTexts) {
    EXPECT_EQ(NumberFormatter::ConvertTimeToHoursMinuteSeconds(TimeSpan(0, 1, 2, 5)), "01:02:05");
    // Days are folded into the hours, 24 + 2 = 26, and the hour field may grow to three digits.
    EXPECT_EQ(NumberFormatter::ConvertTimeToHoursMinuteSeconds(TimeSpan(1, 2, 0, 0)), "26:00:00");
    EXPECT_EQ(NumberFormatter::ConvertTimeToHoursMinuteSeconds(TimeSpan(4, 4, 0, 0)), "100:00:00");
    // This layout shows two neighbouring units and keeps zeros, hence 0m 45s and 3h 0m. From one
    // day on the minutes are dropped.
    EXPECT_EQ(NumberFormatter::ConvertTimeToDayHoursMinuteSeconds(TimeSpan(0, 0, 0, 45)), "0m 45s");
    EXPECT_EQ(NumberFormatter::ConvertTimeToDayHoursMinuteSeconds(TimeSpan(0, 3, 0, 0)), "3h 0m");
    EXPECT_EQ(NumberFormatter::ConvertTimeToDayHoursMinuteSeconds(TimeSpan(1, 2, 5, 0)), "1d 2h");
}

TEST(NumberFormatterTest, NeededSuffixesStartAtTheLargestAllowedUnit) {
    using S = TimeSuffix;
    struct SuffixCase {
        TimeSpan span;
        int count;
        S max;
        std::vector<S> out;
    };
    // The count is an upper limit: units with a zero value are left out, so fewer may come back. A
    // span of zero still yields seconds, which leaves the caller something to show.
    const std::vector<SuffixCase> table = {
        {TimeSpan(1, 2, 3, 4), 2, S::d, {S::d, S::h}},
        {TimeSpan(1, 2, 3, 4), 4, S::d, {S::d, S::h, S::m, S::s}},
        // Hours first: a day is counted in the hours' total.
        {TimeSpan(1, 0, 3, 0), 3, S::h, {S::h, S::m}},
        {TimeSpan(0, 0, 0, 0), 2, S::d, {S::s}},
        {TimeSpan(0, 0, 5, 0), 2, S::d, {S::m}},
    };
    for (const auto& c : table)
        EXPECT_EQ(NumberFormatter::GetNeededSuffixesOrdered(c.span, c.count, c.max), c.out)
            << c.span.Ticks();
}

TEST(NumberFormatterTest, SmallHelpers) {
    // Division cuts toward zero: -119 / 60 is -1, not -2, and 7199 seconds are one second short of
    // the second hour.
    EXPECT_EQ(NumberFormatter::SecondsToMinutes(-119), -1);
    EXPECT_EQ(NumberFormatter::SecondsToHours(7199), 1);
    EXPECT_TRUE(NumberFormatter::InRange(3, 3, 5));
    EXPECT_FALSE(NumberFormatter::InRange(6, 3, 5));
}

TEST(CountdownTest, EveryLayoutOfOneCountdown) {
    using Tavo::TimeFormat;
    using Tavo::Utilities;
    // 3725.4 seconds are 62 × 60 + 5, or 1h 2m 5s. Layouts without hours let the minutes run past
    // 59, and PlainSeconds alone keeps the fraction.
    const std::vector<std::pair<TimeFormat, std::string>> table = {
        {TimeFormat::FullTime, "01h 02' 05''"},
        {TimeFormat::PlainSeconds, "3725.4"},
        {TimeFormat::MinutesSeconds, "62:05"},
        {TimeFormat::HoursMinutesSeconds, "01:02:05"},
        {TimeFormat::SpacedMinutesSeconds, "62 : 05"},
        {TimeFormat::DetailSpacedHoursMinutesSeconds, "01h 02m 05s"}};
    for (const auto& [format, out] : table)
        EXPECT_EQ(Utilities::GetCachedCountdownTime(3725.4f, format), out);
    // 90000 seconds are 25 hours, and the hour field starts over after a day, unlike
    // ConvertTimeToHoursMinuteSeconds, which would count on.
    EXPECT_EQ(Utilities::GetCachedCountdownTime(90000.f, TimeFormat::HoursMinutesSeconds),
              "01:00:00");

    // The loop above has already stored this time and layout, so asking again must neither add an
    // entry nor return a different string object.
    std::size_t cached = Utilities::CachedTimeCount();
    const std::string* first = &Utilities::GetCachedCountdownTime(3725.4f, TimeFormat::FullTime);
    EXPECT_EQ(Utilities::CachedTimeCount(), cached);
    EXPECT_EQ(first, &Utilities::GetCachedCountdownTime(3725.4f, TimeFormat::FullTime));
    // An unknown layout throws, and the count below shows that the failed call leaves no entry
    // behind.
    EXPECT_THROW(Utilities::GetCachedCountdownTime(1.f, static_cast<TimeFormat>(9)),
                 std::out_of_range);
    EXPECT_EQ(Utilities::CachedTimeCount(), cached);
}
