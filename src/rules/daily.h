// Daily game: days counted in UTC, the seed every player of this version gets on a day, and streaks of days played.
//
// A day is the number of whole days since 1970-01-01 in UTC, so every player
// on Earth is on the same day at the same instant, whatever the local time
// zone. The seed of a day mixes the day with the rules' version: the same
// day gives the same deals on the desktop and in the page, and a new version
// of the rules gives new deals rather than the old ones played differently.
// Clocks far off (before 1970, after 9999) are held to the range a day can
// name. Nothing here reads a clock: the caller passes the seconds.
#pragma once

#include <cstdint>

constexpr int32_t DailyDayFirst = 0;        // 1970-01-01
constexpr int32_t DailyDayLast = 2932896;   // 9999-12-31

// The day of a time in seconds since 1970-01-01 00:00 UTC, held to
// DailyDayFirst..DailyDayLast.
int32_t DailyDayOfSeconds(int64_t seconds);
// The day of a calendar date (month 1..12, day 1..31); -1 for a date that
// does not exist or lies outside the range.
int32_t DailyDayOfDate(int year, int month, int day);
// The calendar date of a day in range (year, month 1..12, day 1..31).
void DailyDateOfDay(int32_t day, int* year, int* month, int* dayOfMonth);
// Days in a month of a year (28..31); 0 for a month outside 1..12.
int DailyDaysInMonth(int year, int month);
// 0 for Monday .. 6 for Sunday.
int DailyWeekday(int32_t day);
// "YYYY-MM-DD" of a day, into out (at least 11 bytes).
void DailyDateText(int32_t day, char* out, int capacity);

// The seed of a day's game for a version of the rules, in 0..GameSeedCount-1.
uint32_t DailySeed(int32_t day, uint32_t rulesVersion);

// Streaks over the days on which a daily game counted, given in any order
// (repeats allowed): the run of days in a row that ends today or yesterday
// (current; a day not yet played today does not break it), and the longest
// run of all (best).
struct DailyStreak {
    int current = 0;
    int best = 0;
};
DailyStreak DailyStreakOf(const int32_t* days, int count, int32_t today);
