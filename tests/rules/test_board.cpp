// Board, shapes and the start of a game.
#include "rules/board.h"

#include <set>
#include <string>
#include <utility>

#include "rules/fits.h"
#include "rules/game_start.h"
#include "game_fixture.h"

namespace {

// Checks the shape tables, the turning of shapes, the start of a game and the count of shapes on
// offer. Shape tests build a record with MakeShape, turn it in place, and compare it as a picture
// or as the board cells it covers about its pivot. The picture shows the form alone, so the pivot
// needs its own checks. Game tests work on the shared Game and board: they set the mode and leave
// old state behind, call StartGame, then read the result back.
class BoardTest : public GameTest {};

TEST_F(BoardTest, EveryPatternHasItsBoxesAndTouchesTheTopAndLeftEdges) {
    // Fit counting only tries offsets 0..8, which needs every pattern in the top-left corner.
    for (int p = 0; p < ShapePatternCount; ++p) {
        // The sum equals the number of boxes only because each cell is first asserted to be 0 or
        // 1. A failed assertion therefore ends the test instead of comparing a meaningless sum.
        int boxes = 0;
        bool top = false, left = false;
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                const int8_t c = ShapePatterns[p][ShapeIndex(x, y)];
                ASSERT_TRUE(c == 0 || c == 1) << p;
                boxes += c;
                // The two edges may be touched by different boxes, and the corner cell itself may
                // be empty. Pattern 4 (.#.. ###.) touches the top at (1, 0) and the left at (0,
                // 1).
                if (c && y == 0) top = true;
                if (c && x == 0) left = true;
            }
        }
        EXPECT_EQ(ShapePatternBoxes[p], boxes) << p;
        EXPECT_TRUE(top && left) << p;
    }
}

// A pattern with x and y swapped would still have the right box count and touch both edges, so the
// test above cannot notice it. A picture does: pattern 5, ###. ..#., would come out as #... #...
// ##.. instead.
TEST_F(BoardTest, EveryPatternIsTheShapeItIsMeantToBe) {
    // Drawn row by row from the top, independently of the cell order of the table.
    const char* const pictures[ShapePatternCount] = {
        "#... .... .... ....", "#... #... .... ....", "##.. #... .... ....",  // 0..2
        ".#.. ###. .#.. ....", ".#.. ###. .... ....", "###. ..#. .... ....",  // 3..5
        "..#. ###. .... ....", "###. .... .... ....", "##.. ##.. .... ....",  // 6..8
        "..#. ###. ..#. ....", ".#.. #### .#.. ....", "#### .... .... ....",  // 9..11
        "###. ##.. .... ....", "##.. ###. .... ....", "###. ##.. #... ....",  // 12..14
        "###. #... #... ....", "##.. #... ##.. ....", ".#.. ##.. #... ....",  // 15..17
        "#... ##.. .#.. ....", "#.#. ###. .#.. ....", "##.. ##.. #... ##..",  // 18..20
        "##.. ##.. .#.. ##..", "#### #.#. .... ....", "##.. #... ##.. #...",  // 21..23
        ".#.. ###. #... ....", "#... ###. .#.. ....", ".##. ##.. #... ....",  // 24..26
        "###. ..## .... ....", "..## ###. .... ....", ".#.. #### .... ....",  // 27..29
        "#### .#.. .... ....", "..#. ###. #... ....", "#... ###. ..#. ....",  // 30..32
        "...# #### #... ....", "#... #### ...# ....", "###. #.#. ###. ....",  // 33..35
        "###. #.#. #.#. ###.", "#### #... .... ....", "###. ###. .... ....",  // 36..38
        "###. .#.. ###. ....", "#### ...# .... ....", "#.#. ###. .#.. ....",  // 39..41
        "#.#. #### .#.# ....", "...# #### ...# ....", "#### #..# .... ....",  // 42..44
        "#.#. ###. ###. .#..", ".##. #### #..# ....", "#### #.#. ..#. ....",  // 45..47
        "##.. #... ###. #...", "#### #.#. ##.. #...", "#### #..# #.## #...",  // 48..50
        "##.. ##.. ..## ..##", "#### ###. ##.. #...", "#..# #### #..# ....",  // 51..53
        "###. #.#. #... ....", "###. #.#. ..#. ....", "###. #.## .... ....",  // 54..56
        "#.## ###. .... ....", "#### #..# #..# ####", "#### #..# #### ....",  // 57..59
        "...# #### #..# ....", "#.#. #### #### .#.#", "#..# #### #### .##.",  // 60..62
        "#... #### #..# ....", "###. #.## ###. ....", "###. #.## ###. .#..",  // 63..65
        "##.. ###. .### ..##", "###. #..# #..# .###", ".##. #..# #..# .##.",  // 66..68
        ".##. #### #### .##.", "#### #### #### ####",                         // 69..70
    };
    for (int p = 0; p < ShapePatternCount; ++p) EXPECT_EQ(pictures[p], ShapePicture(MakeShape(p))) << p;
}

TEST_F(BoardTest, RotatingAVerticalPairKeepsThePivotOnItsBox) {
    Shape s = MakeShape(1);
    EXPECT_EQ(0, s.pivotX);
    EXPECT_EQ(1, s.pivotY);  // the lower box
    // The box above the pivot swings to its right. The pair is then one row high, so the pivot's
    // row drops from 1 to 0 although the pivot is still the same box.
    ShapeRotateClockwise(&s);
    EXPECT_EQ("##.. .... .... ....", ShapePicture(s));
    EXPECT_EQ(0, s.pivotX);  // the left box
    EXPECT_EQ(0, s.pivotY);
    ShapeRotateClockwise(&s);
    EXPECT_EQ("#... #... .... ....", ShapePicture(s));
    EXPECT_EQ(0, s.pivotX);  // now the upper box
    EXPECT_EQ(0, s.pivotY);
}

// The board cells a shape covers with its pivot box on (4, 4).
std::set<std::pair<int, int>> CellsAboutPivot(const Shape& s) {
    // Subtracting the pivot removes the shape's position within its own grid, so only real
    // movement shows. The vertical pair with pivot (0, 1) covers (4, 3) and (4, 4); turned, with
    // pivot (0, 0), it covers (4, 4) and (5, 4). A set compares equal whatever order the cells
    // were found in.
    std::set<std::pair<int, int>> cells;
    for (int x = 0; x < ShapeGrid; ++x)
        for (int y = 0; y < ShapeGrid; ++y)
            if (s.cells[ShapeIndex(x, y)] != 0) cells.insert({4 + x - s.pivotX, 4 + y - s.pivotY});
    return cells;
}

TEST_F(BoardTest, APlusTurnedFourTimesStaysOnTheSameCells) {
    // Pattern 0 serves only to get a record marked present. Its cells are replaced by hand, so
    // extents and pivot must be worked out again before the first turn.
    Shape plus = MakeShape(0);
    for (int i = 0; i < ShapeCellCount; ++i) plus.cells[i] = 0;
    for (auto [x, y] : {std::pair{1, 0}, {0, 1}, {1, 1}, {2, 1}, {1, 2}}) plus.cells[ShapeIndex(x, y)] = 1;
    ShapeUpdateExtents(&plus);
    ShapeFindPivot(&plus);
    EXPECT_EQ(1, plus.pivotX);  // the centre box
    EXPECT_EQ(1, plus.pivotY);
    const auto cells = CellsAboutPivot(plus);
    for (int turn = 1; turn <= 4; ++turn) {
        ShapeRotateClockwise(&plus);
        EXPECT_EQ(cells, CellsAboutPivot(plus)) << "after turn " << turn;
    }
}

TEST_F(BoardTest, AShapeThatLooksTheSameAfterATurnHasNotMoved) {
    // Every pattern of odd width and height has a cell in its very middle: whenever
    // some turns give back the same picture (a 3 by 3 square, a ring, a line of three
    // after a half turn, ...), the shape covers the same cells. (An even extent has
    // no middle cell: a 2 by 2 square turns about one of its boxes.)
    int symmetric = 0;
    for (int p = 0; p < ShapePatternCount; ++p) {
        Shape s = MakeShape(p);
        if (s.width % 2 == 0 || s.height % 2 == 0) continue;
        const std::string picture = ShapePicture(s);
        const auto cells = CellsAboutPivot(s);
        // The turns add up on the same shape, so turn 2 is the half turn. A line of three is
        // skipped after turn 1, when it stands upright, and compared after turn 2.
        for (int turn = 1; turn <= 3; ++turn) {
            ShapeRotateClockwise(&s);
            if (ShapePicture(s) != picture) continue;
            ++symmetric;
            EXPECT_EQ(cells, CellsAboutPivot(s)) << "pattern " << p << " turn " << turn;
        }
    }
    // Guards against a loop that skips every shape and so passes without comparing anything.
    EXPECT_GT(symmetric, 5);
}

TEST_F(BoardTest, RotationTurnsClockwiseOnTheScreen) {
    Shape s = MakeShape(2);  // ##.. #...
    // In this shape, two rows high, a box at (x, y) lands on (1 - y, x): (0, 0) goes to (1, 0),
    // (1, 0) to (1, 1) and (0, 1) to (0, 0). Turning the other way would give #... ##.. instead.
    // The pivot expected at (0, 0) is thus the box that was at (0, 1).
    ShapeRotateClockwise(&s);
    EXPECT_EQ("##.. .#.. .... ....", ShapePicture(s));
    EXPECT_EQ(0, s.pivotX);
    EXPECT_EQ(0, s.pivotY);
    // A bomb turns with its box.
    s = MakeShape(7);  // ###.
    s.cells[ShapeIndex(2, 0)] = CellBomb;
    ShapeRotateClockwise(&s);
    EXPECT_EQ("#... #... B... ....", ShapePicture(s));
}

TEST_F(BoardTest, FourTurnsGiveTheSameShapeWithThePivotOnTheSameBox) {
    for (int p = 0; p < ShapePatternCount; ++p) {
        Shape s = MakeShape(p);
        const Shape before = s;
        for (int i = 0; i < 4; ++i) ShapeRotateClockwise(&s);
        EXPECT_EQ(ShapePicture(before), ShapePicture(s)) << p;
        // The same picture does not prove the same pivot: a square looks unchanged whichever of
        // its boxes is the pivot.
        EXPECT_EQ(before.pivotX, s.pivotX) << p;
        EXPECT_EQ(before.pivotY, s.pivotY) << p;
        EXPECT_EQ(before.width, s.width) << p;  // a turn leaves the extents alone
    }
    // Unlike a shape from MakeShape, this record is not marked present. The filled cell gives the
    // check something that a turn could disturb.
    Shape empty;
    empty.cells[0] = 1;
    ShapeRotateClockwise(&empty);  // nothing for an empty record
    EXPECT_EQ(1, empty.cells[0]);
}

// In the rows that are not relaxing, progress is 8 + 4 * difficulty and the time limit 5000 - 450
// * difficulty, so difficulty 2 gives 16 and 4100. Relaxing starts at progress 8 and level 1
// without blockers, yet keeps the time limit of its difficulty, 3650 for 3.
TEST_F(BoardTest, NewGamesStartWithTheBlockersProgressAndLimitOfTheirMode) {
    struct Case {
        const char* mode;
        int32_t difficulty;
        bool relaxing;
        std::vector<std::pair<int, int>> blockers;
        int32_t progress, level, baseTimeLimit;
    } cases[] = {
        {"Easy", 1, false, {}, 12, 1, 4550},
        {"Medium", 2, false, {{4, 4}}, 16, 2, 4100},
        {"Hard", 3, false, {{0, 0}, {0, 8}, {8, 0}, {8, 8}}, 20, 3, 3650},
        {"Relaxing", 3, true, {}, 8, 1, 3650},
        {"Example", 4, false, {}, 24, 4, 3200},
    };
    for (const Case& c : cases) {
        Game = GameSession{};
        // Boxes, bombs, shapes and a score are left over on purpose, so that the start has to
        // clear them. The mode is set after the reset of Game, which would wipe it, and before
        // StartGame, which depends on it.
        DrawBoard({"123456123", ".........", ".........", ".........", ".........", ".........", ".........",
                   ".........", "BBBBBBBBB"});
        Game.dispensers[3] = MakeShape(5);
        Game.held = MakeShape(6);
        Game.score = 77;
        Game.difficulty = c.difficulty;
        Game.relaxing = c.relaxing;
        StartGame(false);
        // The vectors are compared in order, so the expected blockers must be listed as this loop
        // meets them, column by column: (0, 8) before (8, 0).
        std::vector<std::pair<int, int>> blockers;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                if (BoardAt(x, y).content == CellBlocker)
                    blockers.push_back({x, y});
                else
                    EXPECT_EQ(CellEmpty, BoardAt(x, y).content) << c.mode;
            }
        EXPECT_EQ(c.blockers, blockers) << c.mode;
        EXPECT_EQ(c.progress, Game.progress) << c.mode;
        EXPECT_EQ(c.level, Game.level) << c.mode;
        EXPECT_EQ(c.baseTimeLimit, Game.baseTimeLimit) << c.mode;
        EXPECT_EQ(0, Game.score) << c.mode;
        EXPECT_EQ(0, CountShapesPresent()) << c.mode;
        EXPECT_EQ(c.difficulty, Game.difficulty) << c.mode;
        EXPECT_EQ(c.relaxing, Game.relaxing) << c.mode;
    }
}

TEST_F(BoardTest, ContinuingWithoutASavedGameStartsANewGameOfTheModeSet) {
    Game.difficulty = DifficultyMedium;
    Game.score = 500;
    Game.ended = true;
    // The fixture makes a fresh program folder for each test, so there is no saved game to load.
    // Score and ended hold stale values to show that they are reset.
    StartGame(true);
    EXPECT_EQ(CellBlocker, BoardAt(4, 4).content);
    EXPECT_EQ(0, Game.score);
    EXPECT_EQ(16, Game.progress);
    EXPECT_FALSE(Game.ended);
    EXPECT_EQ(-1, Game.preferredDispenser);
    // Exact equality works because the headless clock moves only when the program sleeps.
    EXPECT_EQ(NowMs(), Game.timerStart);
}

TEST_F(BoardTest, CountShapesPresentIncludesTheHeldShape) {
    EXPECT_EQ(0, CountShapesPresent());
    // Fills every dispenser while nothing is held, which gives 5; the held shape then makes 6.
    for (Shape& d : Game.dispensers) d = MakeShape(0);
    EXPECT_EQ(5, CountShapesPresent());
    Game.held = MakeShape(1);
    EXPECT_EQ(6, CountShapesPresent());
}

}  // namespace
