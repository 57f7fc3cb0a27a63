/*
 * Pins the calendar arithmetic and ISO text handling of DateTime. Times are compared by their tick
 * count, so a lost fraction of a second counts as a failure. The parser returns an empty result
 * for text it refuses, which is why the tests check the result before they use it.
 */
#include "util/date_time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(DateTimeTest, TicksCountFromTheFirstDayOfYearOne) {
    EXPECT_EQ(DateTime(1970, 1, 1).Ticks(), DateTime::UnixEpochTicks);
    EXPECT_EQ(DateTime(1, 1, 1).Ticks(), 0);
    // Counts 28 to 29 February and 29 February to 1 March, which gives 2; in an ordinary year it
    // would be 1.
    EXPECT_EQ((DateTime(2024, 3, 1) - DateTime(2024, 2, 28)).Days(), 2);  // a leap year
    DateTime now = DateTime::Now();
    EXPECT_GT(now, DateTime(2020, 1, 1));
    EXPECT_EQ((now.AddDays(-2) - now).Ticks(), -2 * TimeSpan::TicksPerDay);
}

TEST(DateTimeTest, IsoTextRoundTripsTheWallClock) {
    // The second time carries 1234567 extra ticks, a part of a second that the text must keep for
    // the tick comparison to hold.
    const std::vector<DateTime> times = {
        DateTime(2026, 12, 23, 1, 27, 56),
        DateTime(DateTime(1999, 12, 31, 23, 59, 59).Ticks() + 1234567), DateTime(2024, 2, 29)};
    for (const DateTime& t : times) {
        std::string text = t.ToIsoString();
        auto back = DateTime::ParseIso(text);
        ASSERT_TRUE(back) << text;
        EXPECT_EQ(back->Ticks(), t.Ticks()) << text;
    }
    EXPECT_EQ(DateTime(2026, 12, 23, 1, 27, 56).ToIsoString().substr(0, 19), "2026-12-23T01:27:56");
    EXPECT_EQ(DateTime::ParseIso("2026-12-23T01:27:56.5Z")->Ticks(),
              DateTime(2026, 12, 23, 1, 27, 56).Ticks() + TimeSpan::TicksPerSecond / 2);
}

TEST(DateTimeTest, ParseRefusesTextThatIsNoDate) {
    // Covers month 13, 30 February, hour 25 and a stray letter after the zone, so range checks and
    // leftover text are both tested.
    for (const char* bad : {"", "yesterday", "2026-13-01T00:00:00", "2026-02-30T00:00:00",
                            "2026-01-01T25:00:00", "2026-01-01T00:00:00+0100x"})
        EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
}

// Every text that is accepted writes back as the same moment, so a saved date loads
// again; texts that could not (a leap second, year 0, a zone of letters) are refused.
TEST(DateTimeTest, AcceptedTextsRoundTripAndOthersAreRefused) {
    for (const char* bad : {"9999-12-31T23:59:60", "2026-06-30T23:59:60Z", "0000-01-01T00:00:00",
                            "2026-01-01T00:00:00+ab:cd", "2026-01-01T00:00:00+99:00"})
        EXPECT_FALSE(DateTime::ParseIso(bad)) << bad;
    for (const char* good : {"9999-12-31T23:59:59.9999999", "0001-01-01T00:00:00",
                             "2026-01-01T00:00:00+14:00", "2026-06-30T23:59:59.123456789Z"}) {
        auto parsed = DateTime::ParseIso(good);
        ASSERT_TRUE(parsed) << good;
        auto again = DateTime::ParseIso(parsed->ToIsoString());
        ASSERT_TRUE(again) << good << " -> " << parsed->ToIsoString();
        // Compares the two parsed values and not the texts, so a zone offset or surplus fraction
        // digits may be written differently as long as the moment stays the same.
        EXPECT_EQ(again->Ticks(), parsed->Ticks()) << good;
    }
}
