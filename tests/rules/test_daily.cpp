// The daily game's days, seeds and streaks.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "rules/board.h"
#include "rules/daily.h"

namespace {

// Checks the pure functions behind the daily game: calendar dates become day numbers counted from
// 1 January 1970 as day 0, clock seconds become the same numbers, and a day number with a version
// gives a seed. Streaks are then worked out from lists of day numbers, so each later test builds
// its input with DailyDayOfDate, which this first test checks against fixed values. No state is
// shared between the tests.
TEST(Daily, DaysAndDatesAgreeAcrossMonthYearAndLeapDays) {
    struct Case {
        int y, m, d;
        int32_t day;
    };
    for (const Case& c : {Case{1970, 1, 1, 0}, Case{1970, 1, 2, 1}, Case{2000, 2, 29, 11016}, Case{2000, 3, 1, 11017},
                          Case{2026, 12, 31, 20818}, Case{2027, 1, 1, 20819}, Case{2100, 3, 1, 47541},
                          Case{9999, 12, 31, DailyDayLast}}) {
        EXPECT_EQ(DailyDayOfDate(c.y, c.m, c.d), c.day) << c.y << "-" << c.m << "-" << c.d;
        int y = 0, m = 0, d = 0;
        DailyDateOfDay(c.day, &y, &m, &d);
        // Packs each date into one number, so 29 February 2000 compares as 20000229 and a single
        // check covers year, month and day.
        EXPECT_EQ(y * 10000 + m * 100 + d, c.y * 10000 + c.m * 100 + c.d) << "day " << c.day;
    }
    // The step of 37 is longer than any month, so the samples drift through the days of the month
    // while the loop stays short.
    for (int32_t day = 0; day < 200000; day += 37) {  // every date round-trips
        int y = 0, m = 0, d = 0;
        DailyDateOfDay(day, &y, &m, &d);
        ASSERT_EQ(DailyDayOfDate(y, m, d), day);
    }
    EXPECT_EQ(DailyDayOfDate(2027, 2, 29), -1) << "no such day";
    EXPECT_EQ(DailyDayOfDate(2100, 2, 29), -1) << "2100 is no leap year";
    EXPECT_EQ(DailyDayOfDate(2027, 13, 1), -1);
    EXPECT_EQ(DailyDayOfDate(1969, 12, 31), -1);
    EXPECT_EQ(DailyWeekday(DailyDayOfDate(2027, 1, 1)), 4) << "2027 begins on a Friday";
    char text[16];
    DailyDateText(DailyDayOfDate(2027, 1, 15), text, sizeof text);
    EXPECT_STREQ(text, "2027-01-15");
}

TEST(Daily, TheDayChangesAtMidnightUtcAndFarClocksStayInRange) {
    const int64_t midnight = int64_t{DailyDayOfDate(2027, 1, 2)} * 86400;
    EXPECT_EQ(DailyDayOfSeconds(midnight - 1), DailyDayOfDate(2027, 1, 1));
    EXPECT_EQ(DailyDayOfSeconds(midnight), DailyDayOfDate(2027, 1, 2));
    EXPECT_EQ(DailyDayOfSeconds(-1), DailyDayFirst) << "a clock before 1970 gives the first day";
    EXPECT_EQ(DailyDayOfSeconds(INT64_MIN), DailyDayFirst);
    // These seconds no longer fit a signed 32-bit number; 4102444800 / 86400 is day 47482.
    EXPECT_EQ(DailyDayOfSeconds(4102444800), DailyDayOfDate(2100, 1, 1));
    EXPECT_EQ(DailyDayOfSeconds(INT64_MAX), DailyDayLast);
}

TEST(Daily, EachDayAndEachVersionHasItsOwnSeed) {
    const int32_t first = DailyDayOfDate(2027, 1, 1);
    // A set drops repeats, so its size reaches 366 only if no two seeds are equal.
    std::set<uint32_t> seeds;
    for (int32_t day = first; day < first + 366; ++day) {
        const uint32_t seed = DailySeed(day, 1);
        EXPECT_LT(seed, GameSeedCount);
        EXPECT_EQ(seed, DailySeed(day, 1)) << "the same day gives the same seed";
        EXPECT_NE(seed, DailySeed(day, 2)) << "a new version of the rules deals anew";
        seeds.insert(seed);
    }
    EXPECT_EQ(seeds.size(), 366u) << "no two days of a year share their deals";
}

TEST(Daily, StreaksRunAcrossMonthAndYearEndsAndAMissedDayBreaksThem) {
    const int32_t dec30 = DailyDayOfDate(2026, 12, 30);
    struct Case {
        const char* what;
        std::vector<int32_t> days;
        int32_t today;
        int current, best;
    };
    // A current streak may end today or yesterday. With days 30 and 31 December played and today 1
    // January, it is still 2; once yesterday is missed too, it is 0 and only the best remains. In
    // "a day missed", three days, a gap and two days give a best of 3 and a current streak of 2.
    const Case cases[] = {
        {"none", {}, dec30, 0, 0},
        {"over the year's end", {dec30, dec30 + 1, dec30 + 2, dec30 + 3}, dec30 + 3, 4, 4},
        {"today not played yet", {dec30, dec30 + 1}, dec30 + 2, 2, 2},
        {"a day missed", {dec30 - 5, dec30 - 4, dec30 - 3, dec30 - 1, dec30}, dec30, 2, 3},
        {"two days missed", {dec30 - 3, dec30 - 2}, dec30, 0, 2},
        {"repeats and any order", {dec30, dec30 - 1, dec30, dec30 - 2}, dec30, 3, 3},
        {"over February's end",
         {DailyDayOfDate(2028, 2, 28), DailyDayOfDate(2028, 2, 29), DailyDayOfDate(2028, 3, 1)},
         DailyDayOfDate(2028, 3, 1),
         3,
         3},
    };
    for (const Case& c : cases) {
        const DailyStreak s = DailyStreakOf(c.days.data(), static_cast<int>(c.days.size()), c.today);
        EXPECT_EQ(s.current, c.current) << c.what;
        EXPECT_EQ(s.best, c.best) << c.what;
    }
}

}  // namespace
