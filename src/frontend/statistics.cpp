// Statistics: counting the player's games, the daily results and stats.dat.
#include "frontend/statistics.h"

#include <cstring>
#include <initializer_list>

#include "core/files.h"
#include "rules/daily.h"

// Keeps the running totals of the player's games in one global and turns them into the bytes of a
// small binary file and back. A game that is over goes through StatsCountGame, which picks a mode,
// adds what the game brought, perhaps stores a day's result, and saves at once. Loading runs the
// other way: the decoder checks the bytes, and the global takes them only if all of them pass.
// Encoder and decoder must agree field by field, and the limits applied while counting are the
// ones the decoder insists on, so a change to one side needs the other changed too.
PlayerStats Stats;

namespace {

constexpr uint8_t StatsMagic[4] = {'Z', 'K', 'S', 'T'};
// The decoder accepts this number only, so a change of layout needs a new one, or old bytes would
// be read into the wrong fields.
constexpr uint32_t StatsVersion = 1;
// An upper bound that sizes the buffer in StatsSave: 8 + 5 * 181 + 4 + 10000 = 10917 bytes.
constexpr uint32_t StatsFileBytes = 8 + StatsModeCount * (4 * 11 + 8 * 2 + 4 * StatsRecentScores + 1) + 4 +
                                    StatsDaysKept * 10;
static_assert(StatsFileBytes < StatsFileLimit, "the whole file fits the loader's limit");
constexpr uint32_t StatsLongestGameMs = 24u * 60 * 60 * 1000;  // a longer game is a clock gone wrong

// Little-endian output into a fixed buffer. The position moves on even when the bytes do not fit,
// so nothing is written past the end and StatsEncode sees the overflow by comparing the position
// with the capacity once, at its end.
struct Writer {
    uint8_t* out;
    uint32_t capacity;
    uint32_t at = 0;
    void Bytes(const void* data, uint32_t n) {
        if (at + n <= capacity) std::memcpy(out + at, data, n);
        at += n;
    }
    void U32(uint32_t v) {
        const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        Bytes(b, 4);
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
};

// Bounded input. A read past the end gives 0 and sets short_, which stays set, so the decoder can
// read a run of fields and test once after it.
struct Reader {
    const uint8_t* data;
    uint32_t length;
    uint32_t at = 0;
    bool short_ = false;
    uint32_t U32() {
        if (at > length || length - at < 4) {
            short_ = true;
            return 0;
        }
        const uint8_t* b = data + at;
        at += 4;
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    uint64_t U64() {
        // The low half is read in a statement of its own because C++ does not fix which operand of
        // | is evaluated first.
        const uint64_t low = U32();
        return low | uint64_t{U32()} << 32;
    }
    uint8_t U8() {
        if (at >= length) {
            short_ = true;
            return 0;
        }
        return data[at++];
    }
};

// The daily kind is tested first, so a daily game counts as daily whatever its difficulty or
// relaxing setting.
int ModeOf(const GameSession& g, StatsDailyKind daily) {
    if (daily != StatsNotDaily) return StatsDaily;
    if (g.relaxing) return StatsRelaxing;
    return g.difficulty == DifficultyHard ? StatsHard : g.difficulty == DifficultyMedium ? StatsMedium : StatsEasy;
}

// Adds the day's result, in order of day; the oldest goes when the table is full.
void KeepDay(int32_t day, int32_t score, uint16_t lines) {
    PlayerStats& s = Stats;
    if (s.dayCount == StatsDaysKept) {
        std::memmove(&s.days[0], &s.days[1], sizeof s.days[0] * (StatsDaysKept - 1));
        --s.dayCount;
    }
    // Insertion from the end: with days 10, 12, 15 and a new 13, the 15 moves up one place and 13
    // takes its slot. Equal days are not looked for here; the caller has already checked with
    // StatsDay.
    int i = s.dayCount;
    while (i > 0 && s.days[i - 1].day > day) {
        s.days[i] = s.days[i - 1];
        --i;
    }
    s.days[i] = DailyResult{day, score, lines};
    ++s.dayCount;
}

const char* CheckStats(const uint8_t* data, uint32_t length, void*) {
    PlayerStats decoded;
    const char* why = StatsDecode(data, length, &decoded);
    if (!why) Stats = decoded;
    return why;
}

}  // namespace

uint32_t StatsEncode(const PlayerStats& stats, uint8_t* out, uint32_t capacity) {
    Writer w{out, capacity};
    w.Bytes(StatsMagic, 4);
    w.U32(StatsVersion);
    for (const ModeStats& m : stats.modes) {
        for (uint32_t v : {m.played, m.finished, static_cast<uint32_t>(m.best), m.lines, m.squares, m.bombs, m.blockers,
                           m.shapes, m.longestMs})
            w.U32(v);
        w.U64(static_cast<uint64_t>(m.totalScore));
        w.U64(m.playMs);
        // Counts are limited before they are written, so the loops stay inside the arrays and the
        // decoder does not refuse the file for them.
        const uint8_t count = m.recentCount <= StatsRecentScores ? m.recentCount : StatsRecentScores;
        w.Bytes(&count, 1);
        for (int i = 0; i < count; ++i) w.U32(static_cast<uint32_t>(m.recent[i]));
    }
    const int days = stats.dayCount >= 0 && stats.dayCount <= StatsDaysKept ? stats.dayCount : 0;
    w.U32(static_cast<uint32_t>(days));
    for (int i = 0; i < days; ++i) {
        w.U32(static_cast<uint32_t>(stats.days[i].day));
        w.U32(static_cast<uint32_t>(stats.days[i].score));
        const uint8_t lines[2] = {uint8_t(stats.days[i].lines), uint8_t(stats.days[i].lines >> 8)};
        w.Bytes(lines, 2);
    }
    return w.at <= capacity ? w.at : 0;
}

// Decodes into a local copy and hands it over only at the very end, so a refused file leaves *out
// as it was.
const char* StatsDecode(const uint8_t* data, uint32_t length, PlayerStats* out) {
    if (!data || length < 8 || std::memcmp(data, StatsMagic, 4) != 0) return "not a statistics file";
    Reader r{data, length, 4};
    if (r.U32() != StatsVersion) return "a statistics file of another version";
    PlayerStats s;
    for (ModeStats& m : s.modes) {
        m.played = r.U32();
        m.finished = r.U32();
        m.best = static_cast<int32_t>(r.U32());
        m.lines = r.U32();
        m.squares = r.U32();
        m.bombs = r.U32();
        m.blockers = r.U32();
        m.shapes = r.U32();
        m.longestMs = r.U32();
        m.totalScore = static_cast<int64_t>(r.U64());
        m.playMs = r.U64();
        m.recentCount = r.U8();
        // Tested before the loop, since the count comes from the file and indexes a fixed array.
        if (m.recentCount > StatsRecentScores) return "more recent scores than are kept";
        for (int i = 0; i < m.recentCount; ++i) m.recent[i] = static_cast<int32_t>(r.U32());
        // This comes before the plausibility test, so that zeros from a short read are reported as
        // a cut file.
        if (r.short_) return "cut short";
        if (m.finished > m.played || m.longestMs > StatsLongestGameMs || m.best < 0 || m.totalScore < 0)
            return "counts that do not add up";
    }
    const uint32_t days = r.U32();
    if (r.short_ || days > StatsDaysKept) return "more days than are kept";
    for (uint32_t i = 0; i < days; ++i) {
        DailyResult& d = s.days[i];
        d.day = static_cast<int32_t>(r.U32());
        d.score = static_cast<int32_t>(r.U32());
        d.lines = static_cast<uint16_t>(r.U8() | r.U8() << 8);
        if (r.short_) return "cut short";
        if (d.day < DailyDayFirst || d.day > DailyDayLast || d.score < 0) return "a day that cannot be";
        // Strictly rising days also rule out duplicates; KeepDay relies on this order when it
        // inserts and when it drops the first entry as the oldest.
        if (i > 0 && d.day <= s.days[i - 1].day) return "days out of order";
    }
    s.dayCount = static_cast<int>(days);
    if (r.at != length) return "bytes after the end";
    *out = s;
    return nullptr;
}

bool StatsLoad() {
    Stats = PlayerStats{};
    const FileResult result = PlayerFileLoad(StatsFileName, StatsFileLimit, true, CheckStats, nullptr,
                                             "the statistics start empty");
    // CheckStats may already have filled Stats although the load as a whole failed, so it is
    // emptied again.
    if (!result.ok) Stats = PlayerStats{};
    return result.ok;
}

bool StatsSave() {
    // Static, which keeps the buffer off the stack but means two saves must not run at the same
    // time.
    static uint8_t image[StatsFileBytes];
    const uint32_t length = StatsEncode(Stats, image, sizeof image);
    if (length == 0) return false;
    return PlayerFileSave(StatsFileName, image, length, true, "the statistics were not saved").ok;
}

bool StatsReset() {
    Stats = PlayerStats{};
    return StatsSave();
}

bool StatsCountGame(const GameSession& g, StatsEnd end, StatsDailyKind daily, int32_t day, const GameSession* before) {
    if (!g.playerControlled || g.difficulty == DifficultyExample) return false;
    if (end == StatsEndAbandoned && g.shapesPlaced == 0) return false;
    ModeStats& m = Stats.modes[ModeOf(g, daily)];
    const auto scoreOf = [](const GameSession& s) { return s.score + s.pendingPoints > 0 ? s.score + s.pendingPoints : 0; };
    const auto msOf = [](const GameSession& s) {
        // A tick counts as 80 ms, so 750 ticks give 60000. The cap below keeps longestMs within
        // what StatsDecode accepts.
        const uint32_t ms = s.playTicks > 0 ? static_cast<uint32_t>(s.playTicks) * 80u : 0;
        return ms < StatsLongestGameMs ? ms : StatsLongestGameMs;
    };
    // What came after the continue; a counter that went back (not the same game) counts whole.
    const auto added = [&](uint32_t now, uint32_t then) { return before && now >= then ? now - then : now; };
    const int32_t score = scoreOf(g);
    const int32_t scoreBefore = before ? scoreOf(*before) : 0;
    const uint32_t ms = msOf(g);
    if (!before) ++m.played;
    // The guard keeps finished from passing played, which the decoder would refuse. It matters
    // when the statistics were reset between saving a game and continuing it: played is then 0 and
    // is not raised for the continued game.
    if (end == StatsEndFinished && m.finished < m.played) ++m.finished;
    if (score > m.best) m.best = score;
    // A game saved at 1200 and finished at 1500 adds 300. If the score is lower than before, all
    // of it is added, so the total does not fall.
    m.totalScore += score - (before && score >= scoreBefore ? scoreBefore : 0);
    m.lines += added(g.linesCleared, before ? before->linesCleared : 0);
    m.squares += added(g.squaresCleared, before ? before->squaresCleared : 0);
    m.bombs += added(g.bombsBlasted, before ? before->bombsBlasted : 0);
    m.blockers += added(g.blockersCleared, before ? before->blockersCleared : 0);
    m.shapes += added(g.shapesPlaced, before ? before->shapesPlaced : 0);
    if (ms > m.longestMs) m.longestMs = ms;
    m.playMs += added(ms, before ? msOf(*before) : 0);
    // Only the newest entry is compared. If another game of this mode with a different score was
    // counted in between, the continued game gets an entry of its own.
    if (before && m.recentCount > 0 && m.recent[m.recentCount - 1] == scoreBefore) {
        m.recent[m.recentCount - 1] = score;
    } else {
        if (m.recentCount == StatsRecentScores) {
            std::memmove(&m.recent[0], &m.recent[1], sizeof m.recent[0] * (StatsRecentScores - 1));
            --m.recentCount;
        }
        m.recent[m.recentCount++] = score;
    }
    // The StatsDay test makes the first finished result of a day stand, and keeps days unique for
    // KeepDay.
    if (daily == StatsDailyToday && end == StatsEndFinished && !StatsDay(day)) KeepDay(day, score, g.linesCleared);
    StatsSave();
    return true;
}

// The pointer leads into Stats.days, so a later insertion, reset or load can change what it shows.
const DailyResult* StatsDay(int32_t day) {
    for (int i = 0; i < Stats.dayCount; ++i)
        if (Stats.days[i].day == day) return &Stats.days[i];
    return nullptr;
}

void StatsStreak(int32_t today, int* current, int* best) {
    int32_t days[StatsDaysKept];
    // Only the first dayCount entries are filled, in rising order, and that count goes along with
    // the array.
    for (int i = 0; i < Stats.dayCount; ++i) days[i] = Stats.days[i].day;
    const DailyStreak s = DailyStreakOf(days, Stats.dayCount, today);
    *current = s.current;
    *best = s.best;
}
