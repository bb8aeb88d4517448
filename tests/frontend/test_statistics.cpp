// The player's statistics: which games count and how, the daily results, and stats.dat.
#include <sys/stat.h>

#include <cstring>

#include "frontend/statistics.h"
#include "program_folder.h"
#include "rules/daily.h"

namespace {

// Counting works on the global Stats, which outlives a single test, so each test starts by
// emptying it. The base fixture provides the folder that the data files go to. Tests build games
// with Played, pass them to StatsCountGame and then read Stats or the file.
class StatisticsTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        // The base goes first so that the folder is ready before a test counts a game, as counting
        // also writes stats.dat.
        ProgramFolderTest::SetUp();
        Stats = PlayerStats{};
    }
    // A Medium game of the player's with some play in it.
    static GameSession Played(int32_t score, int placed) {
        // One tick stands for 80 ms: 1000 ticks become the 80000 ms expected as the longest game
        // below.
        GameSession g;
        g.difficulty = DifficultyMedium;
        g.playerControlled = true;
        g.score = score;
        g.shapesPlaced = static_cast<uint16_t>(placed);
        g.linesCleared = 3;
        g.playTicks = 1000;  // 80 seconds
        return g;
    }
    bool Exists(const char* name) const {
        // The struct keyword is required, because the function stat hides the type of the same
        // name.
        struct stat st {};
        return stat(DataPath(name).c_str(), &st) == 0;
    }
};

TEST_F(StatisticsTest, FinishedSavedAndAbandonedGamesCountTheExampleAndEmptyQuitsDoNot) {
    struct Case {
        const char* what;
        StatsEnd end;
        int placed;
        bool example;
        bool counts;
    };
    const Case cases[] = {
        {"finished", StatsEndFinished, 5, false, true},
        {"saved", StatsEndSaved, 5, false, true},
        {"abandoned after a placement", StatsEndAbandoned, 1, false, true},
        {"abandoned before any placement", StatsEndAbandoned, 0, false, false},
        {"the example game", StatsEndFinished, 9, true, false},
    };
    // Running totals of what Stats should hold after each case; a bool adds 0 or 1, so the two
    // refused games must leave both counts where they were.
    uint32_t played = 0, finished = 0;
    for (const Case& c : cases) {
        GameSession g = Played(400, c.placed);
        // Only this flag sets the example apart: finished with nine shapes placed, it would
        // otherwise count.
        if (c.example) g.playerControlled = false;
        EXPECT_EQ(StatsCountGame(g, c.end, StatsNotDaily, 0), c.counts) << c.what;
        played += c.counts;
        finished += c.counts && c.end == StatsEndFinished;
        EXPECT_EQ(Stats.modes[StatsMedium].played, played) << c.what;
        EXPECT_EQ(Stats.modes[StatsMedium].finished, finished) << c.what;
    }
    const ModeStats& m = Stats.modes[StatsMedium];
    EXPECT_EQ(m.best, 400);
    // Three games count, so the sums are 3 x 400 points and 3 x 3 lines, while the longest time
    // stays that of one game.
    EXPECT_EQ(m.totalScore, 1200);
    EXPECT_EQ(m.lines, 9u);
    EXPECT_EQ(m.longestMs, 80000u);
    EXPECT_EQ(m.recentCount, 3);
    EXPECT_EQ(Stats.modes[StatsEasy].played, 0u) << "a Medium game is not an Easy one";
}

TEST_F(StatisticsTest, TheFirstFinishedGameOfADayCountsForItAndTheRestArePractice) {
    const int32_t day = DailyDayOfDate(2027, 1, 15);
    StatsCountGame(Played(300, 4), StatsEndAbandoned, StatsDailyToday, day);
    EXPECT_EQ(StatsDay(day), nullptr) << "an abandoned daily game does not count for the day";
    StatsCountGame(Played(500, 4), StatsEndFinished, StatsDailyToday, day);
    ASSERT_NE(StatsDay(day), nullptr);
    EXPECT_EQ(StatsDay(day)->score, 500);
    StatsCountGame(Played(900, 4), StatsEndFinished, StatsDailyToday, day);
    EXPECT_EQ(StatsDay(day)->score, 500) << "the day keeps its first finished game";
    StatsCountGame(Played(700, 4), StatsEndFinished, StatsDailyPractice, day - 3);
    EXPECT_EQ(StatsDay(day - 3), nullptr) << "practice of a past day counts for no day";
    EXPECT_EQ(Stats.modes[StatsDaily].played, 4u) << "every daily game counts as a Daily game";
    // Played makes Medium games, yet a daily game goes to the Daily mode alone, whatever its
    // difficulty.
    EXPECT_EQ(Stats.modes[StatsMedium].played, 0u);
    int current = 0, best = 0;
    // Asked on the day after the result: a streak still stands while the new day has no finished
    // game.
    StatsStreak(day + 1, &current, &best);
    EXPECT_EQ(current, 1);
    EXPECT_EQ(best, 1);
}

TEST_F(StatisticsTest, ASavedGameContinuedCountsOnceWithWhatCameAfter) {
    // Saved at 400 points, 5 shapes, 3 lines, 80 s; twice continued and saved again, then finished.
    GameSession g = Played(400, 5);
    StatsCountGame(g, StatsEndSaved, StatsNotDaily, 0);
    for (int sitting = 0; sitting < 2; ++sitting) {
        // The copy must be taken before g changes. StatsCountGame needs the state at the last save
        // to add just the difference; counted in full each time, the scores would sum to 400 + 500
        // + 600 = 1500 over three games.
        const GameSession before = g;
        g.score += 100;
        g.shapesPlaced = static_cast<uint16_t>(g.shapesPlaced + 2);
        g.linesCleared = static_cast<uint16_t>(g.linesCleared + 1);
        g.playTicks += 500;
        StatsCountGame(g, sitting == 0 ? StatsEndSaved : StatsEndFinished, StatsNotDaily, 0, &before);
    }
    const ModeStats& m = Stats.modes[StatsMedium];
    EXPECT_EQ(m.played, 1u);
    EXPECT_EQ(m.finished, 1u);
    EXPECT_EQ(m.best, 600);
    EXPECT_EQ(m.totalScore, 600) << "the average is of one game of 600";
    EXPECT_EQ(m.shapes, 9u);
    EXPECT_EQ(m.lines, 5u);
    // 1000 + 500 + 500 ticks at 80 ms each.
    EXPECT_EQ(m.playMs, 160000u);
    EXPECT_EQ(m.longestMs, 160000u);
    // The continued game replaces its own entry in the recent scores, so the 400 of the first save
    // is gone.
    ASSERT_EQ(m.recentCount, 1);
    EXPECT_EQ(m.recent[0], 600);
}

TEST_F(StatisticsTest, TheFileKeepsEverythingAndADamagedOneIsKeptAsideForEmptyStatistics) {
    // Scores run 0, 10, ... 390. The newest is stored last, so the thirty kept are 100 to 390; the
    // daily 600 that follows goes to another mode and pushes none out.
    for (int i = 0; i < 40; ++i) StatsCountGame(Played(10 * i, 2), StatsEndFinished, StatsNotDaily, 0);
    StatsCountGame(Played(600, 4), StatsEndFinished, StatsDailyToday, DailyDayOfDate(2027, 3, 1));
    // No save is called here: counting a game has already written the file.
    ASSERT_TRUE(Exists(StatsFileName));
    const PlayerStats before = Stats;
    Stats = PlayerStats{};
    ASSERT_TRUE(StatsLoad());
    // Comparing the whole struct also catches a field that the file leaves out, once its value
    // differs from the default.
    EXPECT_EQ(std::memcmp(&Stats, &before, sizeof Stats), 0) << "stats.dat gives back what was saved";
    EXPECT_EQ(Stats.modes[StatsMedium].recentCount, StatsRecentScores) << "only the last 30 scores are kept";
    EXPECT_EQ(Stats.modes[StatsMedium].recent[StatsRecentScores - 1], 390);

    std::vector<uint8_t> bytes = ReadData(StatsFileName);
    // Flipping one bit is enough for the load to refuse the file. Stats still holds the good
    // values at this point, so the zero below shows that a failed load empties it.
    bytes[20] ^= 0x40;
    WriteData(StatsFileName, bytes);
    EXPECT_FALSE(StatsLoad());
    EXPECT_EQ(Stats.modes[StatsMedium].played, 0u) << "a damaged file gives empty statistics";
    EXPECT_TRUE(Exists("stats.dat.damaged")) << "and is kept aside";
}

// Every cut and every flipped byte of a good image (without its seal) is read safely, and
// what is accepted holds only counts that can be.
TEST_F(StatisticsTest, AnyBytesAreReadSafely) {
    StatsCountGame(Played(250, 3), StatsEndFinished, StatsDailyToday, DailyDayOfDate(2027, 1, 2));
    static uint8_t image[StatsFileLimit];
    const uint32_t length = StatsEncode(Stats, image, sizeof image);
    ASSERT_GT(length, 0u);
    PlayerStats out;
    // A null result means the image was accepted.
    ASSERT_EQ(StatsDecode(image, length, &out), nullptr);
    for (uint32_t cut = 0; cut < length; ++cut) EXPECT_NE(StatsDecode(image, cut, &out), nullptr) << "cut at " << cut;
    for (uint32_t i = 0; i < length; ++i) {
        // Inverts all eight bits of one byte; the same XOR after the check restores it, so just
        // one byte is wrong at a time.
        image[i] ^= 0xFF;
        // Without the seal a changed byte may pass as another valid value, so acceptance is no
        // failure, but the counts must still respect their limits.
        if (StatsDecode(image, length, &out) == nullptr) {
            for (const ModeStats& m : out.modes) EXPECT_LE(m.finished, m.played);
            EXPECT_LE(out.dayCount, StatsDaysKept);
        }
        image[i] ^= 0xFF;
    }
}

}  // namespace
