// The landing preview promises exactly what a placement then does: the cells it fills and the lines and squares it removes.
#include <set>
#include <utility>

#include "rules/move_rules.h"
#include "scene/landing_preview.h"
#include "scene_fixture.h"

namespace {

using Cells = std::set<std::pair<int, int>>;

// The helpers write straight into the global Game and reduce a preview to a set of (x, y) cells,
// so one equality compares what was promised with what the board shows. Hold replaces the held
// shape whole, but Board writes cell contents and nothing else, so the tests that run through
// several cases clear Game before each.
class LandingPreviewTest : public SceneTest {
protected:
    // Holds pattern `pattern` of colour `colour`, turned clockwise `turns` times.
    static void Hold(int pattern, int colour, int turns) {
        Shape& s = Game.held;
        s = Shape{};
        s.present = 1;
        s.pattern = static_cast<int8_t>(pattern);
        s.colour = static_cast<int8_t>(colour);
        for (int i = 0; i < ShapeCellCount; ++i) s.cells[i] = ShapePatterns[pattern][i];
        for (int t = 0; t < turns; ++t) ShapeRotateClockwise(&s);
        // Extents and pivot are worked out after the last turn because the tests subtract the
        // pivot from a target cell to get the placement origin; a pivot taken before turning could
        // put the shape on other cells.
        ShapeUpdateExtents(&s);
        ShapeFindPivot(&s);
        s.fade = 100;
    }

    // Puts rows of text on the board: a digit per cell, row y = 0 first.
    static void Board(const char* const (&rows)[9]) {
        // The text is indexed row first while BoardAt takes x first: rows[8][4] becomes cell (4,
        // 8).
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) BoardAt(x, y).content = static_cast<int8_t>(rows[y][x] - '0');
    }

    static Cells Filled(const LandingPreview& p) {
        Cells out;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (p.fill[BoardIndex(x, y)]) out.insert({x, y});
        return out;
    }

    // Bit k of columns stands for the cells (k, 0) to (k, 8), and bit k of rows for (0, k) to (8,
    // k). The set keeps a shared cell once, so row 4 crossing column 4 gives 17 cells, not 18.
    static Cells Promised(const LandingPreview& p) {
        Cells out;
        for (int k = 0; k < 9; ++k)
            for (int m = 0; m < 9; ++m) {
                if (p.columns & (1u << k)) out.insert({k, m});
                if (p.rows & (1u << k)) out.insert({m, k});
            }
        // A square is stored as its lowest x and y plus a size: size 4 at (0, 0) gives the 16
        // cells from (0, 0) to (3, 3).
        for (int s = 0; s < p.squareCount; ++s)
            for (int x = 0; x < p.squares[s].size; ++x)
                for (int y = 0; y < p.squares[s].size; ++y) out.insert({p.squares[s].x + x, p.squares[s].y + y});
        return out;
    }
};

// A board with a blocker, a nearly full row 8 and column 0, and some boxes.
const char* const PreviewBoard[9] = {
    "100000000", "100000000", "100070000", "100000000", "100000000", "100000000", "100000000", "100000000", "012345610",
};

TEST_F(LandingPreviewTest, PreviewCellsAreTheCellsThePlacementFills) {
    struct Case {
        int pattern, turns, cellX, cellY;
    };
    // Patterns of one, two, three and four boxes and larger ones, every
    // turn, near the edges, over the blocker and off the board.
    const Case cases[] = {
        {0, 0, 4, 4},  {1, 0, 8, 8},  {1, 1, 8, 0},  {5, 2, 3, 3},  {5, 3, 8, 7},  {12, 0, 4, 2},
        {12, 1, 2, 6}, {12, 2, 6, 6}, {12, 3, 1, 1}, {20, 0, 5, 5}, {40, 1, 7, 3}, {70, 2, 4, 4},
        {12, 0, 0, 0}, {5, 0, 0, 4},  {40, 0, 8, 8}, {12, 2, 4, 2},
    };
    for (const Case& c : cases) {
        Game = GameSession{};
        Board(PreviewBoard);
        Hold(c.pattern, 2, c.turns);
        // The case names the cell the pivot should land on, while both calls take the shape's
        // origin.
        const int x0 = c.cellX - Game.held.pivotX, y0 = c.cellY - Game.held.pivotY;
        const LandingPreview p = LandingPreviewAt(Game.held, x0, y0);
        // The preview and this copy must both come before the placement, which changes the board
        // they describe.
        BoardCell before[BoardCells];
        for (int i = 0; i < BoardCells; ++i) before[i] = Game.board.cells[i];
        const bool placed = PlaceHeldShape(x0, y0);
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " turns " << c.turns << " at " << c.cellX << ","
                                        << c.cellY);
        EXPECT_EQ(p.fits, placed);
        Cells filled;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y) {
                const BoardCell& now = Game.board.cells[BoardIndex(x, y)];
                // A new box that completes something may already have moved from content to
                // removedContent, so either one counts as filled.
                const bool boxNow = now.content != 0 || now.removedContent != 0;
                if (before[BoardIndex(x, y)].content == 0 && boxNow) filled.insert({x, y});
            }
        EXPECT_EQ(Filled(p), filled);
        // With the equality above, this also requires a preview that does not fit to fill no
        // cells.
        if (!placed) {
            EXPECT_TRUE(filled.empty());
        }
    }
}

TEST_F(LandingPreviewTest, PromisedLinesAndSquaresAreTheCellsThePlacementRemoves) {
    struct Case {
        const char* what;
        const char* board[9];
        int pattern, colour, cellX, cellY;
    };
    // No case lists its expected cells; the placement itself is the standard and the text only
    // labels a failure. In the case where the square goes first, the box at (3, 8) closes both row
    // 8 and the square of 2s over columns 0 to 3, rows 5 to 8, so preview and placement must agree
    // on which is counted first.
    const Case cases[] = {
        {"row 8 by one box",
         {"000000000", "000000000", "000000000", "000000000", "000000000", "000000000", "000000000", "000000000",
          "111101111"},
         0,
         0,
         4,
         8},
        {"a row and a column crossing",
         {"000010000", "000010000", "000010000", "000010000", "222202222", "000010000", "000010000", "000010000",
          "000010000"},
         0,
         0,
         4,
         4},
        {"a blocker keeps the row",
         {"000000000", "000000000", "000000000", "000000000", "000000000", "000000000", "000000000", "000000000",
          "111171110"},
         0,
         0,
         8,
         8},
        {"a 4 by 4 square of one colour",
         {"333300000", "333300000", "333300000", "333000000", "000000000", "000000000", "000000000", "000000000",
          "000000000"},
         0,
         2,
         3,
         3},
        {"a mixed square is no square",
         {"333300000", "333300000", "333300000", "343000000", "000000000", "000000000", "000000000", "000000000",
          "000000000"},
         0,
         2,
         3,
         3},
        {"the square goes first and breaks the row",
         {"000000000", "000000000", "000000000", "000000000", "000000000", "222211111", "222211111", "222211111",
          "222011111"},
         0,
         1,
         3,
         8},
        {"nothing completed",
         {"000000000", "000000000", "000000000", "000000000", "000000000", "000000000", "000000000", "000000000",
          "111100111"},
         0,
         0,
         4,
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game = GameSession{};
        Board(c.board);
        Hold(c.pattern, c.colour, 0);
        const int x0 = c.cellX - Game.held.pivotX, y0 = c.cellY - Game.held.pivotY;
        const LandingPreview p = LandingPreviewAt(Game.held, x0, y0);
        // Both steps must succeed before the sets are compared: a refused placement could leave
        // both empty, and they would match without testing anything.
        ASSERT_TRUE(p.fits);
        ASSERT_TRUE(PlaceHeldShape(x0, y0));
        // The timers are read straight after the placement, before any time passes, so a running
        // one marks a cell this placement removes.
        Cells removed;
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (Game.board.cells[BoardIndex(x, y)].removalTimer > 0) removed.insert({x, y});
        EXPECT_EQ(Promised(p), removed);
    }
}

// A bomb set next to a bomb blasts the 5 by 5 squares round both before lines are counted: a
// row it completes but the blast breaks is neither promised nor removed, and its cells outside
// the blast stay on the board.
TEST_F(LandingPreviewTest, ABlastThatBreaksTheRowItCompletesPromisesNoRow) {
    const char* const board[9] = {"000000000", "000000000", "000000000", "000000000", "000000000",
                                  "000000000", "000000000", "000080000", "111101111"};
    Game = GameSession{};
    Board(board);
    Hold(0, 0, 0);
    // Empty cells stay 0, so the shape keeps its outline and the pivot Hold found still applies.
    for (int8_t& c : Game.held.cells)
        if (c) c = CellBomb;
    const int x0 = 4 - Game.held.pivotX, y0 = 8 - Game.held.pivotY;
    const LandingPreview p = LandingPreviewAt(Game.held, x0, y0);
    ASSERT_TRUE(p.fits);
    EXPECT_EQ(p.rows, 0) << "row 8 is blasted apart before it is counted";
    EXPECT_EQ(p.columns, 0);
    ASSERT_TRUE(PlaceHeldShape(x0, y0));
    // The bombs sit at (4, 7) and (4, 8), and a 5 by 5 blast reaches two cells each way, so row 8
    // loses x = 2 to 6 and these four cells lie outside.
    for (int x : {0, 1, 7, 8}) {
        const BoardCell& cell = Game.board.cells[BoardIndex(x, 8)];
        EXPECT_EQ(cell.content, 1) << "cell " << x << " of row 8 stays";
        EXPECT_EQ(cell.removedContent, 0) << "cell " << x << " of row 8 is not removed";
    }
}

TEST_F(LandingPreviewTest, DrawnOnlyWhereItFitsAndWhileTheOptionIsOn) {
    RegisterInGameTouchRegions();
    Hold(0, 0, 0);
    const int cx = SceneCellLeft(4) + 12, cy = SceneCellTop(4) + 12;
    // Redrawing the scene first wipes the preview of the previous call, so a changed pixel can
    // come only from this DrawLandingPreview.
    auto drawn = [&] {
        DrawGameScene();
        const Colour tile = Pixel(cx, cy);
        DrawLandingPreview(cx, cy);
        return Pixel(cx, cy) != tile;
    };
    EXPECT_TRUE(drawn());
    // The option's values run opposite to a flag: 1 turns the preview off and 0 turns it on.
    OptionValues[OptionPreview] = 1;
    EXPECT_FALSE(drawn()) << "Preview Off draws nothing";
    OptionValues[OptionPreview] = 0;
    BoardAt(4, 4).content = 7;
    EXPECT_FALSE(drawn()) << "nothing is promised on a blocker";
    // The blocker is taken away again so that the missing shape alone accounts for the next
    // result.
    BoardAt(4, 4).content = 0;
    Game.held.present = 0;
    EXPECT_FALSE(drawn()) << "nothing held, nothing shown";
}

}  // namespace
