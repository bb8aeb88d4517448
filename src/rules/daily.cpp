// Daily game: days in UTC, their seeds and the streaks of days played.
#include "rules/daily.h"

#include <cstdio>

#include "rules/board.h"

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (the civil-from-days
// arithmetic in eras of 400 years, which needs no table and no time zone).
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// A 32-bit mix with good avalanche, so that neighbouring days give unrelated seeds.
uint32_t Mix(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return x;
}

}  // namespace

int32_t DailyDayOfSeconds(int64_t seconds) {
    // Whole days, rounded down: the last second before midnight is still the old day. A
    // clock before 1970 is held to the first day.
    if (seconds < 0) return DailyDayFirst;
    int64_t day = seconds / 86400;
    if (day > DailyDayLast) day = DailyDayLast;
    return static_cast<int32_t>(day);
}

int DailyDaysInMonth(int year, int month) {
    static const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && Leap(year) ? 29 : lengths[month - 1];
}

int32_t DailyDayOfDate(int year, int month, int day) {
    if (year < 1970 || year > 9999 || day < 1 || day > DailyDaysInMonth(year, month)) return -1;
    return static_cast<int32_t>(DaysFromCivil(year, month, day));
}

void DailyDateOfDay(int32_t day, int* year, int* month, int* dayOfMonth) {
    if (day < DailyDayFirst) day = DailyDayFirst;
    if (day > DailyDayLast) day = DailyDayLast;
    const int64_t z = int64_t{day} + 719468;
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *year = static_cast<int>(yoe + era * 400 + (m <= 2));
    *month = m;
    *dayOfMonth = d;
}

int DailyWeekday(int32_t day) { return static_cast<int>((int64_t{day} + 3) % 7); }  // 1970-01-01 was a Thursday

void DailyDateText(int32_t day, char* out, int capacity) {
    int y = 0, m = 0, d = 0;
    DailyDateOfDay(day, &y, &m, &d);
    std::snprintf(out, static_cast<size_t>(capacity), "%04d-%02d-%02d", y, m, d);
}

uint32_t DailySeed(int32_t day, uint32_t rulesVersion) {
    return Mix(Mix(static_cast<uint32_t>(day) ^ 0x5EEDDA11u) + Mix(rulesVersion * 0x9E3779B9u)) % GameSeedCount;
}

DailyStreak DailyStreakOf(const int32_t* days, int count, int32_t today) {
    DailyStreak streak;
    if (!days || count <= 0) return streak;
    // Runs of consecutive days: a day starts a run when the day before it is not played.
    const auto played = [&](int32_t d) {
        for (int i = 0; i < count; ++i)
            if (days[i] == d) return true;
        return false;
    };
    for (int i = 0; i < count; ++i) {
        const int32_t start = days[i];
        if (played(start - 1)) continue;
        int length = 1;
        while (played(start + length)) ++length;
        if (length > streak.best) streak.best = length;
        const int32_t last = start + length - 1;
        if (last == today || last == today - 1) streak.current = length;
    }
    return streak;
}
