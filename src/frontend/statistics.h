// Statistics: what the player's games add up to, per mode and for the daily game, kept in stats.dat.
//
// A game counts once, when it is over for the player: finished (the game
// ended by itself), saved, or abandoned after at least one placement (quit,
// or a new game started over it), as a card game counts a deal walked away
// from. A game quit before anything was placed counts nothing, and neither
// do the example game and replays. The daily game counts for its day only
// the first time it is finished that day; later games of the day, and past
// days played from the calendar, are practice and count as Daily games only.
//
// stats.dat is a player file like the others: replaced whole and sealed, read
// by a bounded loader that checks every count, and moved aside as
// stats.dat.damaged when it does not load (the statistics then start empty).
#pragma once

#include <cstdint>

#include "rules/board.h"

enum : int {
    StatsEasy = 0,
    StatsMedium = 1,
    StatsHard = 2,
    StatsRelaxing = 3,
    StatsDaily = 4,
    StatsModeCount = 5,
};
constexpr int StatsRecentScores = 30;  // the bar chart's scores, newest last
constexpr int StatsDaysKept = 1000;    // daily results kept, the oldest dropped first
constexpr const char* StatsFileName = "stats.dat";

struct ModeStats {
    uint32_t played = 0;    // games counted
    uint32_t finished = 0;  // of them, ended by themselves (not saved or abandoned)
    int32_t best = 0;
    int64_t totalScore = 0;
    uint32_t lines = 0;
    uint32_t squares = 0;
    uint32_t bombs = 0;
    uint32_t blockers = 0;
    uint32_t shapes = 0;
    uint32_t longestMs = 0;
    uint64_t playMs = 0;
    int32_t recent[StatsRecentScores] = {};
    uint8_t recentCount = 0;
};

// A day's counted daily game.
struct DailyResult {
    int32_t day = 0;  // DailyDay (days since 1970-01-01 UTC)
    int32_t score = 0;
    uint16_t lines = 0;
};

struct PlayerStats {
    ModeStats modes[StatsModeCount];
    DailyResult days[StatsDaysKept];
    int dayCount = 0;  // days[0..dayCount) in order of day
};
extern PlayerStats Stats;

// How a counted game ended.
enum StatsEnd : uint8_t {
    StatsEndFinished = 0,
    StatsEndSaved = 1,
    StatsEndAbandoned = 2,
};

// What kind of daily game the game in progress is (set when it starts).
enum StatsDailyKind : uint8_t {
    StatsNotDaily = 0,
    StatsDailyToday = 1,     // today's game: counts for today if today has none yet
    StatsDailyPractice = 2,  // a day already counted, or a past day from the calendar
};

// Loads stats.dat (PlayerFileLoad: missing gives empty statistics, damaged
// gives empty statistics with one line and the file kept aside). True when
// a file was loaded.
bool StatsLoad();
// Writes stats.dat whole; false (with one line) when it could not be written.
bool StatsSave();
// Empties the statistics and writes the empty file (the screen's reset).
bool StatsReset();

// Counts a game of the player's that is over for them, then saves. Nothing
// for the example game, a replay, or an abandoned game without a placement.
// daily says what kind of daily game it was, day its day. A saved game that
// was continued gives, in `before`, itself as it was continued: it was counted
// as played when it was saved, so only what came after adds up now (its score
// takes the place of the saved one among the recent scores). False when
// nothing was counted.
bool StatsCountGame(const GameSession& game, StatsEnd end, StatsDailyKind daily, int32_t day,
                    const GameSession* before = nullptr);

// The counted result of a day, or null.
const DailyResult* StatsDay(int32_t day);
// The current and best streak of days with a counted daily game, as of today.
void StatsStreak(int32_t today, int* current, int* best);

// The bytes of the file for the statistics given, and the check that reads
// them back (null when good, else why not): for the loader and the fuzz target.
uint32_t StatsEncode(const PlayerStats& stats, uint8_t* out, uint32_t capacity);
const char* StatsDecode(const uint8_t* data, uint32_t length, PlayerStats* out);
constexpr uint32_t StatsFileLimit = 64 * 1024;
