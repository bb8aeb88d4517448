// The Watch screen: a replay played again at the speed chosen, paused, stepped, skipped to its end, and left.
#include "scene/watch_screen.h"

#include "rules/fits.h"
#include "rules/game_play.h"
#include "rules/replay.h"
#include "scene_fixture.h"

namespace {

class WatchScreenTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        WatchScreenRegister();
        RegisterScreen(ScreenHighScores, {"Hi-Scores", [](uint8_t) { return true; }, [] {}});
        // A short game: take, place, take, turn, place, then quit; about 12 s.
        Game = GameSession{};
        GameBegin(GameModeEasy, 31415);
        Play(GameMove{MoveDispenser, 2, 0});
        PlaceHeld();
        Advance(3000);
        GameAdvance(NowMs());
        for (int k = 0; k < DispenserCount && !Game.held.present; ++k) Play(GameMove{MoveDispenser, int8_t(k), 0});
        Play(GameMove{MoveTurnClockwise, 0, 0});
        PlaceHeld();
        Advance(4000);
        Play(GameMove{MoveQuit, 0, 0});
        Advance(2100);
        GameAdvance(NowMs());
        RecordFinish();
        ASSERT_TRUE(Recording.complete);
        replay = Recording;
        finalScore = Game.score;
        // The session holds another game while the replay is watched.
        Game = GameSession{};
        Game.score = 4321;
        Screens.currentScreen = ScreenHighScores;
        WatchSetReplay(&replay, ScreenHighScores);
        SwitchScreen(ScreenWatch, 0, true);
        ASSERT_EQ(ScreenWatch, Screens.currentScreen);
    }

    void Play(GameMove move) {
        Advance(600);
        GamePlayMove(move);
    }
    void PlaceHeld() {
        for (int y = -3; y < 9; ++y)
            for (int x = -3; x < 9; ++x)
                if (Game.held.present && ShapeFitsAt(Game.held, x, y)) {
                    Play(GameMove{MovePlace, int8_t(x), int8_t(y)});
                    return;
                }
    }
    void Frames(int n, uint32_t ms = 20) {
        for (int i = 0; i < n && Screens.currentScreen == ScreenWatch; ++i) {
            Advance(ms);
            WatchRun();
        }
    }
    static void Tap(int control) {
        Pointer(InputRelease, 0, 48 * control + 24, 8, 60);
        WatchRun();
    }

    GameRecording replay;
    int32_t finalScore = 0;
};

TEST_F(WatchScreenTest, PlaysAtItsSpeedPausesAndSteps) {
    Frames(50);  // a second at 1x
    EXPECT_NEAR(1000, WatchNow().time, 40);
    KeyRelease(KeyRight);
    KeyRelease(KeyRight);
    KeyRelease(KeyReturn);  // the speed: 2x
    Frames(1);
    KeyRelease(KeyReturn);  // 4x
    KeyRelease(KeyReturn);  // 8x
    Frames(1);
    EXPECT_EQ(8, WatchNow().speed);
    const uint32_t before = WatchNow().time;
    Frames(5);
    EXPECT_NEAR(before + 8 * 100, WatchNow().time, 40);

    Tap(0);  // pause: the game stands still
    const uint32_t paused = WatchNow().time;
    Frames(20);
    EXPECT_TRUE(WatchNow().paused);
    EXPECT_EQ(paused, WatchNow().time);
    // Step: to the next move's time, and still paused.
    uint32_t next = 0;
    for (uint32_t i = 0; i < replay.moveCount && !next; ++i)
        if (replay.moves[i].time > paused) next = replay.moves[i].time;
    ASSERT_GT(next, 0u);
    Tap(1);
    EXPECT_EQ(next, WatchNow().time);
    EXPECT_TRUE(WatchNow().paused);
}

TEST_F(WatchScreenTest, SkipsToTheEndWithTheGamesScoreAndLeavesTheSessionAsItWas) {
    Tap(3);
    EXPECT_TRUE(WatchNow().over);
    EXPECT_FALSE(WatchNow().outOfStep);
    EXPECT_EQ(replay.endTime, WatchNow().time);
    EXPECT_EQ(finalScore, Game.score);
    KeyRelease(KeyEscape);
    WatchRun();
    EXPECT_EQ(ScreenHighScores, Screens.currentScreen);
    EXPECT_EQ(4321, Game.score) << "the game held before watching is back";

    // Played through at 1x it ends the same way, and a tap then leaves.
    SwitchScreen(ScreenWatch, 0, true);
    Frames(1000, 20);
    EXPECT_TRUE(WatchNow().over);
    EXPECT_EQ(finalScore, Game.score);
    Pointer(InputRelease, 0, 120, 160, 60);
    WatchRun();
    EXPECT_EQ(ScreenHighScores, Screens.currentScreen);
}

TEST_F(WatchScreenTest, AReplayOutOfStepSaysWhere) {
    KeyRelease(KeyEscape);
    WatchRun();
    replay.checks[0].check ^= 1;
    replay.finalScore += 1;
    SwitchScreen(ScreenWatch, 0, true);
    Tap(3);
    EXPECT_TRUE(WatchNow().over);
    EXPECT_TRUE(WatchNow().outOfStep);
    EXPECT_GT(WatchNow().badMove, 0u);
}

}  // namespace
