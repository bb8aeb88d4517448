// In-game screens: stylus and key controls, pause timing, the menu, the end of a game, the intro count and the state dump.
#include <sys/stat.h>

#include <cstring>
#include <string>
#include <vector>

#include "rules/example_player.h"
#include "scene/carried_shape.h"
#include "rules/info_tips.h"
#include "shell/app_shell.h"
#include "scene/state_dump.h"
#include "scene_fixture.h"

namespace {

// Puts input into the queue, sets Game, Screens and the other shared tables by hand, and then
// either calls one handler to look at the move it leaves in PendingMove, or runs whole frames to
// look at the game that results. The fixture replaces the screens and callbacks around play with
// functions that only count their calls, and routes sounds into this list. These counts and the
// tables are globals, so SetUp puts the test's own ones back before each test. Time moves only
// when a test advances the clock, which makes frame counts and millisecond limits exact. HintTest
// builds on the fixture with registered tips and steps the hint clock itself.
std::vector<int> Sounds;
// Keeps the slot and drops the second argument, so tests can tell which sounds were asked for and
// how often, through Count.
void RecordSound(int slot, int) { Sounds.push_back(slot); }

// Raised by the function registered as the Game Over screen's entry, so a test can tell entering
// that screen from merely reading its number in Screens.
int GameOverEntered = 0;
bool GameOverEnter(uint8_t) {
    ++GameOverEntered;
    return true;
}
int ChooseLevelEntered = 0;
bool ChooseLevelEnter(uint8_t) {
    ++ChooseLevelEntered;
    return true;
}
int ExampleEndedCalls = 0;
void ExampleEnded() { ++ExampleEndedCalls; }
void NoRun() {}

class InGameScreensTest : public SceneTest {
protected:
    // The base set-up comes first. The screens registered here then take the places of Game Over
    // and Choose Level, so leaving play ends in a counter.
    void SetUp() override {
        SceneTest::SetUp();
        // The first entry supplies the best score, as the hint test further down shows by filling
        // it in; here it is null, so these games start without one.
        InGameScreensInstall(InGameFrontEnd{nullptr, ExampleEnded, nullptr});
        SceneSoundsRoute(RecordSound);
        RegisterScreen(ScreenGameOver, {"GameOver", GameOverEnter, NoRun});
        RegisterScreen(ScreenChooseLevel, {"Choose Level", ChooseLevelEnter, NoRun});
        Sounds.clear();
        GameOverEntered = ChooseLevelEntered = ExampleEndedCalls = 0;
        // Menu button images, so that buttons are drawn and can be hot.
        for (int slot = 90; slot <= 92; ++slot) Solid(slot, 16, 21, ColourFromRGB(90, 90, 200), true);
        SetManagerImage(ManagerImageButtons, 90);
        // Assigned rather than switched to, so no entry function runs. That is why the touch
        // regions have to be registered by hand on the next line.
        Screens.currentScreen = ScreenInGame;
        RegisterInGameTouchRegions();
    }

    // Each comparison adds 0 or 1, so the result is the number of times the slot was played since
    // Sounds was last cleared.
    static int Count(int slot) {
        int n = 0;
        for (int s : Sounds) n += s == slot;
        return n;
    }

    // One play frame 23 ms after the last.
    void Frame() {
        // The clock moves before the screen runs, so the frame already sees the new time. Tests
        // turn durations into frames with this step: 88 frames are 2024 ms.
        Advance(23);
        RunScreenFrame();
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Lifts the stylus at (120, y) over the in-game menu and runs one menu frame.
    static void ReleaseOnMenu(int y) {
        // The position is written into Input as well as carried by the queued event, so the menu
        // sees the pointer over the button in the same frame as the release.
        Input.pointerX = 120;
        Input.pointerY = y;
        Pointer(InputRelease, 0, 120, y, 100);
        InGameMenuRun();
    }

    static void PutInDispenser(int k) { MakeSingleBox(Game.dispensers[k]); }

    // Twelve pixels in from the cell's left edge, and likewise from its top in CellY, keeps a
    // touch well inside the cell and off its borders.
    static int CellX(int x) { return SceneCellLeft(x) + 12; }
    static int CellY(int y) { return SceneCellTop(y) + 12; }
    static constexpr int DispenserRowY = 290;
    // Dispensers are 41 pixels apart, the first touched at x 38, so dispenser 2 is touched at 38 +
    // 82 = 120.
    static int DispenserX(int k) { return 38 + 41 * k; }
};

// The last argument of Pointer is how long the touch lasted. Here 100 still counts as a tap and
// 150 as a placing touch, so the two calls lie on either side of the limit.
TEST_F(InGameScreensTest, StylusTurnsOnAQuickTapAndPlacesOnALongTouch) {
    HoldSingleBox();
    Game.held.pivotX = 0;
    Pointer(InputRelease, 0, CellX(3), CellY(4), 100);
    HandleStylus();
    EXPECT_EQ(PendingMove.kind, MoveTurnClockwise);

    // Cleared so that the checks below can't pass on the turn left by the first touch.
    PendingMove = GameMove{};
    Game.held.cells[ShapeIndex(0, 1)] = 1;  // two boxes, pivot on the lower one
    Game.held.pivotY = 1;
    // The shape is drawn a cell and a half above the finger and lands there.
    Pointer(InputRelease, 0, CellX(3), CellY(4) + CarryTouchLift, 150);
    HandleStylus();
    EXPECT_EQ(PendingMove.kind, MovePlace);
    EXPECT_EQ(PendingMove.a, 3);
    // The finger is CarryTouchLift below the middle of row 4, so the pivot lands on row 4. The
    // pivot is row 1 of the shape, and 4 - 1 = 3 is the row the move names: that of the shape's
    // top, not of its pivot.
    EXPECT_EQ(PendingMove.b, 3) << "the pivot box goes on the cell above the finger";
}

TEST_F(InGameScreensTest, OtherButtonsTurnAndNeverPickUp) {
    struct Case {
        int button;
        int16_t type;
        bool holding;
        uint8_t action;
    };
    const Case cases[] = {
        {1, InputRelease, true, MoveTurnClockwise},         // right button
        {5, InputRelease, true, MoveTurnClockwise},         // wheel up, even though its click is short
        {6, InputRelease, true, MoveTurnCounterClockwise},  // wheel down
        {1, InputPress, false, MoveNone},                   // a right press does not pick up
        {5, InputPress, false, MoveNone},                   // nor does the wheel
        {6, InputPress, true, MoveNone},                    // a press while holding waits for its release
        {2, InputPress, false, MoveDispenser},              // the middle button stands in for the stylus
    };
    for (const Case& c : cases) {
        PendingMove = GameMove{};
        // The hand is emptied for each case and filled only where the case asks for it, so no case
        // depends on what the one before it held.
        Game.held = Shape{};
        if (c.holding) HoldSingleBox();
        // The pointer is over a full dispenser in each case. With an empty one a press would give
        // MoveNone for any button, and the cases that expect no pick-up would prove nothing.
        PutInDispenser(2);
        Pointer(c.type, c.button, DispenserX(2), DispenserRowY, 0);
        HandleStylus();
        EXPECT_EQ(PendingMove.kind, c.action) << "button " << c.button << " type " << c.type;
    }
}

// Press and release have separate jobs on the strip. A press takes a shape that is there; a
// release over an empty dispenser asks for a new shape if the hand is empty, or puts the held one
// down.
TEST_F(InGameScreensTest, DispenserTouches) {
    PutInDispenser(2);
    Pointer(InputPress, 0, DispenserX(2), DispenserRowY);
    HandleStylus();
    EXPECT_EQ(PendingMove.kind, MoveDispenser) << "picked up on the press";
    EXPECT_EQ(PendingMove.a, 2);

    PendingMove = GameMove{};
    Pointer(InputPress, 0, DispenserX(1), DispenserRowY);
    HandleStylus();
    EXPECT_EQ(PendingMove.kind, MoveNone);
    EXPECT_FALSE(Game.newShapeRequested) << "a press never asks for a shape";
    Pointer(InputRelease, 0, DispenserX(1), DispenserRowY, 60);
    HandleStylus();
    EXPECT_TRUE(Game.newShapeRequested);
    EXPECT_EQ(Game.preferredDispenser, 1);

    // The request is cleared first, so the final check speaks for the last touch alone: putting a
    // shape down must not also ask for a new one.
    Game.newShapeRequested = false;
    HoldSingleBox();
    Pointer(InputRelease, 0, DispenserX(1), DispenserRowY, 400);
    HandleStylus();
    EXPECT_EQ(PendingMove.kind, MoveDispenser) << "the held shape goes into the empty dispenser";
    EXPECT_FALSE(Game.newShapeRequested);
}

TEST_F(InGameScreensTest, ScoreBarOpensTheMenuOnlyWithNothingHeld) {
    HoldSingleBox();
    Pointer(InputRelease, 0, 120, 20, 300);
    HandleStylus();
    EXPECT_EQ(Screens.currentScreen, ScreenInGame);

    Game.held = Shape{};
    // The press alone is enough to open the menu; no release is queued.
    Pointer(InputPress, 0, 120, 20);
    HandleStylus();
    EXPECT_EQ(Screens.currentScreen, ScreenInGameMenu);
}

TEST_F(InGameScreensTest, ArrowKeysTurnTheCarriedShape) {
    struct Case {
        int key;
        int8_t steps;
    };
    const Case cases[] = {{19, 3}, {22, 3}, {20, 1}, {21, 1}};  // Left, Down, Up, Right
    for (const Case& c : cases) {
        HoldSingleBox();
        // Starts from the other value of the two, so the expected one can't be left over: a key
        // that should give 1 starts from 3, and one that should give 3 starts from 1.
        Game.held.turnSteps = c.steps == 1 ? 3 : 1;
        KeyRelease(c.key);
        HandleGameKeys();
        EXPECT_EQ(Game.held.turnSteps, c.steps) << "key " << c.key;
        EXPECT_EQ(Game.held.turnProgress, 0) << "key " << c.key;
    }
}

TEST_F(InGameScreensTest, GameStepMovesTheOrnaments) {
    Ornaments.glowLevel = 0;
    Ornaments.glowRising = true;
    Ornaments.sparkleX = 3;
    Ornaments.sparkleFrame = 0;
    // The level turns at 7 and at 0 without staying a second step at either end, which gives a
    // cycle of 7 + 7 = 14 steps.
    const int glow[] = {1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1, 0, 1};
    for (int i = 0; i < 15; ++i) {
        GameStep();
        EXPECT_EQ(Ornaments.glowLevel, glow[i]) << "step " << i;
        EXPECT_EQ(Ornaments.animPhase, (i + 1) % 3) << "step " << i;
        // The sparkle starts at frame 0 and is still there after eight steps (i = 7, frame 8). The
        // ninth step ends it and sets its column to -1.
        EXPECT_EQ(Ornaments.sparkleX, i < 8 ? 3 : -1) << "the sparkle ends after its ninth frame, step " << i;
    }
    EXPECT_EQ(Game.playTicks, 15) << "play time counts on the In Game screen";
    // Many steps at once (frames not drawn) leave the ornaments where as many
    // single steps would: the glow rises and falls every 14 steps, so 115
    // steps from 0 leave it at 3 on its way up.
    Game.steps += 100;
    // Catches up with Game.steps in one call. 115 is 8 × 14 + 3, so the glow is at 3 and rising,
    // and the phase is 115 % 3 = 1.
    SceneOrnamentsFollow();
    EXPECT_EQ(Ornaments.glowLevel, 3);
    EXPECT_TRUE(Ornaments.glowRising);
    EXPECT_EQ(Ornaments.animPhase, (15 + 100) % 3);
    Game.paused = true;
    GameStep();
    // Still 15, although steps was raised by 100: play time is counted by GameStep as it runs, not
    // worked out from steps, and a paused step adds nothing.
    EXPECT_EQ(Game.playTicks, 15);
}

TEST_F(InGameScreensTest, TheDealsOfASeedDoNotDependOnTheFramesDrawn) {
    // The same game, moves and times, played at 60 frames a second and at
    // over 300, with a pause in between: the ornaments (sparkles on the
    // boxes, the pause cover) draw every frame, the deals stay the same.
    auto play = [&](uint32_t frameMs) {
        // The session, the clock and the seed are all put back to the same start, so the frame
        // length is the only thing that differs between two calls.
        Game = GameSession{};
        platform.now = 5000;
        ClockSetTickBase(5000);
        // The seed is queued before the game starts, because starting the game is what takes it
        // up; the last check of the test confirms that it did.
        InGameQueueSeed(987654);
        StartEasyGame();
        for (int x = 0; x < 9; ++x) BoardAt(x, 8).content = static_cast<int8_t>(1 + x % 6);
        // Leaves the bottom row one cell short, so the game starts with a crowded row that is not
        // yet a full line.
        BoardAt(8, 8).content = CellEmpty;
        std::string deals;
        auto runUntil = [&](uint32_t t) {
            // Stops at the first frame at or after t, so it can run past by less than one frame.
            // From 9000 in steps of 16, the target 12000 is reached at 12008; the deals must agree
            // in spite of such differences.
            while (NowMs() < t) {
                Advance(frameMs);
                // Runs whichever screen is current, so the same loop carries the game through
                // play, the pause and play again.
                Screens.screens[Screens.currentScreen].run();
            }
        };
        runUntil(9000);
        KeyRelease(52);  // P
        runUntil(12000);
        KeyRelease(52);
        runUntil(40000);
        for (const Shape& d : Game.dispensers) {
            deals += d.present ? char('0' + d.colour) : '-';
            for (int8_t c : d.cells) deals += char('0' + c);
        }
        // The content is used directly as an index into the nine characters, so it must be from 0
        // to 8: 0 gives a dot, 1 to 6 a digit and 7, a blocker, gives X.
        for (const BoardCell& cell : Game.board.cells) deals += ".123456XB"[cell.content];
        return deals;
    };
    const std::string steady = play(16);
    EXPECT_EQ(steady, play(3));
    // Guards the comparison above: two games in which no blocker fell would agree without having
    // tested those draws.
    EXPECT_NE(std::string::npos, steady.find('X')) << "the strip filled up and blockers fell";
    EXPECT_EQ(987654u, Game.seed);
}

TEST_F(InGameScreensTest, DrawingNeverTouchesTheGamesGenerator) {
    StartEasyGame();
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; y += 2) BoardAt(x, y).content = static_cast<int8_t>(1 + (x + y) % 6);
    // A copy, not the pointer. SceneOrnamentRng gives the live generator, and comparing that with
    // itself at the end would show no change.
    const Rng ornaments = *SceneOrnamentRng();
    // Paused, the game's own time runs the board's animations only.
    Screens.currentScreen = ScreenPaused;
    PauseBegin();
    // Copied after the pause has begun, so the comparison covers just the drawing that follows:
    // 300 paused frames and 3000 in play.
    const Rng game = Game.rng;
    for (int i = 0; i < 300; ++i) {
        Advance(16);
        DrawPausedBoard();
    }
    bool covered = false;
    // One cell in a state other than 2 is enough to show that the cover was drawn and took random
    // numbers; otherwise the generator check would be empty.
    for (uint8_t state : Ornaments.pauseCover) covered |= state != 2;
    EXPECT_TRUE(covered) << "the pause cover changed some cells";
    Screens.currentScreen = ScreenInGame;
    bool sparkled = false;
    // 3000 frames of 16 ms are 48 seconds, time enough for a sparkle to turn up at least once.
    for (int i = 0; i < 3000; ++i) {
        Advance(16);
        DrawGameScene();
        sparkled |= Ornaments.sparkleX >= 0;
    }
    // The generators are compared byte by byte, so a single draw that changes the state shows up,
    // even if its number was never used.
    EXPECT_EQ(0, std::memcmp(&game, &Game.rng, sizeof game));
    EXPECT_NE(0, std::memcmp(&ornaments, SceneOrnamentRng(), sizeof ornaments));
    EXPECT_TRUE(sparkled);
}

TEST_F(InGameScreensTest, PauseFreezesTheTimeLimitAndCostsAHundredMilliseconds) {
    StartEasyGame();
    const uint32_t start = Game.timerStart;
    Advance(1000);
    KeyRelease(52);  // P
    HandleGameKeys();
    EXPECT_EQ(Screens.currentScreen, ScreenPaused);
    EXPECT_TRUE(Game.pauseKeyUsed);
    EXPECT_FALSE(DispensersShown());

    Advance(5000);
    KeyRelease(13);  // Escape resumes rather than opening the menu
    PausedRun();
    EXPECT_EQ(Screens.currentScreen, ScreenInGame);
    EXPECT_TRUE(DispensersShown());
    // 1000 ms had passed before the pause. The 5000 ms of the pause move timerStart forward, less
    // the charge of 100, so 6000 - 4900 = 1100 ms count as used.
    EXPECT_EQ(NowMs() - Game.timerStart, 1100u);
    EXPECT_EQ(Game.timerStart, start + 5000 - 100);
    EXPECT_EQ(HitTouchRegion(CellX(0), CellY(0), false), 0) << "the touch regions are back";
}

TEST_F(InGameScreensTest, PauseAndMenuKeysToggleAndTapResumes) {
    StartEasyGame();
    KeyRelease(82);  // F1
    InGameRun();
    EXPECT_EQ(Screens.currentScreen, ScreenInGameMenu);
    KeyRelease(52);  // P in the menu resumes
    InGameMenuRun();
    EXPECT_EQ(Screens.currentScreen, ScreenInGame);

    KeyRelease(11);  // application button 3
    InGameRun();
    EXPECT_EQ(Screens.currentScreen, ScreenPaused);
    Pointer(InputRelease, 0, 100, 100, 80);
    PausedRun();
    EXPECT_EQ(Screens.currentScreen, ScreenInGame);
    // One click for each of the four changes above: the menu opened, the menu closed, the pause
    // begun and the pause ended.
    EXPECT_GE(Count(GameSoundClick), 4);
}

TEST_F(InGameScreensTest, LosingTheWindowFocusPausesThePlayersGame) {
    StartEasyGame();
    // A frame with the focus comes first, because it is the change from having the focus to losing
    // it that pauses the game, not its absence.
    InGameRun();
    Shell.focus = false;
    InGameRun();
    EXPECT_EQ(Screens.currentScreen, ScreenPaused);
    Pointer(InputRelease, 0, 100, 100, 80);
    PausedRun();
    // The focus is still away here. If its absence alone paused the game, this frame would pause
    // it again and the player could not go on.
    InGameRun();
    EXPECT_EQ(Screens.currentScreen, ScreenInGame) << "resumed without the focus, the game plays on";
    Shell.focus = true;
    // The frame lets the game notice that the focus is back, so that losing it again below counts
    // as a new change for the example.
    InGameRun();

    Game.playerControlled = false;  // the example plays on
    SwitchScreen(ScreenInGame, 0, false);
    Shell.focus = false;
    InGameRun();
    EXPECT_EQ(Screens.currentScreen, ScreenInGame);
    Shell.focus = true;
}

TEST_F(InGameScreensTest, SaveIsALabelInTheExampleAndAfterTheThirdRestore) {
    struct Case {
        bool player;
        int8_t restores;
        bool label;
    };
    const Case cases[] = {{true, 0, false}, {true, 2, false}, {true, 3, true}, {false, 0, true}};
    for (const Case& c : cases) {
        // Put back by hand so that each case opens the menu from play, not from the menu left open
        // by the case before.
        Screens.currentScreen = ScreenInGame;
        Game.playerControlled = c.player;
        Game.restoreCount = c.restores;
        SwitchScreen(ScreenInGameMenu, 0, true);
        ASSERT_EQ(Screens.currentScreen, ScreenInGameMenu);
        // The caption stays the same in each case; the ButtonLabel flag alone tells a Save that
        // can be pressed from one that is just text.
        EXPECT_EQ((Buttons.button[2].flags & ButtonLabel) != 0, c.label) << c.player << " " << int(c.restores);
        EXPECT_STREQ(Buttons.button[2].text, "Save");
    }
}

TEST_F(InGameScreensTest, MenuSaveWritesTheGameAndEndsIt) {
    StartEasyGame();
    Frames(3);
    SwitchScreen(ScreenInGameMenu, 0, true);
    // Ten pixels below the button's top edge, about the middle of an image 21 pixels high. The
    // other menu tests aim at their buttons in the same way.
    ReleaseOnMenu(134 + 10);  // over "Save"
    EXPECT_EQ(Screens.currentScreen, ScreenInGame);
    EXPECT_TRUE(Game.ended);
    EXPECT_TRUE(Game.endedBySave);
    EXPECT_STREQ(Game.endMessage, "Game Saved");
    struct stat info {};
    ASSERT_EQ(stat((folder + "/data/zentback.dat").c_str(), &info), 0);
    EXPECT_GT(info.st_size, 1000);  // the image and its seal, and the recording so far
}

TEST_F(InGameScreensTest, ASaveThatCannotBeWrittenDoesNotEndTheGame) {
    StartEasyGame();
    // With the data folder gone there is nowhere to write the file. The path is quoted so that a
    // space in it does not split it into two arguments for the shell.
    std::string command = "rm -rf '" + folder + "/data'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    SwitchScreen(ScreenInGameMenu, 0, true);
    ReleaseOnMenu(144);
    EXPECT_FALSE(Game.ended);
    EXPECT_EQ(Screens.currentScreen, ScreenInGameMenu) << "the menu stays open";
    EXPECT_NE(Buttons.button[2].flags & ButtonLabel, 0) << "and Save is dimmed";
}

// The place that keeps the player's files beyond the run (a browser's storage) answers after a
// frame or two, or refuses: the Save waits for it before it ends the game.
struct KeepingPlatform : SettableClockPlatform {
    // Starts as pending and is changed by the test between frames, so one platform can give the
    // three answers in turn.
    int kept = PlatformKeepPending;
    int KeptState(const char*) override { return kept; }
};

TEST_F(InGameScreensTest, ASaveEndsTheGameOnlyOnceItsFileIsKept) {
    KeepingPlatform keeping;
    // Takes over the current time, so the game sees no jump when the platform is exchanged.
    keeping.now = platform.now;
    PlatformInstall(&keeping);
    StartEasyGame();
    SwitchScreen(ScreenInGameMenu, 0, true);
    ReleaseOnMenu(144);
    Frames(2);
    EXPECT_FALSE(Game.ended) << "written, not yet kept: the menu waits";
    EXPECT_EQ(Screens.currentScreen, ScreenInGameMenu);
    keeping.kept = PlatformKeepFailed;
    Frames(1);
    EXPECT_FALSE(Game.ended) << "refused: the game goes on, the caption says Not Saved!";
    EXPECT_NE(Buttons.button[2].flags & ButtonLabel, 0) << "and Save is dimmed";
    // Opened again, the menu saves once more; kept at once, the game ends as saved.
    keeping.kept = PlatformKept;
    SwitchScreen(ScreenInGameMenu, 0, true);
    Frames(1);
    SwitchScreen(ScreenInGameMenu, 0, true);
    ReleaseOnMenu(144);
    EXPECT_TRUE(Game.endedBySave);
    // The platform above is a local object, so the fixture's has to be back in place before it
    // goes. The checks in this test are EXPECTs for that reason too: a failed ASSERT would return
    // before this line.
    PlatformInstall(&platform);
}

TEST_F(InGameScreensTest, MenuQuitEndsWithoutSaving) {
    StartEasyGame();
    SwitchScreen(ScreenInGameMenu, 0, true);
    ReleaseOnMenu(206 + 10);  // over "Quit"
    EXPECT_TRUE(Game.ended);
    EXPECT_FALSE(Game.endedBySave);
    EXPECT_STREQ(Game.endMessage, "Quit Game");
    EXPECT_EQ(Count(GameSoundBad), 1);
}

TEST_F(InGameScreensTest, RestartBeginsANewGameOfTheSameMode) {
    for (bool example : {false, true}) {
        Game.playerControlled = !example;
        Game.difficulty = example ? DifficultyExample : DifficultyMedium;
        SwitchScreen(ScreenInGame, 0, false);
        // The box, the score, the placement count and the move below are traces of a game in
        // progress, there to show which of them a restart clears.
        BoardAt(0, 0).content = 3;
        Game.score = 77;
        Game.examplePlacements = 40;
        PendingMove = GameMove{MovePlace, 0, 0};
        SwitchScreen(ScreenInGameMenu, 0, true);
        ReleaseOnMenu(182 + 10);  // over "Restart"
        EXPECT_EQ(Screens.currentScreen, ScreenGameIntro);
        EXPECT_EQ(Game.score, 0);
        EXPECT_EQ(BoardAt(0, 0).content, CellEmpty);
        EXPECT_EQ(BoardAt(4, 4).content, example ? CellEmpty : CellBlocker) << "Medium's blocker";
        EXPECT_EQ(PendingMove.kind, MoveNone);
        EXPECT_EQ(Game.playerControlled, !example);
        // The placement count belongs to the example: restarting an example sets it to 0, while
        // restarting a player's game leaves the 40 alone.
        EXPECT_EQ(Game.examplePlacements, example ? 0 : 40);
    }
}

TEST_F(InGameScreensTest, AGameEnteredDirectlyDropsAMoveLeftPendingByTheLastOne) {
    for (uint8_t argument : {0, 1}) {
        // The last game ended before carrying it out; dispenser 2 is where the new game's first shape is dealt.
        PendingMove = GameMove{MoveDispenser, 2, 0};
        SwitchScreen(ScreenInGame, argument, false);
        EXPECT_EQ(PendingMove.kind, MoveNone) << "argument " << int(argument);
        // One frame would carry out a pending move, so without the clearing this is where the
        // shape in dispenser 2 would end up in the hand.
        Frame();
        EXPECT_FALSE(Game.held.present) << "the new first shape stays in its dispenser, argument " << int(argument);
    }
}

TEST_F(InGameScreensTest, EndGameAddsPendingPointsAndNeverGoesBelowZero) {
    Game.score = 10;
    Game.pendingPoints = -30;
    // Ten characters more than the buffer's size. One place goes to the terminator, so the first
    // EndMessageCapacity - 1 characters are kept.
    const std::string longer(EndMessageCapacity + 10, 'x');
    EndGame(longer.c_str(), false);
    // 10 - 30 would give -20; the score stops at 0, and the pending points are used up all the
    // same.
    EXPECT_EQ(Game.score, 0);
    EXPECT_EQ(Game.pendingPoints, 0);
    EXPECT_EQ(std::string(Game.endMessage), longer.substr(0, EndMessageCapacity - 1));
    EXPECT_TRUE(Game.ended);
    EXPECT_FALSE(DispensersShown());
}

TEST_F(InGameScreensTest, EndedGameShowsItsMessageForTwoSecondsThenGameOver) {
    StartEasyGame();
    Game.pendingPoints = 12;
    EndGame("Game Over", false);
    EXPECT_EQ(Game.score, 12);
    Frames(80);  // 1840 ms
    EXPECT_EQ(GameOverEntered, 0);
    // Together with the 80 above that makes 88 frames or 2024 ms, just past the two seconds.
    Frames(8);
    EXPECT_EQ(GameOverEntered, 1);
    EXPECT_EQ(Screens.currentScreen, ScreenGameOver);
}

TEST_F(InGameScreensTest, EndedExampleReturnsWhereItStarted) {
    Game.difficulty = DifficultyExample;
    StartExample(1);
    SwitchScreen(ScreenInGame, 0, false);
    Pointer(InputRelease, 0, 100, 100, 60);  // a tap ends the example
    Frame();
    EXPECT_TRUE(Game.ended);
    EXPECT_STREQ(Game.endMessage, "Example Ended");
    // 100 frames are 2300 ms, enough for the closing message to run its two seconds.
    Frames(100);
    EXPECT_EQ(Screens.currentScreen, ScreenChooseLevel);
    EXPECT_TRUE(Game.playerControlled);
    EXPECT_EQ(ExampleEndedCalls, 1);
    EXPECT_EQ(GameOverEntered, 0) << "an example never reaches the game-over screen";
}

TEST_F(InGameScreensTest, IntroCountsDownInAboutTwoSecondsWithThreeSounds) {
    Game.difficulty = DifficultyEasy;
    SwitchScreen(ScreenGameIntro, 0, false);
    const uint32_t start = NowMs();
    int frames = 0;
    // The frame limit keeps the test from hanging if the intro never ends; the ASSERT after the
    // loop then reports it.
    while (Screens.currentScreen == ScreenGameIntro && frames < 500) {
        Frame();
        ++frames;
    }
    ASSERT_EQ(Screens.currentScreen, ScreenInGame);
    // The intro can end only on a frame, so the measured time may run over by part of a 23 ms
    // step; the margin of 60 allows for that.
    EXPECT_NEAR(static_cast<int>(NowMs() - start), 2000, 60);
    EXPECT_EQ(Count(GameSoundRemove), 3);
    EXPECT_EQ(Count(GameSoundAppear), 1);
    EXPECT_EQ(CountShapesPresent(), 1) << "the first shape of a normal game";
}

TEST_F(InGameScreensTest, TakeTurnPlaceAndUndoWithBackspace) {
    StartEasyGame();
    ASSERT_TRUE(Game.dispensers[2].present);
    Frames(2);
    Pointer(InputPress, 0, DispenserX(2), DispenserRowY);
    Frames(2);
    ASSERT_TRUE(Game.held.present) << "taken on the touch";
    Pointer(InputRelease, 0, DispenserX(2), DispenserRowY, 60);
    Frames(2);
    EXPECT_LT(Game.held.turnProgress, 100) << "a quick tap turned it";
    // Ten more frames, 230 ms, give the turn time to finish before the shape is placed.
    Frames(10);

    // Find a cell that takes the pivot box and touch it long enough.
    Pointer(InputPress, 0, CellX(4), CellY(4));
    Frame();
    Pointer(InputRelease, 0, CellX(4), CellY(4), 300);
    Frames(3);
    EXPECT_FALSE(Game.held.present);
    EXPECT_EQ(Game.shapesPlaced, 1);
    // Points wait in pendingPoints before they reach the score, and some may have moved during the
    // frames above, so the sum is checked.
    EXPECT_GT(Game.pendingPoints + Game.score, 0);

    Advance(1000);
    OnChar(8);  // Backspace
    Frame();
    EXPECT_EQ(Game.shapesPlaced, 0) << "undone";
    EXPECT_TRUE(Game.held.present) << "the shape is back in hand";
}

class HintTest : public InGameScreensTest {
protected:
    void SetUp() override {
        InGameScreensTest::SetUp();
        // These four have a text and a limit of three showings, enough for the tests to request
        // tips in an order other than by number.
        for (int n : {0, 3, 7, 9}) RegisterTip(n, "A hint", 3);
        OptionValues[OptionGameHints] = 1;  // Auto Hints
        Input.pointerY = 200;               // below the middle of the board: the upper panel
        HintsReset();
    }
    void TearDown() override {
        // The tip table is global, so the texts and limits are taken out again; otherwise later
        // tests would find these hints registered.
        for (int n = 0; n < InfoTipCount; ++n) RegisterTip(n, nullptr, InfoTipDefaultLimit);
        InGameScreensTest::TearDown();
    }
    // Frames of 23 ms until the tip on show is no longer `showing`; the ms that took.
    uint32_t Until(int showing) {
        uint32_t ms = 0;
        // The limit of 20000 ms ends the wait when the tip never changes. It is passed after 870
        // steps of 23 ms, so such a wait returns 20010.
        while (HintsAdvance(NowMs()) == showing && ms < 20000) {
            Advance(23);
            ms += 23;
        }
        return ms;
    }
};

TEST_F(HintTest, OneAtATimeLowestFirstEachCountedAsShownWhenItAppears) {
    RequestTip(7);
    RequestTip(3);
    // Until moves in steps of 23 ms and so can overshoot by up to one step, which is the margin
    // allowed here and below.
    EXPECT_NEAR(Until(-1), HintGapMs, 23) << "a quiet start";
    EXPECT_EQ(HintShowing(), 3);
    EXPECT_EQ(InfoTips[3].shown, 1);
    EXPECT_FALSE(InfoTips[3].pending);
    RequestTip(3);
    EXPECT_FALSE(InfoTips[3].pending) << "done for this game";
    EXPECT_TRUE(InfoTips[7].pending) << "waits its turn";

    EXPECT_NEAR(Until(3), HintShowMs, 23);
    EXPECT_NEAR(Until(-1), HintGapMs, 23);
    EXPECT_EQ(HintShowing(), 7);
    EXPECT_EQ(InfoTips[7].shown, 1);

    Advance(60000);  // a long pause: only a frame's worth of play counts
    EXPECT_EQ(HintsAdvance(NowMs()), 7);
    // The minute's pause counted as just 100 ms of showing time, so that much less than the full
    // HintShowMs is left.
    EXPECT_NEAR(Until(7), HintShowMs - 100, 23);
}

TEST_F(HintTest, HintsOffShowsNothingAndAHintAtItsLimitIsDropped) {
    RequestTip(7);
    Until(-1);
    ASSERT_EQ(HintShowing(), 7);
    OptionValues[OptionGameHints] = 3;
    EXPECT_EQ(HintsAdvance(NowMs()), -1) << "turned off while on show";
    RequestTip(3);
    // 20010 is what Until returns when it gives up, so this says that no tip appeared in all that
    // time.
    EXPECT_EQ(Until(-1), 20010u) << "nothing shows with hints off";
    EXPECT_EQ(InfoTips[3].shown, 0);

    OptionValues[OptionGameHints] = 1;
    InfoTips[3].shown = InfoTips[3].limit;  // shown its limit after it was asked for
    EXPECT_EQ(HintsAdvance(NowMs()), -1);
    // The limit is checked again when the tip's turn comes, not just when it is requested: the
    // request is dropped without a showing.
    EXPECT_FALSE(InfoTips[3].pending);
    EXPECT_EQ(InfoTips[3].shown, InfoTips[3].limit);
}

TEST_F(HintTest, OnlyThePlayersRunningGameShowsItsHintsInAPanel) {
    StartEasyGame();
    RequestTip(3);
    Frames(90);
    ASSERT_EQ(HintShowing(), 3);
    EXPECT_NE(Pixel(120, 60), TileColour(120)) << "the panel darkens the top of the board";
    EndGame("Game Over", false);
    EXPECT_EQ(HintShowing(), -1) << "the closing message takes over";

    Game.playerControlled = false;
    Game.difficulty = DifficultyExample;
    StartExample(0);
    SwitchScreen(ScreenInGame, 0, false);
    // Set in the table directly, without RequestTip, so the test is about showing a tip in the
    // example and not about whether one may be requested there.
    InfoTips[7].pending = true;
    // 120 frames are 2760 ms, longer than the 90 that were enough for a tip to appear in the
    // player's game above.
    Frames(120);
    EXPECT_TRUE(InfoTips[7].pending) << "never in the example game";
    EXPECT_EQ(InfoTips[7].shown, 0);
}

TEST_F(HintTest, AskedForOnAGreatClearAndAGoodScore) {
    // Row 0 and column 0 full but for (0, 0): one box there clears 17 cells.
    struct Case {
        bool column;
        bool great;
    };
    for (const Case& c : {Case{true, true}, Case{false, false}}) {
        StartEasyGame();
        InfoTips[TipGreat].pending = false;
        for (int i = 1; i < 9; ++i) {
            // The colours run 2, 3, 1 and so on, so no two neighbours in the line match, and the
            // clear comes from the full line alone.
            BoardAt(i, 0).content = static_cast<int8_t>(1 + i % 3);
            if (c.column) BoardAt(0, i).content = static_cast<int8_t>(1 + i % 3);
        }
        HoldSingleBox();
        PendingMove = GameMove{MovePlace, 0, 0};
        Frame();
        ASSERT_EQ(Game.shapesPlaced, 1);
        EXPECT_EQ(InfoTips[TipGreat].pending, c.great) << "two lines: " << c.column;
    }

    // The table's best score goes to the game as it starts.
    static int32_t best = 100;
    // The lambda can read best without capturing it because best is static.
    InGameScreensInstall(InGameFrontEnd{[] { return best; }, ExampleEnded, nullptr});
    StartEasyGame();
    ASSERT_EQ(Game.bestScore, 100);
    struct ScoreCase {
        int32_t atStart, later;
        bool asked;
    };
    // With a best score of 100 the mark is half of it, and it has to be passed: 50 is not enough,
    // 51 is. At 101 the best is already beaten, and a game that starts at 60 was over the mark
    // from the start.
    const ScoreCase cases[] = {{0, 50, false}, {0, 51, true}, {0, 101, false}, {60, 70, false}};
    for (const ScoreCase& c : cases) {
        InfoTips[TipGoodScore].pending = false;
        Game.score = c.atStart;  // a continued game may start above the mark
        // Has to follow the starting score and come before the later one, because the reset notes
        // where the score stood when the game began.
        HintsReset();
        Game.score = c.later;
        GameStep();
        EXPECT_EQ(InfoTips[TipGoodScore].pending, c.asked) << c.atStart << " then " << c.later;
    }
}

TEST_F(InGameScreensTest, TheUndoKeyWorksWhilePausedAndInTheMenu) {
    struct Case {
        int openKey;
        int screen;
    };
    for (const Case& c : {Case{52, ScreenPaused}, Case{82, ScreenInGameMenu}}) {  // P, F1
        Advance(40000);                                                           // well clear of the last undo
        StartEasyGame();
        HoldSingleBox();
        PendingMove = GameMove{MovePlace, 4, 4};
        Frame();
        ASSERT_EQ(Game.shapesPlaced, 1);
        KeyRelease(c.openKey);
        Frame();
        ASSERT_EQ(Screens.currentScreen, c.screen);
        Advance(1000);
        KeyRelease(57);  // U
        // The frame runs the paused screen or the menu, so it is their handling of the key that is
        // tested, not that of play.
        Frame();
        EXPECT_EQ(Game.shapesPlaced, 0) << "screen " << c.screen;
        EXPECT_EQ(BoardAt(4, 4).content, CellEmpty) << "screen " << c.screen;
        EXPECT_EQ(Screens.currentScreen, c.screen) << "the game stays paused";
    }
}

TEST_F(InGameScreensTest, StateDumpNamesTheFieldsAndListsTheBoardRowByRow) {
    Game.score = 42;
    BoardAt(2, 0).content = 5;
    BoardAt(0, 8).content = CellBlocker;
    Game.dispensers[1].present = 1;
    // The box at column 0, row 1 comes out as the second character of the cells, so shapes are
    // listed column by column, while the board is listed in rows.
    Game.dispensers[1].cells[ShapeIndex(0, 1)] = 8;
    std::strcpy(Game.endMessage, "Say \"hi\"");
    char text[8192];
    size_t length = GameStateFormat(text, sizeof text);
    // An ASSERT, since front and back further down must not be called on an empty string.
    ASSERT_GT(length, 0u);
    std::string json(text, length);
    EXPECT_NE(json.find("\"score\": 42,"), std::string::npos);
    EXPECT_NE(json.find("\"board\": [\"005000000\", "), std::string::npos);
    EXPECT_NE(json.find(", \"700000000\"], \"dispensers\""), std::string::npos);
    EXPECT_NE(json.find("\"cells\": \"0800000000000000\""), std::string::npos);
    EXPECT_NE(json.find("\"endMessage\": \"Say \\\"hi\\\"\""), std::string::npos);
    EXPECT_EQ(json.front(), '{');
    EXPECT_EQ(json.back(), '}');

    char small[64];
    // The text is not cut short to fit: the result is 0 and the buffer holds an empty string, so a
    // caller never gets half an object.
    EXPECT_EQ(GameStateFormat(small, sizeof small), 0u) << "a buffer too small gives nothing";
    EXPECT_EQ(small[0], '\0');
}

}  // namespace

namespace {

// The shape is faint where it fits, since a preview shows its place on the board. It is at full
// strength where it is refused, and also off the board, where there is no cell to refuse it and so
// no red frame.
TEST_F(InGameScreensTest, TheCarriedShapeLandsWhereItShowsForEveryDevice) {
    StartEasyGame();
    HoldSingleBox();
    BoardAt(6, 2).content = CellBlocker;
    struct Case {
        InputDevice device;
        int x, y;           // the pointer
        int landY;          // where its pivot lands
        int strength;       // how strongly the shape is drawn
        bool refuseFrame;   // framed red: it does not fit there
    } cases[] = {
        {InputDeviceMouse, CellX(4), CellY(4), CellY(4), CarryFaintStrength, false},  // faint over its preview
        {InputDeviceMouse, CellX(6), CellY(2), CellY(2), 100, true},                  // a blocker is there
        {InputDeviceMouse, 120, 20, 20, 100, false},                                  // off the board
        {InputDeviceTouch, CellX(4), CellY(4), CellY(4) - CarryTouchLift, CarryFaintStrength, false},  // lifted
        {InputDeviceTouch, CellX(6), CellY(2) + CarryTouchLift, CellY(2), 100, true},
        {InputDeviceTouch, 120, 310, 310, 100, false},  // over the dispensers: no lift
    };
    for (const Case& c : cases) {
        Input.lastDevice = c.device;
        Input.pointerX = static_cast<int16_t>(c.x);
        Input.pointerY = static_cast<int16_t>(c.y);
        const CarryPoint p = CarryPointNow();
        EXPECT_EQ(p.landX, c.x) << c.device << " at " << c.x << ", " << c.y;
        EXPECT_EQ(p.landY, c.landY) << c.device << " at " << c.x << ", " << c.y;
        EXPECT_EQ(p.strength, c.strength) << c.device << " at " << c.x << ", " << c.y;
        EXPECT_EQ(p.refuseFrame, c.refuseFrame) << c.device << " at " << c.x << ", " << c.y;
    }
    // The lift eases off across the dispenser strip, never jumping back over the board.
    for (int y = 200; y < 320; ++y) EXPECT_GE(CarryTouchLiftAt(y), CarryTouchLiftAt(y + 1)) << y;
}

TEST_F(InGameScreensTest, ABlockerDroppedUnderTheCarriedShapeShowsOverItForAMoment) {
    StartEasyGame();
    // With the dispensers full, the expired limit has no place for a new shape and drops a blocker
    // instead.
    for (int k = 0; k < DispenserCount; ++k) PutInDispenser(k);
    HoldSingleBox();
    // Every cell but (4, 4) is taken, so the blocker can only drop there, under the shape.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) BoardAt(x, y).content = x == 4 && y == 4 ? CellEmpty : 1;
    Input.lastDevice = InputDeviceMouse;
    Input.pointerX = static_cast<int16_t>(CellX(4));
    Input.pointerY = static_cast<int16_t>(CellY(4));
    // The time is unsigned, so this may wrap below zero early in the clock's run; the game's
    // subtraction wraps back and still finds 60000 ms gone.
    Game.timerStart = NowMs() - 60000;  // the limit has run out
    Frame();
    ASSERT_EQ(BoardAt(4, 4).content, CellBlocker);
    EXPECT_EQ(Pixel(CellX(4), CellY(4)), BoxColour(SceneImageBox + CellBlocker)) << "the blocker shows on top";
    Frames(70);  // 1.6 s later the carried shape is on top again
    EXPECT_NE(Pixel(CellX(4), CellY(4)), BoxColour(SceneImageBox + CellBlocker));
}

}  // namespace
