// Progress and level, the time limit, dropped blockers.
#include "rules/levels.h"

#include "rules/dealer.h"
#include "rules/fits.h"
#include "rules/move_rules.h"
#include "rules/time_limit.h"
#include "game_fixture.h"

namespace {

// Drives progress, the time limit and blocker drops through the shared Game state, on the
// fixture's clock, which moves when a test calls Advance. Progress sets the level, and the count
// of shapes waiting sets the limit. RunTimeLimit brings these together: it deals a shape, drops a
// blocker, waits or reports that the game is over. Callers pass it a fresh CountShapesPresent,
// because an earlier call may have dealt a shape.
class LevelsTest : public GameTest {};

TEST_F(LevelsTest, TheLevelFollowsProgressAndFadesOnlyWhenItRises) {
    struct Case {
        int32_t progress, level;
    } cases[] = {{8, 1}, {12, 1}, {15, 1}, {16, 2}, {24, 4}, {67, 14}, {68, 15}, {500, 15}, {0, 1}};
    // The rows agree with (progress - 8) / 4 rounded down and held between 1 and 15: 67 gives 59 /
    // 4 = 14, and 68 gives 15.
    for (const Case& c : cases) {
        Game.progress = c.progress;
        AddProgress(0);
        EXPECT_EQ(c.level, Game.level) << c.progress;
    }
    // Going from 15 to 16 raised the level, yet adding 0 progress noted no event.
    EXPECT_TRUE(EventKinds().empty());
    Game.progress = 15;
    AddProgress(0);
    AddProgress(1);
    EXPECT_EQ(2, Game.level);
    ASSERT_EQ(std::vector<int>{GameEventLevelUp}, EventKinds());
    EXPECT_EQ(2, GameEventsLast().events[0].size);
    AddProgress(1);
    // Progress is now 17, and (17 - 8) / 4 is still 2.
    EXPECT_EQ(1u, EventKinds().size());  // the level did not change
}

TEST_F(LevelsTest, ProgressRisesEverySixEventsOrAtOnceOnSixLineCounts) {
    StartMode(DifficultyEasy);
    for (int i = 0; i < 24; ++i) CountProgressEvents(1);  // 24 dealt shapes
    // 24 events are four groups of six, so progress climbs by 4 from a start of 12.
    EXPECT_EQ(16, Game.progress);
    EXPECT_EQ(2, Game.level);

    Game.progressEvents = 4;
    // 4 + 6 = 10 events pass the threshold of six once, and the remaining 4 are not carried over.
    CountProgressEvents(6);  // three single-colour lines
    EXPECT_EQ(17, Game.progress);
    EXPECT_EQ(0, Game.progressEvents);  // the excess is dropped
    CountProgressEvents(5);
    EXPECT_EQ(17, Game.progress);
    EXPECT_EQ(5, Game.progressEvents);
}

TEST_F(LevelsTest, TheTimeLimitGrowsWithTheShapesWaiting) {
    StartMode(DifficultyEasy);
    // The values follow 85 * c * c * (c / 2) with whole-number division: for 5 shapes, 85 * 25 * 2
    // = 4250. One shape adds nothing because 1 / 2 is 0.
    const int32_t added[] = {0, 0, 340, 765, 2720, 4250, 9180};
    for (int c = 0; c <= 6; ++c) {
        ComputeTimeLimit(c);
        EXPECT_EQ(4550 + added[c], Game.timeLimit) << c;
    }
    Advance(1000);
    ComputeTimeLimit(1);
    EXPECT_EQ(3550, Game.timeLeft);
    Advance(10000);
    ComputeTimeLimit(1);
    // 11 seconds have gone from a limit of 4550 ms, which would leave -6450.
    EXPECT_EQ(-1, Game.timeLeft);  // never below -1

    StartMode(DifficultyHard, true);
    ComputeTimeLimit(4);
    EXPECT_EQ(3650 / 4, Game.timeLimit);  // Relaxing counts a quarter, whatever waits
}

TEST_F(LevelsTest, EachTimeoutShortensTheNextLimitDownTo10Milliseconds) {
    StartMode(DifficultyEasy);
    // Each restart takes 10 ms off the base, so 453 of them bring 4550 down to 20.
    for (int i = 0; i < 453; ++i) RestartTimeLimit();
    EXPECT_EQ(20, Game.baseTimeLimit);
    RestartTimeLimit();
    EXPECT_EQ(10, Game.baseTimeLimit);
    RestartTimeLimit();
    EXPECT_EQ(10, Game.baseTimeLimit);
    EXPECT_EQ(NowMs(), Game.timerStart);
}

TEST_F(LevelsTest, ABlockerNeverLandsOnAnOccupiedCell) {
    for (int round = 0; round < 200; ++round) {
        // A board with a handful of empty cells, different every round.
        DrawBoard({"123412341", "234123412", "341234123", "412341234", "123412341", "234123412", "341234123",
                   "412341234", "123412341"});
        // Empties one to six random cells. The picks may coincide, but at least one cell is open,
        // so the drop has to succeed.
        for (int i = 0; i < 1 + round % 6; ++i) BoardAt(RandomRange(0, 8), RandomRange(0, 8)).content = CellEmpty;
        const std::vector<std::string> before = BoardPicture();
        ASSERT_TRUE(DropBlocker());
        int changed = 0;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) {
                if (before[y][x] == BoardPicture()[y][x]) continue;
                ++changed;
                EXPECT_EQ('.', before[y][x]);
                EXPECT_EQ('X', BoardPicture()[y][x]);
            }
        EXPECT_EQ(1, changed);
    }
    // With no empty cell the drop must fail and leave the board as it was.
    DrawBoard(std::vector<std::string>(9, "123412341"));
    EXPECT_FALSE(DropBlocker());
    EXPECT_EQ(std::vector<std::string>(9, "123412341"), BoardPicture());
}

TEST_F(LevelsTest, ABlockerMayLandWhereARemovalIsStillRunning) {
    DrawBoard({"123412341", "234123412", "341234123", "412341234", "123412341", "234123412", "341234123", "412341234",
               "12341234."});
    // The one free cell is empty in content while its old box still fades, and a blocker may take
    // it.
    BoardAt(8, 8).removalTimer = 40;
    BoardAt(8, 8).removedContent = 2;
    Game.held = MakeShape(0);
    ASSERT_TRUE(DropBlocker());
    EXPECT_EQ(CellBlocker, BoardAt(8, 8).content);
    EXPECT_EQ(0, Game.held.fits);  // the fits flags were worked out again
}

TEST_F(LevelsTest, ADueShapeIsDealtOrCostsABlocker) {
    StartMode(DifficultyEasy);
    // Nothing on offer: a shape is due at once.
    EXPECT_EQ(TimeLimitDealt, RunTimeLimit(CountShapesPresent()));
    EXPECT_EQ(GameEventShapeDealt, EventKinds().back());
    // The deal above restarted the wait, so a second call at the same moment has nothing due.
    EXPECT_EQ(TimeLimitNothing, RunTimeLimit(CountShapesPresent()));

    // The player asks for one: it comes at once and the limit gets 1.2 s more.
    const uint32_t start = Game.timerStart;
    Game.newShapeRequested = true;
    Game.preferredDispenser = 0;
    EXPECT_EQ(TimeLimitDealt, RunTimeLimit(CountShapesPresent()));
    EXPECT_EQ(1, Game.dispensers[0].present);
    // Moving the start later by 1200 ms is what lengthens the time left.
    EXPECT_EQ(start + 1200, Game.timerStart);

    // All dispensers full when the limit runs out: a blocker and 30 points.
    for (Shape& d : Game.dispensers) d = MakeShape(0);
    // 20 seconds outlast even the longest limit in the table above, 4550 + 9180 = 13730 ms, plus
    // the 1200 just added.
    Advance(20000);
    // Read before the call, because a timeout shortens the base.
    const int32_t base = Game.baseTimeLimit;
    EXPECT_EQ(TimeLimitBlocker, RunTimeLimit(CountShapesPresent()));
    EXPECT_EQ(GameEventBlockerDropped, EventKinds().back());
    EXPECT_EQ(-30, GameEventsLast().events[GameEventsLast().count - 1].points);
    EXPECT_EQ(-30, Game.pendingPoints);
    int blockers = 0;
    for (const BoardCell& c : Game.board.cells) blockers += c.content == CellBlocker;
    EXPECT_EQ(1, blockers);
    EXPECT_EQ(base - 10, Game.baseTimeLimit);  // the limit restarted, 10 ms shorter
    EXPECT_EQ(NowMs(), Game.timerStart);
}

TEST_F(LevelsTest, WithNothingFittingAndNoFreeDispenserTheGameIsOver) {
    StartMode(DifficultyEasy);
    // Boxes and one blocker fill every cell, so neither a shape nor another blocker has a place.
    DrawBoard({"123412341", "234123412", "341234123", "412341234", "123412341", "234123412", "341234123", "412341234",
               "12341234X"});
    for (Shape& d : Game.dispensers) d = MakeShape(0);
    Advance(20000);
    GameEventsClear();
    EXPECT_EQ(TimeLimitGameOver, RunTimeLimit(CountShapesPresent()));
    EXPECT_TRUE(EventKinds().empty());  // the caller ends the game and notes how
    // The 30 points are the price of a dropped blocker, and none was dropped.
    EXPECT_EQ(0, Game.pendingPoints);
}

TEST_F(LevelsTest, RelaxingDealsUntilFiveShapesAreOutThenWaits) {
    StartMode(DifficultyHard, true);
    int dealt = 0;
    // At a limit of 3650 / 4 = 912 ms, five deals need far less than these 9.2 seconds; the frames
    // left over show that dealing stops.
    for (int frame = 0; frame < 400; ++frame) {  // about 9 s of 23 ms frames
        Advance(23);
        if (RunTimeLimit(CountShapesPresent()) == TimeLimitDealt) ++dealt;
        if (frame == 0) SwapWithDispenser(2);  // hold the first shape
    }
    EXPECT_EQ(5, dealt);
    EXPECT_EQ(5, CountShapesPresent());
    EXPECT_EQ(0, Game.pendingPoints);
    // Running out of time in Relaxing must not cost a blocker, nor points as checked above.
    for (const BoardCell& c : Game.board.cells) EXPECT_EQ(CellEmpty, c.content);
    const std::vector<int> kinds = EventKinds();
    EXPECT_EQ(5, std::count(kinds.begin(), kinds.end(), int(GameEventShapeDealt)));
    Advance(1000);
    // The extra second is longer than the 912 ms limit, so the answer is waiting rather than
    // nothing due.
    EXPECT_EQ(TimeLimitWaiting, RunTimeLimit(CountShapesPresent()));
}

}  // namespace
