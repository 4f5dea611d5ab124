/*
 * Checks the Utility helpers against tables of exact results: short and standard number texts,
 * time spans and clock texts, rounding, integer maths, shuffling and the lines drawn for a plane.
 * Most helpers are plain calls from value to result. Tests that touch stored preferences, the log,
 * random numbers or debug lines first create a TestWorld, which gives them a fresh state. Many
 * rows sit on an edge, such as a half, a carry into the next unit or the last value that still
 * fits.
 */
#include "game/foundation/utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/vector.h"
#include "game/foundation/debug_draw.h"
#include "game/persistence/player_prefs.h"
#include "tests/support/test_world.h"

namespace sniper::testing {
namespace {

// Fixes the arguments shared by the short format tests: minValue is 1000, decimals of small values
// are kept and the automatic number of decimals is on. An empty optional means that no text exists
// for the amount.
std::optional<std::string> GameFormat(double amount) {
    return Utility::FormatK(amount, "N0", 1000, 1000, false, true);
}

TEST(UtilityFormatTest, ShortFormatWithTheGameArguments) {
    struct Case {
        double amount;
        const char* text;
    };
    // From 1,000 up the amount is divided by 1000 until it is small enough, then shown with three
    // digits: 12345 becomes 12.345 and "12.3k", and 1234567 takes two divisions to "1.23M". A
    // negative amount lies below the threshold and stays unscaled.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {999.5, "1,000"},  // below the threshold, written with "N0"
        {1000, "1.00k"},
        {1500, "1.50k"},
        {12345, "12.3k"},
        {123456, "123k"},
        {999499, "999k"},
        {999500, "1.00M"},     // 999.5 rounds to even 1000: one more division
        {999499.99, "1.00M"},  // 999.49999 is 999.5 at single precision
        {999999, "1.00M"},
        {1234567, "1.23M"},
        {1e9, "1.00B"},
        {1005, "1.01k"},  // rounded as its text reads, 1.005
        {-5000, "-5,000"},
        {1e68, "100nn"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameFormat(c.amount), std::optional<std::string>(c.text)) << c.amount;
    }
}

TEST(UtilityFormatTest, NoTextPastTheLastSuffixAndNoEndlessLoop) {
    // 1e68 is 100 after 22 divisions, which uses up the last suffix; 1e69 would need one more.
    // Infinity stays infinite however often it is divided.
    EXPECT_EQ(GameFormat(1e69), std::nullopt);
    EXPECT_EQ(GameFormat(INFINITY), std::nullopt);
    EXPECT_EQ(Utility::FormatK(5000, "N0", 1000, 0, false, true), std::nullopt)
        << "a minValue of 0 never stops";
}

TEST(UtilityFormatTest, SmallNonZeroValuesCanDropTheirDecimals) {
    EXPECT_EQ(Utility::FormatK(12.345, "N2", 1000, 1000, true, true), "12");
    EXPECT_EQ(Utility::FormatK(-12.345, "N2", 1000, 1000, true, true), "-12");
    // Zero is left out of the dropping and keeps the decimals its format asks for.
    EXPECT_EQ(Utility::FormatK(0, "N2", 1000, 1000, true, true), "0.00");
    EXPECT_EQ(Utility::FormatK(12.345, "N2", 1000, 1000, false, true), "12.35");
    // The automatic mode would write "1.50k" here.
    EXPECT_EQ(Utility::FormatK(1500, "N1", 1000, 1000, false, false), "1.5k")
        << "without auto the format is kept";
}

TEST(UtilityFormatTest, StandardNumberFormatsGroupAndRoundHalfAwayFromZero) {
    struct Case {
        double value;
        const char* format;
        const char* text;
    };
    // "N" groups thousands and has two decimals unless told otherwise, while "F" does not group.
    // Rounding to even would give 2 for 2.5 and 0.12 for 0.125. A negative value that rounds to
    // zero loses its sign.
    const Case cases[] = {
        {1234567.891, "N2", "1,234,567.89"},
        {0.5, "N0", "1"},
        {2.5, "N0", "3"},
        {-2.5, "N0", "-3"},
        {-0.4, "N0", "0"},
        {999999.995, "N2", "1,000,000.00"},
        {123, "N1", "123.0"},
        {1234.5, "F1", "1234.5"},
        {0.125, "N2", "0.13"},
        {1e-7, "N2", "0.00"},
        {100, "N", "100.00"},
        {-1234, "N0", "-1,234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utility::FormatNumber(c.value, c.format), c.text) << c.value << " " << c.format;
}

TEST(UtilityTimeTest, TimeSinceLastExit) {
    TestWorld tw;
    EXPECT_EQ(Utility::DateTimeSinceLastExit(), std::nullopt) << "no exit stored";
    struct Case {
        double secondsAgo;
        const char* text;
    };
    // The extra 0.2 s is cut off in the text, and the first row leaves 0.8 s for the clock to move
    // on between storing and reading. A year counts 365 days and a month 30, so 400 days are 365 +
    // 30 + 5. Units that are zero are left out, except the seconds.
    const Case cases[] = {
        {59.2, "59 seconds"},
        {3725.2, "1 hours, 2 minutes, 5 seconds"},
        {400 * 86400 + 0.2, "1 years, 1 months, 5 days, 0 seconds"},
    };
    for (const Case& c : cases) {
        Utility::SetLastExitTime(Utility::LocalTime() - c.secondsAgo);
        EXPECT_EQ(Utility::DateTimeSinceLastExit(), std::optional<std::string>(c.text));
        EXPECT_EQ(Utility::BonusTimeInSeconds(), static_cast<int32_t>(c.secondsAgo));
    }
    EXPECT_TRUE(PlayerPrefs::HasKey("lastExitTime"));
}

TEST(UtilityTimeTest, DamagedExitTimeCountsAsNone) {
    TestWorld tw;
    // A text that is no time gives the same result as a missing one, but leaves an error in the
    // log.
    PlayerPrefs::SetString("lastExitTime", "yesterday");
    EXPECT_EQ(Utility::DateTimeSinceLastExit(), std::nullopt);
    EXPECT_TRUE(tw.Log().Contains("lastExitTime", engine::LogLevel::Error));
}

TEST(UtilityTimeTest, ClockTextOfADurationPlusOneSecond) {
    struct Case {
        float seconds;
        const char* text;
    };
    // One second is added first: 3599 becomes 3600 and gains an hours field. 0.9996 + 1 is shown
    // as 2 seconds, not cut to 1. Hours run on past a day: 90062 s are 25 h, 1 min and 2 s.
    const Case cases[] = {
        {0, "00:01"},      {59, "01:00"},      {3600, "1:00:01"},
        {3599, "1:00:00"}, {0.9996f, "00:02"}, {90061, "25:01:02"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utility::ConvertToTime(c.seconds), c.text) << c.seconds;
}

TEST(UtilityTimeTest, ClocksAreConsistent) {
    const double unixMs = Utility::DateToTimeUnix();
    EXPECT_EQ(unixMs, std::floor(unixMs));
    // Local time since 1900 and UTC since 1970 differ by 70 years and the zone offset (< 1 day).
    const double since1900 = Utility::LocalTime();
    // 70 years with 17 leap days are 25567 days, or 2208988800 s.
    const double offset = since1900 - unixMs / 1000 - 2208988800.0;
    EXPECT_LT(std::fabs(offset), 86400);
}

TEST(UtilityTest, NumberFromText) {
    TestWorld tw;
    EXPECT_EQ(Utility::GetNumberFromString("Level 12"), 12);
    // Only the first run of digits counts; later ones are not joined to it.
    EXPECT_EQ(Utility::GetNumberFromString("a7b8"), 7);
    EXPECT_EQ(Utility::GetNumberFromString("2147483647"), 2147483647);
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(Utility::GetNumberFromString("no digits"), 0);
    // Too large for an int, so it yields 0 like a text without digits. Each of the two logs an
    // error, which brings the count to 2.
    EXPECT_EQ(Utility::GetNumberFromString("Level 99999999999"), 0);
    EXPECT_EQ(tw.Log().Count(engine::LogLevel::Error), 2);
}

TEST(UtilityTest, RoundingHelpersRoundHalfToEven) {
    EXPECT_EQ(Utility::RoundToX(1234, 2), 1200);
    // Two leading digits are kept: 1250 is 12.5 hundreds and goes to the even 12, while 1350 is
    // 13.5 and goes to 14.
    EXPECT_EQ(Utility::RoundToX(1250, 2), 1200);
    EXPECT_EQ(Utility::RoundToX(1350, 2), 1400);
    EXPECT_EQ(Utility::RoundToX(12, 3), 12);
    EXPECT_EQ(Utility::RoundToX(0, 1), 0);
    EXPECT_EQ(Utility::RoundToXFromEnd(2.5, 0), 2);
    EXPECT_EQ(Utility::RoundToXFromEnd(3.5, 0), 4);
    EXPECT_NEAR(Utility::RoundToXFromEnd(1234.5678, 2), 1234.57, 1e-9);
    // Without a digit count, the number of places zeroed grows with the value: one for 25, two for
    // 12345, three for 12345678 and four for the next.
    EXPECT_EQ(Utility::RoundToXFromEnd(25), 20);
    EXPECT_EQ(Utility::RoundToXFromEnd(12345), 12300);
    EXPECT_EQ(Utility::RoundToXFromEnd(12345678), 12346000);
    EXPECT_EQ(Utility::RoundToXFromEnd(12345678901.0), 12345680000.0);
    // Cuts towards zero on both sides. The result has single precision, so it is compared with
    // 1.23f widened to double; a plain 1.23 would differ.
    EXPECT_EQ(Utility::Truncate2(1.239, 2), static_cast<double>(1.23f));
    EXPECT_EQ(Utility::Truncate2(-1.239, 2), static_cast<double>(-1.23f));
}

TEST(UtilityTest, SmallIntegerMaths) {
    EXPECT_EQ(Utility::Repeat(7, 5), 2);
    // The result stays within 0 to 4 for negative input too, where the % operator would give -1. A
    // length of 0 gives 0 instead of dividing by it.
    EXPECT_EQ(Utility::Repeat(-1, 5), 4);
    EXPECT_EQ(Utility::Repeat(3, 0), 0);
    EXPECT_EQ(Utility::Fib(0), 0);
    EXPECT_EQ(Utility::Fib(1), 1);
    EXPECT_EQ(Utility::Fib(2), 1);
    EXPECT_EQ(Utility::Fib(10), 55);
    EXPECT_EQ(Utility::Fib(-3), 0);
    EXPECT_EQ(Utility::Fac(0), 1);
    EXPECT_EQ(Utility::Fac(5), 120);
    // 20! is the largest factorial that fits a signed 64-bit integer.
    EXPECT_EQ(Utility::Fac(20), 2432902008176640000);
}

TEST(UtilityTest, ShuffleKeepsTheElementsAndRepeatsWithTheSeed) {
    // Each call builds a new TestWorld, which starts the random sequence afresh, so two calls must
    // give the same order.
    auto shuffled = [] {
        TestWorld tw;
        std::vector<int> values(20);
        std::iota(values.begin(), values.end(), 0);
        // Shuffles in place and returns the very vector it was given.
        std::vector<int>& same = Utility::ShuffleArray(values);
        EXPECT_EQ(&same, &values);
        return values;
    };
    std::vector<int> first = shuffled();
    std::vector<int> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> identity(20);
    std::iota(identity.begin(), identity.end(), 0);
    // Equal after sorting means that no element was lost or doubled.
    EXPECT_EQ(sorted, identity);
    EXPECT_NE(first, identity);
    EXPECT_EQ(shuffled(), first);
}

TEST(UtilityTest, PlaneLinesLieAcrossTheNormal) {
    TestWorld tw;
    std::vector<DebugDraw::Segment> lines;
    // The sink collects the segments in drawing order: the normal first, then the two lines in the
    // plane.
    DebugDraw::SetSink([&](const DebugDraw::Segment& s) { lines.push_back(s); });
    const engine::Vec3 origin{1, 2, 3};
    const engine::Vec3 normal = engine::Normalized(engine::Vec3{1, 1, 0});
    Utility::DrawPlane(origin, normal);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].color, engine::Color::Red);
    EXPECT_NEAR(engine::Distance(lines[0].to, origin + normal), 0, 1e-5);
    // Each blue line is 2 long, centred on the origin and at right angles to the normal; the last
    // check sets the two at right angles to each other.
    for (int i = 1; i < 3; ++i) {
        const engine::Vec3 along = lines[i].to - lines[i].from;
        EXPECT_EQ(lines[i].color, engine::Color::Blue);
        EXPECT_EQ(lines[i].seconds, 5);
        EXPECT_NEAR(engine::Magnitude(along), 2, 1e-5);
        EXPECT_NEAR(engine::Dot(along, normal), 0, 1e-5);
        EXPECT_NEAR(engine::Distance((lines[i].to + lines[i].from) * 0.5f, origin), 0, 1e-5);
    }
    EXPECT_NEAR(engine::Dot(lines[1].to - lines[1].from, lines[2].to - lines[2].from), 0, 1e-5);
}

}  // namespace
}  // namespace sniper::testing
