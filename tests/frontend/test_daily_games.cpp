// Daily games in the front end: which games count for their day as the clock moves, what Restart
// deals, and the statistics' reset with its question.
#include <cstdlib>
#include <cstring>
#include <string>

#include "front_end_fixture.h"
#include "frontend/statistics.h"
#include "platform/headless/headless_host.h"
#include "rules/daily.h"
#include "scene/in_game_screens.h"
#include "scene/screen_ids.h"

namespace {

class DailyGames : public FrontEndTest {
protected:
    HeadlessHost host;  // its wall clock is ZENTILE_TEST_DATE

    void SetUp() override {
        FrontEndTest::SetUp();
        HostSetCurrent(&host);
        Stats = PlayerStats{};
    }
    void TearDown() override {
        unsetenv("ZENTILE_TEST_DATE");
        HostSetCurrent(nullptr);
        FrontEndTest::TearDown();
    }
    static void ClockAt(const char* when) { setenv("ZENTILE_TEST_DATE", when, 1); }
    void Key(uint32_t vk) {
        OnKeyDown(vk);
        Frames(1);
        OnKeyUp(vk);
        Frames(1);
    }

    // Starts the day's game and runs frames until it is on the board; its seed.
    uint32_t StartDay(int32_t day) {
        DailyStart(day);
        for (int i = 0; i < 400 && Current() != ScreenInGame; ++i) Frames(1);
        EXPECT_EQ(Current(), ScreenInGame);
        return Game.seed;
    }
    // The game in play ends by itself with a few shapes placed.
    static void Finish(int32_t score) {
        Game.shapesPlaced = 4;
        Game.score = score;
        Game.ended = true;
        FrontEndGameLeft(InGameLeftFinished);
    }
};

TEST_F(DailyGames, TheFirstGameFinishedWhileItsDayLastsCountsAndTheRestArePracticeOnTheSameDeals) {
    ClockAt("2027-01-31T12:00");
    const int32_t jan31 = DailyToday();
    const uint32_t seed = StartDay(jan31);
    EXPECT_FALSE(DailyPractice());
    Finish(120);
    ASSERT_NE(StatsDay(jan31), nullptr);
    EXPECT_EQ(StatsDay(jan31)->score, 120);
    EXPECT_NE(std::strstr(DailyShareLine(), "ZeNtIlE daily 2027-01-31: 120 points"), nullptr) << DailyShareLine();

    // Played again the same day: the same deals, as practice, and the day keeps its score.
    EXPECT_EQ(StartDay(jan31), seed);
    EXPECT_TRUE(DailyPractice());
    Finish(900);
    EXPECT_EQ(StatsDay(jan31)->score, 120);
    EXPECT_NE(std::strstr(DailyShareLine(), ", practice: 900 points"), nullptr) << DailyShareLine();

    // Started just before midnight, finished after it: neither day counts it.
    ClockAt("2027-02-01T23:55");
    const int32_t feb1 = DailyToday();
    const uint32_t feb1Seed = StartDay(feb1);
    EXPECT_NE(feb1Seed, seed);
    EXPECT_FALSE(DailyPractice());
    ClockAt("2027-02-02T00:05");
    Finish(300);
    EXPECT_TRUE(DailyPractice());
    EXPECT_EQ(StatsDay(feb1), nullptr);
    EXPECT_EQ(StatsDay(DailyToday()), nullptr);
    EXPECT_EQ(Stats.dayCount, 1);
    EXPECT_EQ(Stats.modes[StatsDaily].played, 3u);

    // A past day from the calendar is practice from the start, and its intro says so.
    DailyStart(feb1);
    const char* lines[2] = {nullptr, nullptr};
    ASSERT_EQ(DailyIntroLines(lines), 2);
    EXPECT_STREQ(lines[0], "Daily Game 2027-02-01");
    EXPECT_STREQ(lines[1], "Practice");
    StartDay(feb1);
    EXPECT_TRUE(DailyPractice());
    // Another mode's game is no daily game: its intro has no lines.
    DailyForget();
    EXPECT_EQ(DailyIntroLines(lines), 0);
}

TEST_F(DailyGames, RestartDealsTheDayAgainAndShareCopiesItsLine) {
    ClockAt("2027-03-10T09:00");
    const int32_t day = DailyToday();
    const uint32_t seed = StartDay(day);
    // Restart from the in-game menu, after a placement: the same day again, still today's.
    Game.shapesPlaced = 1;
    FrontEndGameLeft(InGameLeftAbandoned);
    SwitchScreen(ScreenGameIntro, 0, false);
    for (int i = 0; i < 400 && Current() != ScreenInGame; ++i) Frames(1);
    EXPECT_EQ(Game.seed, seed);
    EXPECT_TRUE(DailyPlaying());
    EXPECT_FALSE(DailyPractice());
    EXPECT_EQ(StatsDay(day), nullptr);
    // Finished: Restart on the game-over screen deals the day again, as practice.
    Finish(80);
    SwitchScreen(ScreenGameOver, 0, false);
    Frames(4);
    Tap(70, 290);  // Restart
    for (int i = 0; i < 400 && Current() != ScreenInGame; ++i) Frames(1);
    EXPECT_EQ(Game.seed, seed);
    EXPECT_TRUE(DailyPractice());
    // Share on the game-over screen of a daily game copies its line.
    Finish(95);
    SwitchScreen(ScreenGameOver, 0, false);
    Frames(4);
    Tap(120, 254);
    EXPECT_EQ(host.Clipboard(), DailyShareLine());
    EXPECT_NE(host.Clipboard().find("(M-"), std::string::npos) << host.Clipboard();
}

// A day's game saved and continued is still that day's game: it counts once, in the daily
// statistics, and finishing it while the day lasts keeps its score for the day; so the day's
// game cannot be begun afresh as today's after a save.
TEST_F(DailyGames, ASavedDayContinuedIsStillTheDaysGame) {
    ClockAt("2027-04-20T10:00");
    const int32_t day = DailyToday();
    StartDay(day);
    Game.shapesPlaced = 2;
    Game.playTicks = 300;
    FrontEndGameLeft(InGameLeftSaved);
    EXPECT_EQ(Stats.modes[StatsDaily].played, 1u);
    // "Continue Game" on the level choice, later that day.
    ClockAt("2027-04-20T18:00");
    DailyForget();
    FrontEndGameContinued();
    EXPECT_TRUE(DailyPlaying());
    EXPECT_FALSE(DailyPractice());
    Finish(150);
    ASSERT_NE(StatsDay(day), nullptr);
    EXPECT_EQ(StatsDay(day)->score, 150);
    EXPECT_EQ(Stats.modes[StatsDaily].played, 1u);
    EXPECT_EQ(Stats.modes[StatsDaily].finished, 1u);
    EXPECT_EQ(Stats.modes[StatsMedium].played, 0u);
    EXPECT_EQ(Stats.modes[StatsMedium].best, 0);
    // Saved on one day and continued the next: practice.
    StartDay(day);
    Game.shapesPlaced = 2;
    Game.playTicks = 300;
    FrontEndGameLeft(InGameLeftSaved);
    ClockAt("2027-04-21T08:00");
    DailyForget();
    FrontEndGameContinued();
    EXPECT_TRUE(DailyPractice());
    // A Medium game of any other seed stays a Medium game.
    Game.seed ^= 1;
    DailyForget();
    FrontEndGameContinued();
    EXPECT_FALSE(DailyPlaying());
}

TEST_F(DailyGames, ResetAsksFirstAndTakesTheDaysReplaysWithIt) {
    ClockAt("2027-04-02T10:00");
    Stats.days[0] = DailyResult{DailyToday(), 50, 2};
    Stats.dayCount = 1;
    Stats.modes[StatsDaily].played = 1;
    char name[32];
    DailyReplayName(DailyToday(), name, sizeof name);
    EXPECT_STREQ(name, "daily-2027-04-02.rpl");
    WriteFile(name, "a replay");
    SwitchScreen(ScreenStatistics, 0, false);
    Frames(4);
    Tap(196, 298);  // Reset: the question
    Frames(2);
    Tap(165, 185);  // No
    Frames(2);
    EXPECT_EQ(Stats.dayCount, 1);
    Tap(196, 298);
    Frames(2);
    Tap(75, 185);  // Yes
    Frames(2);
    EXPECT_EQ(Stats.dayCount, 0);
    EXPECT_EQ(Stats.modes[StatsDaily].played, 0u);
    EXPECT_EQ(ReadFile(name), "");
    EXPECT_EQ(Current(), ScreenStatistics);
}

TEST_F(DailyGames, ANewHighScoreOfADailyGameTakesTheNameThenShowsShareAndEndShowsTheTable) {
    ClockAt("2027-05-05T08:00");
    StartDay(DailyToday());
    Finish(HighScoreValue(14, 0) + 1000);
    SwitchScreen(ScreenGameOver, 0, false);
    Frames(2);
    for (char c : std::string("Ada\r")) OnChar(static_cast<uint8_t>(c));
    Frames(4);
    EXPECT_EQ(Current(), ScreenGameOver);
    EXPECT_STREQ(Button(3).text, "Share");
    EXPECT_TRUE(Button(3).active);
    Tap(170, 290);  // End
    Frames(2);
    EXPECT_EQ(Current(), ScreenHighScores);
    EXPECT_TRUE(HighScoresHighlighted(HighScoresShownEntry(0))) << "the new entry, highlighted at the top";
    EXPECT_STREQ(HighScoreName(HighScoresShownEntry(0)), "Ada");
}

TEST_F(DailyGames, KeysWalkTheCalendarsDaysUpToToday) {
    ClockAt("2027-03-02T10:00");
    const int32_t today = DailyToday();
    SwitchScreen(ScreenCalendar, 0, false);
    Frames(4);
    bool watchable = false;
    EXPECT_EQ(DailyCalendarChosen(&watchable), today);
    struct Step {
        uint32_t key;
        int32_t chosen;  // after the key, from today
    };
    const Step steps[] = {
        {'E', 0},    // no day after today
        {'Q', -1},   // 2027-03-01
        {'Q', -2},   // over the month's start, into February
        {0x21, -9},  // Page Up: a week back
        {0x22, -2},  // Page Down: a week on
        {0x22, 0},   // held to today
        {0x21, -7},
        {0x24, 0},   // Home: today
    };
    for (const Step& s : steps) {
        Key(s.key);
        EXPECT_EQ(DailyCalendarChosen(&watchable), today + s.chosen) << s.key;
    }
    // Tab still walks the buttons.
    Key(0x09);
    EXPECT_EQ(Current(), ScreenCalendar);
}

}  // namespace
