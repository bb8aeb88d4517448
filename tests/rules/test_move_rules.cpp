// Taking, turning and placing shapes; squares, bombs and full lines with their points and countdowns.
#include "rules/move_rules.h"

#include "rules/fits.h"

#include <algorithm>

#include "game_fixture.h"

namespace {

// Draws boards by hand, runs the clearing, blasting, placing and swapping rules on the shared Game
// state, and checks points, events and countdowns. A clear takes effect in two stages. Cells
// become empty and points are added at once, while removedContent and removalTimer keep the old
// content for the animation. StepBoardAnimations then runs the timers down, and on the way bombs
// caught in a removal go off and removed boxes are counted. Tests therefore look at the board
// right after the rule runs, and again after RunRemovals.
class MoveRulesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        Game.difficulty = DifficultyEasy;
        // Kept in step with the level below: progress 12 belongs to level 1.
        Game.progress = 12;
        Game.level = 1;
    }

    // Runs game steps until no removal is running; returns the steps taken.
    int RunRemovals() {
        // The timers seen here start at 100 or less and lose 5 a step, so one wave ends within 20
        // steps. The rest of the allowance is for bombs that start further waves, and the bound
        // stops a broken countdown from hanging the test.
        for (int steps = 0; steps < 100; ++steps) {
            bool running = false;
            // The timer is what tells a running removal, since the cell's content is already empty
            // by then.
            for (const BoardCell& c : Game.board.cells) running = running || c.removalTimer > 0;
            if (!running) return steps;
            StepBoardAnimations();
        }
        ADD_FAILURE() << "removals never ended";
        return -1;
    }

    // Counts over the whole event list as it stands, so tests that go through several cases clear
    // the list before each one.
    static int Count(int kind) {
        const std::vector<int> kinds = EventKinds();
        return int(std::count(kinds.begin(), kinds.end(), kind));
    }

    static int RemovedCells() {
        int n = 0;
        // Both conditions matter: a blast also starts timers on cells it does not remove, and the
        // cell of a bomb that went off has a timer but no removed content.
        for (const BoardCell& c : Game.board.cells) n += c.removalTimer > 0 && c.removedContent != 0;
        return n;
    }
};

const std::vector<std::string> EmptyRows = Rows({});

// A board, the points its clears are worth and the cells they remove.
struct ClearCase {
    const char* name;
    std::vector<std::string> board;
    int32_t points;
    // Compared with RemovedCells straight after ResolveClears, before any timer has moved.
    int removed;
};

TEST_F(MoveRulesTest, FullLinesAwardTheirCountPerCellAndCrossingsDouble) {
    const ClearCase cases[] = {
        {"one mixed row", Rows({{8, "123412341"}}), 9, 9},
        {"one single-colour row", Rows({{8, "222222222"}}), 18, 9},
        {"one single-colour column",
         {"..2......", "..2......", "..2......", "..2......", "..2......", "..2......", "..2......", "..2......",
          "..2......"},
         18,
         9},
        {"two parallel mixed rows", Rows({{7, "341234123"}, {8, "123412341"}}), 36, 18},
        {"a mixed column crossing a mixed row",
         {"1........", "2........", "1........", "2........", "1........", "2........", "1........", "2........",
          "123412341"},
         16 * 2 + 4,
         17},
        {"five single-colour rows: the count is capped at 9",
         Rows({{0, "111111111"}, {1, "222222222"}, {2, "333333333"}, {3, "444444444"}, {4, "555555555"}}), 45 * 9, 45},
        {"a count of 4: crossings are worth 8",
         {"1........", "2........", "1........", "2........", "1........", "2........", "123412341", "234123412",
          "341234123"},
         3 * 8 + 30 * 4,
         33},
        {"a count of 5: crossings are worth 9, not 10",
         {"1........", "2........", "1........", "2........", "1........", "212341234", "123412341", "234123412",
          "341234123"},
         4 * 9 + 37 * 5,
         41},
        {"a crossing at the cap is worth 9 too",
         {"111111111", "222222222", "333333333", "444444444", "........1", "........2", "........1", "........2",
          "........1"},
         41 * 9,
         41},
        {"a blocker breaks the line", Rows({{8, "1234X1234"}}), 0, 0},
        {"a bomb completes it", Rows({{8, "1234B1234"}}), 9, 9},
    };
    for (const ClearCase& c : cases) {
        DrawBoard(c.board);
        // Clears add to the pending points, so each case has to start from 0.
        Game.pendingPoints = 0;
        ResolveClears();
        EXPECT_EQ(c.points, Game.pendingPoints) << c.name;
        EXPECT_EQ(c.removed, RemovedCells()) << c.name;
    }
}

TEST_F(MoveRulesTest, LineRemovalsRunOutwardAndCountTheirBoxes) {
    DrawBoard(Rows({{8, "123412341"}}));
    ResolveClears();
    EXPECT_EQ(1, Count(GameEventLinesCleared));
    EXPECT_TRUE(Game.lineClearedOnce);
    // 100 - 8 d, d the cell's distance from (5, 5) as the integer approximation gives it: 6, 5, 4,
    // then 3 for the cells up to three columns either side of column 5 (0.96 x 3 + 0.4 x 2 rounds down).
    const int timers[9] = {52, 60, 68, 76, 76, 76, 76, 76, 68};
    for (int x = 0; x < 9; ++x) {
        const BoardCell& c = BoardAt(x, 8);
        // The cell is free at once, although its timer still runs.
        EXPECT_EQ(CellEmpty, c.content);
        EXPECT_EQ(timers[x], c.removalTimer) << x;
        EXPECT_EQ(RemovalByLine, c.removalKind);
    }
    // One mixed line counts as one progress event.
    EXPECT_EQ(1, Game.progressEvents);
    RunRemovals();
    // Checked after the countdown because a blast on the way can still cancel a box's count.
    EXPECT_EQ(9, Game.boxesCleared);
}

TEST_F(MoveRulesTest, ABombInARemovedLineExplodesWhenItsTimerFallsBelow30) {
    // The 3 is two rows above the bomb, just inside its blast, and the blocker is four columns
    // away, outside it.
    DrawBoard(Rows({{6, "....3...."}, {7, "X........"}, {8, "1234B1234"}}));
    ResolveClears();
    const int timer = BoardAt(4, 8).removalTimer;  // 76
    int steps = 0;
    // The step bound ends the loop if the bomb never goes off.
    while (Count(GameEventBombBlasted) == 0 && steps < 30) {
        StepBoardAnimations();
        ++steps;
    }
    // From 76, nine steps reach 31 and the tenth 26, the first value below 30: 46 / 5 + 1 = 10.
    EXPECT_EQ((timer - 30) / 5 + 1, steps);
    EXPECT_EQ(CellEmpty, BoardAt(4, 6).content);    // in the blast's square
    EXPECT_EQ(CellBlocker, BoardAt(0, 7).content);  // four columns away
    // The line earns 9, one for each cell including the bomb's, and the blast adds 10.
    EXPECT_EQ(9 + 10, Game.pendingPoints);
    RunRemovals();
    EXPECT_EQ(1, Count(GameEventBombBlasted));
    // Columns 0, 1, 7 and 8 of the row and the box above the bomb; the row's
    // cells inside the blast lose their count, and the bomb has none.
    EXPECT_EQ(4 + 1, Game.boxesCleared);
}

TEST_F(MoveRulesTest, ABombBeingRemovedGoesOffOnTheStepItsTimerFallsBelow30) {
    // The timer is compared after the step: 34 becomes 29 and explodes, while 35 becomes exactly
    // 30 and does not.
    const struct {
        int timer;  // before the step, which takes 5 off
        bool explodes;
    } cases[] = {{34, true}, {35, false}, {36, false}, {31, true}};
    for (const auto& c : cases) {
        DrawBoard(EmptyRows);
        GameEventsClear();
        BoardCell& bomb = BoardAt(4, 4);
        // The removal is set up by hand, without a line, so that the timer can start at an exact
        // value.
        bomb.removedContent = CellBomb;
        bomb.removalKind = RemovalByLine;
        bomb.removalTimer = static_cast<int8_t>(c.timer);
        StepBoardAnimations();
        EXPECT_EQ(c.explodes ? 1 : 0, Count(GameEventBombBlasted)) << "timer " << c.timer;
    }
}

TEST_F(MoveRulesTest, SolidSquaresOfOneColourGoFirst) {
    // Each cell of a square earns 20, so 4 by 4 gives 320 and 6 by 6 gives 720. The side must be
    // at least 4, and the boxes must share one colour. In the 7 by 7 case the row and column left
    // over are one cell wide, too thin for another square. In the last case the square takes four
    // cells of the full row first, so no line is left to clear.
    const ClearCase cases[] = {
        {"a 4 by 4 square", Rows({{1, "..3333..."}, {2, "..3333..."}, {3, "..3333..."}, {4, "..3333..."}}), 16 * 20,
         16},
        {"mixed colours are no square", Rows({{1, "..3333..."}, {2, "..3333..."}, {3, "..3433..."}, {4, "..3333..."}}),
         0, 0},
        {"blockers are no square", Rows({{0, "XXXX....."}, {1, "XXXX....."}, {2, "XXXX....."}, {3, "XXXX....."}}), 0,
         0},
        {"a 6 by 6 square is removed once",
         {"555555...", "555555...", "555555...", "555555...", "555555...", "555555...", ".........", ".........",
          "........."},
         36 * 20,
         36},
        {"a 3 by 3 square is too small", Rows({{1, "..333...."}, {2, "..333...."}, {3, "..333...."}}), 0, 0},
        {"a 4 by 4 square in the bottom-right corner",
         Rows({{5, ".....4444"}, {6, ".....4444"}, {7, ".....4444"}, {8, ".....4444"}}), 16 * 20, 16},
        {"a 7 by 7 square loses its top-left 6 by 6 square only",
         {"6666666..", "6666666..", "6666666..", "6666666..", "6666666..", "6666666..", "6666666..", ".........",
          "........."},
         36 * 20,
         36},
        {"a square breaks the full row it lies in",
         Rows({{5, "1111....."}, {6, "1111....."}, {7, "1111....."}, {8, "111123412"}}), 16 * 20, 16},
    };
    for (const ClearCase& c : cases) {
        DrawBoard(c.board);
        Game.pendingPoints = 0;
        GameEventsClear();
        ResolveClears();
        EXPECT_EQ(c.points, Game.pendingPoints) << c.name;
        EXPECT_EQ(c.removed, RemovedCells()) << c.name;
        // A 6 by 6 square contains nine 4 by 4 squares, yet it must be reported once.
        EXPECT_EQ(c.removed ? 1 : 0, Count(GameEventSquareCleared)) << c.name;
        EXPECT_EQ(0, Count(GameEventLinesCleared)) << c.name;
        for (const BoardCell& cell : Game.board.cells)
            if (cell.removedContent) {
                EXPECT_TRUE(cell.removalTimer >= 61 && cell.removalTimer <= 100) << c.name;
            }
    }
}

TEST_F(MoveRulesTest, ABombNextToABombExplodesTheFirstAtOnceAndTheOtherLater) {
    // The board is searched column by column, each from the top: the first bomb of a pair is the
    // left one of a row pair and the upper one of a column pair, found by its neighbour to the
    // right or below.
    const struct {
        const char* name;
        std::vector<std::string> board;
        int firstX, firstY, secondX, secondY;
    } cases[] = {
        {"side by side", Rows({{4, "...BB...."}}), 3, 4, 4, 4},
        {"one above the other", Rows({{3, "......B.."}, {4, "......B.."}}), 6, 3, 6, 4},
    };
    for (const auto& c : cases) {
        DrawBoard(c.board);
        Game.pendingPoints = 0;
        Game.boxesCleared = 0;
        GameEventsClear();
        ResolveClears();
        EXPECT_EQ(1, Count(GameEventBombBlasted)) << c.name;
        // One blast has gone off so far; the other bomb's 10 points come during the countdown.
        EXPECT_EQ(10, Game.pendingPoints) << c.name;
        const BoardCell& first = BoardAt(c.firstX, c.firstY);
        const BoardCell& second = BoardAt(c.secondX, c.secondY);
        // 58 is the timer a blast gives its own centre.
        EXPECT_EQ(58, first.removalTimer) << c.name;
        EXPECT_EQ(0, first.removedContent) << c.name;  // the bomb that went off does not go off again
        // The blast takes the second bomb off the board but leaves it recorded as a bomb, which is
        // what lets it explode later.
        EXPECT_EQ(CellBomb, second.removedContent) << c.name;
        EXPECT_EQ(RemovalByBlast, second.removalKind) << c.name;
        RunRemovals();
        // One cell from the blast the timer starts at 72, so the second bomb goes off on the ninth
        // step, at 27.
        EXPECT_EQ(2, Count(GameEventBombBlasted)) << c.name;
        EXPECT_EQ(20, Game.pendingPoints) << c.name;
        EXPECT_EQ(0, Game.boxesCleared) << c.name;  // neither bomb counts as a cleared box
    }
}

TEST_F(MoveRulesTest, ABlastRemovesTheFiveByFiveSquareAndAnimatesALittleFurther) {
    DrawBoard({"121212121", "212121212", "121212121", "212121212", "1212X2121", "212121212", "121212121", "212121212",
               "121212121"});
    // Called directly, so no line or square is searched for on this full board.
    BlastAt(4, 4);
    // Timer and removal by offset from the bomb (symmetric in both axes).
    struct Cell {
        int dx, dy, timer;
        bool removed;
    } expected[] = {
        {0, 0, 58, true}, {1, 0, 72, true},   {1, 1, 72, true},   {2, 0, 86, true}, {2, 1, 86, true},
        {2, 2, 93, true}, {3, 0, 100, false}, {3, 1, 100, false}, {3, 2, 0, false}, {4, 0, 0, false},
    };
    for (const Cell& e : expected) {
        // Mirrors each offset in both axes and swaps them, so ten rows stand for the whole
        // pattern. Offsets with a 0 or with equal parts visit some cells more than once, which
        // does no harm because the loop just reads.
        for (int sx : {-1, 1})
            for (int sy : {-1, 1})
                for (bool swap : {false, true}) {
                    const int x = 4 + sx * (swap ? e.dy : e.dx);
                    const int y = 4 + sy * (swap ? e.dx : e.dy);
                    const BoardCell& c = BoardAt(x, y);
                    EXPECT_EQ(e.timer, c.removalTimer) << x << "," << y;
                    EXPECT_EQ(e.removed, c.content == CellEmpty) << x << "," << y;
                    if (e.timer) {
                        EXPECT_EQ(RemovalByBlast, c.removalKind);
                    }
                }
    }
    EXPECT_EQ(10, Game.pendingPoints);
    RunRemovals();
    EXPECT_EQ(24, Game.boxesCleared);  // the 5 by 5 square but the centre
}

TEST_F(MoveRulesTest, BombsAndBlastsReachTheBoardsEdges) {
    // Two bombs side by side on an edge go off.
    for (const auto& board : {Rows({{4, "BB......."}}), Rows({{0, "....B...."}, {1, "....B...."}})}) {
        DrawBoard(board);
        GameEventsClear();
        ResolveClears();
        RunRemovals();
        EXPECT_EQ(2, Count(GameEventBombBlasted)) << board[0] << " / " << board[4];
    }
    // A blast in a corner removes the 3 by 3 corner of a full board and nothing outside it.
    const std::vector<std::string> full(BoardSize, "121212121");
    for (const auto& [cx, cy] : {std::pair{0, 0}, std::pair{8, 0}, std::pair{0, 8}, std::pair{8, 8}}) {
        // Redrawn for each corner, because the blast before has emptied nine cells.
        DrawBoard(full);
        BlastAt(cx, cy);
        for (int x = 0; x < BoardSize; ++x)
            for (int y = 0; y < BoardSize; ++y) {
                // At corner (0, 0) this holds for x and y from 0 to 2, the part of the 5 by 5
                // square that lies on the board.
                const bool inside = std::abs(x - cx) <= 2 && std::abs(y - cy) <= 2;
                EXPECT_EQ(inside, BoardAt(x, y).content == CellEmpty)
                    << "blast at " << cx << "," << cy << " cell " << x << "," << y;
            }
    }
}

TEST_F(MoveRulesTest, ABlastCancelsTheCountOfARemovalAlreadyRunning) {
    DrawBoard(EmptyRows);
    BoardCell& removing = BoardAt(5, 4);
    removing.removedContent = CellBomb;  // a bomb being removed by a line
    removing.removalTimer = 90;
    BlastAt(4, 4);
    // A bomb still on the board would stay recorded and explode later, but one already being
    // removed loses its record, so the blast at (4, 4) remains the one event.
    EXPECT_EQ(0, removing.removedContent);
    RunRemovals();
    EXPECT_EQ(1, Count(GameEventBombBlasted));
}

TEST_F(MoveRulesTest, PendingPointsMoveInQuartersAndTheScoreStaysAtOrAbove0) {
    Game.pendingPoints = 100;
    std::vector<int32_t> steps;
    int32_t before = Game.score;
    while (Game.pendingPoints != 0) {
        MovePendingPoints();
        steps.push_back(Game.score - before);
        before = Game.score;
    }
    // Each step moves a quarter, rounded down: 100 gives 25, the 75 left gives 18, then 57 gives
    // 14. Once fewer than 4 are left a quarter would be 0, so the last 3 move together and the
    // loop can end.
    EXPECT_EQ((std::vector<int32_t>{25, 18, 14, 10, 8, 6, 4, 3, 3, 2, 1, 1, 1, 1, 3}), steps);

    Game.score = 10;
    Game.pendingPoints = -30;
    MovePendingPoints();
    // -30 / 4 rounds towards zero to -7, which leaves a score of 3 and -23 pending.
    EXPECT_EQ(3, Game.score);
    MovePendingPoints();
    // -23 / 4 is -5, which would take the score to -2, so it is held at 0.
    EXPECT_EQ(0, Game.score);
    while (Game.pendingPoints != 0) MovePendingPoints();
    EXPECT_EQ(0, Game.score);
}

TEST_F(MoveRulesTest, ShapeFitsAtNeedsEveryBoxOnAnEmptyCell) {
    DrawBoard(Rows({{0, "X........"}, {4, "....B...."}, {8, "......1.."}}));
    // Empty in content but still fading, which must count as free for a placement.
    BoardCell& removing = BoardAt(2, 2);
    removing.removedContent = 3;
    removing.removalTimer = 50;
    const Shape square = MakeShape(8);  // 2 by 2
    Shape inner;                        // one box at (1, 1) of its grid
    inner.present = 1;
    // Only the box has to be on the board, not the shape's grid. At (-1, 1) the box lands on (0,
    // 2) and fits; at (-2, 0) it lands on (-1, 1), off the board.
    inner.cells[ShapeIndex(1, 1)] = 1;
    struct Case {
        const Shape* shape;
        int x0, y0;
        bool fits;
    } cases[] = {
        {&square, 1, 0, true},  {&square, 7, 0, true},   {&square, 8, 0, false},  // off the right edge
        {&square, 0, 8, false},                                                   // off the bottom
        {&square, 0, 0, false},                                                   // a blocker
        {&square, 3, 3, false},                                                   // a bomb
        {&square, 5, 7, false},                                                   // a box
        {&square, 2, 2, true},                                                    // a removal still running
        {&inner, -1, 1, true},  {&inner, -1, -1, false},                          // the blocker at (0, 0)
        {&inner, -2, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fits, ShapeFitsAt(*c.shape, c.x0, c.y0)) << c.x0 << "," << c.y0;
}

TEST_F(MoveRulesTest, PlacingAShapeSetsItsBoxesAndEarnsPointsPerBoxByMode) {
    struct Case {
        int32_t difficulty;
        bool relaxing;
        int32_t points;
    } cases[] = {{1, false, 4}, {2, false, 8}, {3, false, 12}, {3, true, 4}, {4, false, 16}};
    for (const Case& c : cases) {
        DrawBoard(EmptyRows);
        Game.difficulty = c.difficulty;
        Game.relaxing = c.relaxing;
        Game.pendingPoints = 0;
        Game.shapesPlaced = 0;
        Game.held = MakeShape(8, 4);
        // The bomb replaces one of the four boxes and still earns the points of a box.
        Game.held.cells[ShapeIndex(1, 1)] = CellBomb;
        GameEventsClear();
        ASSERT_TRUE(PlaceHeldShape(3, 5));
        EXPECT_EQ(c.points, Game.pendingPoints);
        EXPECT_EQ(1, Game.shapesPlaced);
        EXPECT_EQ(0, Game.held.present);
        EXPECT_TRUE(Game.placedOnce);
        EXPECT_EQ((std::vector<int>{GameEventPlaced}), EventKinds());
        // The shape was made with colour 4 and its cells hold 5: cells store the colour plus one,
        // since 0 means empty.
        EXPECT_EQ(5, BoardAt(3, 5).content);
        EXPECT_EQ(CellBomb, BoardAt(4, 6).content);
        EXPECT_EQ(NowMs(), Game.lastPlacementTime);  // the undo snapshot was taken
    }
}

TEST_F(MoveRulesTest, ARefusedPlacementChangesNothing) {
    DrawBoard(Rows({{8, "..1......"}}));
    Game.held = MakeShape(8);
    const Shape held = Game.held;
    // The lower left box would land on the 1 at (2, 8); the next try runs off the right edge.
    EXPECT_FALSE(PlaceHeldShape(2, 7));
    EXPECT_FALSE(PlaceHeldShape(8, 0));
    EXPECT_EQ(0, Game.pendingPoints);
    EXPECT_EQ(ShapePicture(held), ShapePicture(Game.held));
    EXPECT_TRUE(EventKinds().empty());
    // With nothing held, even a free spot on the board must be refused.
    Game.held.present = 0;
    EXPECT_FALSE(PlaceHeldShape(0, 0));
    EXPECT_EQ(0, BoardAt(0, 0).content);
}

TEST_F(MoveRulesTest, PlacingGivesBackUpToTwoSecondsOfTheTimeLimit) {
    struct Case {
        int32_t startOffset;  // timerStart - now
        bool relaxing;
        int32_t expected;  // timerStart - now afterwards
    } cases[] = {{-5000, false, -3000}, {-1500, false, 0}, {700, false, 700}, {-5000, true, -5000}};
    for (const Case& c : cases) {
        DrawBoard(EmptyRows);
        Game.relaxing = c.relaxing;
        // The clock is unsigned, so a negative offset is added by wrapping round, and the signed
        // cast in the check below turns the difference back.
        Game.timerStart = NowMs() + static_cast<uint32_t>(c.startOffset);
        // Placing uses up the held shape, so each case needs a new one.
        Game.held = MakeShape(0);
        ASSERT_TRUE(PlaceHeldShape(0, 0));
        EXPECT_EQ(c.expected, static_cast<int32_t>(Game.timerStart - NowMs())) << c.startOffset;
    }
}

TEST_F(MoveRulesTest, TakingAndPuttingBackWaits700Milliseconds) {
    Game.dispensers[1] = MakeShape(3, 2);
    Game.dispensers[1].fits = 1;
    SwapWithDispenser(1);
    EXPECT_EQ(1, Game.held.present);
    EXPECT_EQ(3, Game.held.pattern);
    EXPECT_EQ(1, Game.held.fits);  // flags travel with the shape
    EXPECT_EQ(0, Game.dispensers[1].present);
    EXPECT_TRUE(Game.pickedUpOnce);
    EXPECT_EQ((std::vector<int>{GameEventTaken}), EventKinds());

    // One millisecond short of the wait the swap does nothing, and it notes no event either.
    Advance(699);
    SwapWithDispenser(1);
    EXPECT_EQ(1, Game.held.present);
    EXPECT_EQ(1u, EventKinds().size());

    Advance(1);
    SwapWithDispenser(1);
    EXPECT_EQ(0, Game.held.present);
    EXPECT_EQ(3, Game.dispensers[1].pattern);
    EXPECT_EQ(GameEventPutBack, EventKinds().back());

    // Exchanging with a full dispenser.
    Game.dispensers[4] = MakeShape(11);
    // Taking into an empty hand needs no wait, even right after putting a shape back. The wait
    // then counts from this take, hence the 700 ms before the exchange.
    SwapWithDispenser(1);
    Advance(700);
    SwapWithDispenser(4);
    EXPECT_EQ(11, Game.held.pattern);
    EXPECT_EQ(3, Game.dispensers[4].pattern);
    EXPECT_EQ(GameEventExchanged, EventKinds().back());
    EXPECT_EQ(2, Game.held.pivotX);  // #### : the right one of the two middle boxes
    EXPECT_EQ(0, Game.held.pivotY);
}

TEST_F(MoveRulesTest, TheHeldShapeTurnsOnlyWhileTheGameIsNotPaused) {
    Game.held = MakeShape(1);
    Game.paused = true;
    RotateHeldClockwise();
    // While paused, the pair stays upright and no event is noted.
    EXPECT_EQ("#... #... .... ....", ShapePicture(Game.held));
    EXPECT_TRUE(EventKinds().empty());

    Game.paused = false;
    RotateHeldCounterClockwise();
    EXPECT_EQ("##.. .... .... ....", ShapePicture(Game.held));
    EXPECT_EQ(1, Game.held.pivotX);  // counter-clockwise: the lower box ends on the right
    EXPECT_EQ(0, Game.held.turnProgress);
    // Three quarter turns in one direction end where a single turn in the other does.
    EXPECT_EQ(3, Game.held.turnSteps);
    EXPECT_TRUE(Game.turnedOnce);
    EXPECT_EQ((std::vector<int>{GameEventTurned}), EventKinds());
}

TEST_F(MoveRulesTest, TheWipeDissolvesTheBoardAndItsBombsStillExplode) {
    DrawBoard(Rows({{0, "1........"}, {4, "....2...."}, {8, "X.......B"}}));
    WipeBoard();
    // The wipe runs outward, so the centre has a much shorter countdown than the corner.
    EXPECT_EQ(55, BoardAt(4, 4).removalTimer);  // half a cell from the centre
    EXPECT_EQ(100, BoardAt(0, 0).removalTimer);
    for (const BoardCell& c : Game.board.cells) {
        // Cells that were already empty are given the blast kind as well.
        EXPECT_EQ(CellEmpty, c.content);
        EXPECT_EQ(RemovalByBlast, c.removalKind);
    }
    RunRemovals();
    EXPECT_EQ(1, Count(GameEventBombBlasted));
    // The bomb sits in the corner at (8, 8), and its blast reaches columns and rows 6 to 8, so it
    // cancels the count of none of the other three.
    EXPECT_EQ(3, Game.boxesCleared);  // two boxes and the blocker; the bomb went off
}

TEST_F(MoveRulesTest, DispensersFadeInAndOutAndTurnsComeToRest) {
    Game.dispensers[0] = MakeShape(0);
    Game.dispensers[0].fade = 96;
    Game.dispensers[0].turnProgress = 40;
    Game.held = MakeShape(0);
    Game.held.fade = 5;
    Game.held.turnProgress = 40;
    Game.clockRunning = true;  // a game runs: the dispensers are on show
    ASSERT_TRUE(DispensersShown());
    StepBoardAnimations();
    // The fade rises by 8 a step and stops at 100, so 96 does not become 104; the held shape goes
    // from 5 to 13.
    EXPECT_EQ(100, Game.dispensers[0].fade);
    EXPECT_EQ(100, Game.dispensers[0].turnProgress);
    EXPECT_EQ(13, Game.held.fade);
    EXPECT_EQ(40, Game.held.turnProgress);  // the held shape's turn is the scene's to finish
    Game.paused = true;  // and hidden while it is paused
    ASSERT_FALSE(DispensersShown());
    StepBoardAnimations();
    StepBoardAnimations();
    // Two steps down take 13 to 5 and then to 0, not below, while the dispenser goes from 100 to
    // 84.
    EXPECT_EQ(0, Game.held.fade);
    EXPECT_EQ(84, Game.dispensers[0].fade);
}

}  // namespace
