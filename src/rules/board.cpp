// Board, shapes and game session: the pattern table, the shape operations and the points.
#include "rules/board.h"

// Holds the one game session and the fixed table of shapes, with the operations that act on them.
// The shape functions work on any record passed in and touch no shared state, while seeding,
// points, the shape count and the mode all act on the global Game. A new shape gets its cells from
// ShapePatterns, is turned in quarter steps, and then has its extents measured once at the end.
// Points take two stages: they collect in pendingPoints and reach the score in portions. Game is
// plain shared data without any locking.
GameSession Game;

// Splits one number into the generator's pair as remainder and quotient, so two different seeds in
// range never give the same pair: RngSeedIjCount + 5 becomes (5, 1). The reduction comes first
// because it keeps the quotient below RngSeedKlCount.
void GameSeedRng(Rng* rng, uint32_t seed) {
    seed %= GameSeedCount;
    RngSeedPair(rng, static_cast<int32_t>(seed % uint32_t{RngSeedIjCount}),
                static_cast<int32_t>(seed / uint32_t{RngSeedIjCount}));
}

// Keeps the reduced seed rather than the number passed in, so Game.seed is always in range and
// seeding from it again restarts the same sequence of draws.
void GameSeed(uint32_t seed) {
    Game.seed = seed % GameSeedCount;
    GameSeedRng(&Game.rng, Game.seed);
}

// Each pattern in the cells' 4 * x + y order; the comment draws it row by row
// from the top, x from left to right. The numbers grow roughly with the size
// and oddness of the pattern, which the dealer relies on.
const int8_t ShapePatterns[ShapePatternCount][ShapeCellCount] = {
    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  //  0: #... .... .... ....
    {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  //  1: #... #... .... ....
    {1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  //  2: ##.. #... .... ....
    {0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0},  //  3: .#.. ###. .#.. ....
    {0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},  //  4: .#.. ###. .... ....
    {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0},  //  5: ###. ..#. .... ....
    {0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0},  //  6: ..#. ###. .... ....
    {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},  //  7: ###. .... .... ....
    {1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  //  8: ##.. ##.. .... ....
    {0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0},  //  9: ..#. ###. ..#. ....
    {0, 1, 0, 0, 1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0},  // 10: .#.. #### .#.. ....
    {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},  // 11: #### .... .... ....
    {1, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},  // 12: ###. ##.. .... ....
    {1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},  // 13: ##.. ###. .... ....
    {1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},  // 14: ###. ##.. #... ....
    {1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},  // 15: ###. #... #... ....
    {1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 16: ##.. #... ##.. ....
    {0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 17: .#.. ##.. #... ....
    {1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 18: #... ##.. .#.. ....
    {1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0},  // 19: #.#. ###. .#.. ....
    {1, 1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0},  // 20: ##.. ##.. #... ##..
    {1, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0},  // 21: ##.. ##.. .#.. ##..
    {1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0},  // 22: #### #.#. .... ....
    {1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0},  // 23: ##.. #... ##.. #...
    {0, 1, 1, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0},  // 24: .#.. ###. #... ....
    {1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0},  // 25: #... ###. .#.. ....
    {0, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0},  // 26: .##. ##.. #... ....
    {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0},  // 27: ###. ..## .... ....
    {0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0},  // 28: ..## ###. .... ....
    {0, 1, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0},  // 29: .#.. #### .... ....
    {1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},  // 30: #### .#.. .... ....
    {0, 1, 1, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0},  // 31: ..#. ###. #... ....
    {1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0},  // 32: #... ###. ..#. ....
    {0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0},  // 33: ...# #### #... ....
    {1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0},  // 34: #... #### ...# ....
    {1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 0, 0, 0},  // 35: ###. #.#. ###. ....
    {1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0, 0, 0, 0},  // 36: ###. #.#. #.#. ###.
    {1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0},  // 37: #### #... .... ....
    {1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0},  // 38: ###. ###. .... ....
    {1, 0, 1, 0, 1, 1, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0},  // 39: ###. .#.. ###. ....
    {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0},  // 40: #### ...# .... ....
    {1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0},  // 41: #.#. ###. .#.. ....
    {1, 1, 0, 0, 0, 1, 1, 0, 1, 1, 0, 0, 0, 1, 1, 0},  // 42: #.#. #### .#.# ....
    {0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0},  // 43: ...# #### ...# ....
    {1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0},  // 44: #### #..# .... ....
    {1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0},  // 45: #.#. ###. ###. .#..
    {0, 1, 1, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0},  // 46: .##. #### #..# ....
    {1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0, 0},  // 47: #### #.#. ..#. ....
    {1, 1, 1, 1, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0},  // 48: ##.. #... ###. #...
    {1, 1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0},  // 49: #### #.#. ##.. #...
    {1, 1, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0},  // 50: #### #..# #.## #...
    {1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1},  // 51: ##.. ##.. ..## ..##
    {1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0},  // 52: #### ###. ##.. #...
    {1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0},  // 53: #..# #### #..# ....
    {1, 1, 1, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0},  // 54: ###. #.#. #... ....
    {1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0},  // 55: ###. #.#. ..#. ....
    {1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0},  // 56: ###. #.## .... ....
    {1, 1, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0},  // 57: #.## ###. .... ....
    {1, 1, 1, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1},  // 58: #### #..# #..# ####
    {1, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0},  // 59: #### #..# #### ....
    {0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 1, 1, 1, 0},  // 60: ...# #### #..# ....
    {1, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 1, 1, 1},  // 61: #.#. #### #### .#.#
    {1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0},  // 62: #..# #### #### .##.
    {1, 1, 1, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0},  // 63: #... #### #..# ....
    {1, 1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 0, 0},  // 64: ###. #.## ###. ....
    {1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0},  // 65: ###. #.## ###. .#..
    {1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1},  // 66: ##.. ###. .### ..##
    {1, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 1},  // 67: ###. #..# #..# .###
    {0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 1, 1, 0},  // 68: .##. #..# #..# .##.
    {0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 0},  // 69: .##. #### #### .##.
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},  // 70: #### #### #### ####
};

// Must stay in step with ShapePatterns by index: pattern 2 fills three cells, so entry 2 is 3.
// Nothing here derives the counts, so a changed pattern needs its count changed too.
const int8_t ShapePatternBoxes[ShapePatternCount] = {1,  2, 3, 5, 4,  4,  4, 3,  4,  5, 6, 4,  5,  5,  6,  5,  5,  4,
                                                     4,  6, 7, 7, 6,  6,  5, 5,  5,  5, 5, 5,  5,  5,  5,  6,  6,  8,
                                                     10, 5, 6, 7, 5,  6,  8, 6,  6,  9, 8, 7,  7,  9,  10, 8,  10, 8,
                                                     6,  6, 6, 6, 12, 10, 7, 12, 12, 7, 9, 10, 10, 10, 8,  12, 16};

// The old cells and pattern stay behind in the record, so readers must test present before they
// use them, as the extents and the turn do below.
void ShapeClear(Shape* shape) {
    shape->present = 0;
    shape->width = 4;
    shape->height = 4;
    shape->fits = -1;
    shape->fade = 0;
    shape->turnProgress = 100;
    shape->turnSteps = 1;
}

// Width, height and pivot in the target keep their earlier values, so a caller that needs the
// copy's extents must run ShapeUpdateExtents on it. The copy is marked present even when the
// source is empty.
void ShapeCopyForTest(Shape* target, const Shape& source) {
    target->present = 1;
    target->pattern = source.pattern;
    target->colour = source.colour;
    for (int i = 0; i < ShapeCellCount; ++i) target->cells[i] = source.cells[i];
}

// Extents count from the grid's corner, not from the first filled cell: a lone box at x = 2 gives
// width 3. Pattern 11, four boxes along x in row 0, gives 4 by 1. Run this again after each change
// to the cells.
void ShapeUpdateExtents(Shape* shape) {
    if (!shape->present) return;
    int maxX = -1;
    int maxY = -1;
    for (int x = 0; x < ShapeGrid; ++x) {
        for (int y = 0; y < ShapeGrid; ++y) {
            if (shape->cells[ShapeIndex(x, y)] == 0) continue;
            if (x > maxX) maxX = x;
            if (y > maxY) maxY = y;
        }
    }
    // The greatest index becomes a size by adding one; a present record without a filled cell
    // keeps -1 and so ends as 0 by 0.
    shape->width = static_cast<int8_t>(maxX + 1);
    shape->height = static_cast<int8_t>(maxY + 1);
}

// Measures the filled extent first, then ranks all 16 cells by their distance from its middle. It
// looks only at the cells and does not test present.
void ShapeFindPivot(Shape* shape) {
    // The middle of the boxes' extent, in half cells.
    int left = ShapeGrid, top = ShapeGrid, right = -1, bottom = -1;
    for (int x = 0; x < ShapeGrid; ++x)
        for (int y = 0; y < ShapeGrid; ++y) {
            if (shape->cells[ShapeIndex(x, y)] == 0) continue;
            if (x < left) left = x;
            if (x > right) right = x;
            if (y < top) top = y;
            if (y > bottom) bottom = y;
        }
    // No filled cell was found, so there is no middle to measure from.
    if (right < 0) return;
    // The sum of both edges is twice the middle, which keeps half cells in whole numbers: boxes
    // from x = 0 to 1 give 1, meaning 0.5. Cell coordinates are doubled below to match.
    const int middleX = left + right, middleY = top + bottom;
    // The cell nearest the middle. An odd extent has one in its very middle, even when
    // that cell is empty (a ring turns about its hole); of equally near cells a box is
    // taken first, then the lowest, then the rightmost.
    int best = -1;
    for (int y = ShapeGrid - 1; y >= 0; --y)
        for (int x = ShapeGrid - 1; x >= 0; --x) {
            const int dx = 2 * x - middleX, dy = 2 * y - middleY;
            // Doubling the squared distance leaves the lowest bit free for the empty flag, so
            // emptiness only decides between equal distances. In the ring of pattern 35 the middle
            // is (2, 2): the empty cell (1, 1) ranks 1, while the box beside it at (2, 1) ranks 8.
            const int rank = 2 * (dx * dx + dy * dy) + (shape->cells[ShapeIndex(x, y)] == 0 ? 1 : 0);
            // Equal ranks keep the earlier cell, so the downward scan order of both loops is what
            // prefers the lowest cell and then the rightmost. Pattern 1 has two equally near boxes
            // and takes (0, 1).
            if (best >= 0 && rank >= best) continue;
            best = rank;
            shape->pivotX = static_cast<int8_t>(x);
            shape->pivotY = static_cast<int8_t>(y);
        }
}

// Works in three steps on a copy: push down, push left, then turn. Pattern 2 has boxes (0, 0), (0,
// 1) and (1, 0); two pushes down make them (0, 2), (0, 3) and (1, 2), and the turn puts them at
// (1, 0), (0, 0) and (1, 1). After the last turn the caller must run ShapeUpdateExtents, as
// GenerateShape does.
void ShapeRotateClockwise(Shape* shape) {
    if (!shape->present) return;
    int8_t work[ShapeCellCount];
    bool any = false;
    for (int i = 0; i < ShapeCellCount; ++i) {
        // The copy is needed because the turn writes each cell of the shape while still reading
        // others from their places before the turn.
        work[i] = shape->cells[i];
        if (work[i] != 0) any = true;
    }
    if (!any) return;  // nothing to turn, and the pushes below would never stop

    // The pivot cell (a box or the hole in a ring) follows the pushes and the turn.
    int pivotX = shape->pivotX, pivotY = shape->pivotY;

    // Push the pattern into the bottom-left corner, so that after the turn it
    // touches the top and the left edges.
    auto rowEmpty = [&](int y) {
        for (int x = 0; x < ShapeGrid; ++x)
            if (work[ShapeIndex(x, y)] != 0) return false;
        return true;
    };
    auto columnEmpty = [&](int x) {
        for (int y = 0; y < ShapeGrid; ++y)
            if (work[ShapeIndex(x, y)] != 0) return false;
        return true;
    };
    // Rows move down one at a time until the bottom one holds a box, at most three times. The row
    // that wraps round to the top is the empty one just tested, so no box is lost or misplaced.
    while (rowEmpty(ShapeGrid - 1)) {
        for (int x = 0; x < ShapeGrid; ++x) {
            const int8_t bottom = work[ShapeIndex(x, 3)];
            for (int y = ShapeGrid - 1; y > 0; --y) work[ShapeIndex(x, y)] = work[ShapeIndex(x, y - 1)];
            work[ShapeIndex(x, 0)] = bottom;
        }
        // y grows downwards, so the pivot goes down with its cell.
        ++pivotY;
    }
    // The same for columns, moving left until column 0 holds a box; the column wrapped to the
    // right edge is empty.
    while (columnEmpty(0)) {
        for (int y = 0; y < ShapeGrid; ++y) {
            const int8_t left = work[ShapeIndex(0, y)];
            for (int x = 0; x < ShapeGrid - 1; ++x) work[ShapeIndex(x, y)] = work[ShapeIndex(x + 1, y)];
            work[ShapeIndex(3, y)] = left;
        }
        --pivotX;
    }

    // The turn: a box to the right of the pivot ends below it; cell (a, b) goes to (3 - b, a).
    for (int x = 0; x < ShapeGrid; ++x)
        for (int y = 0; y < ShapeGrid; ++y) shape->cells[ShapeIndex(x, y)] = work[ShapeIndex(y, 3 - x)];
    // A pivot that lay outside the grid (a damaged record) stays as it was.
    const int turnedX = 3 - pivotY, turnedY = pivotX;
    if (turnedX >= 0 && turnedX < ShapeGrid && turnedY >= 0 && turnedY < ShapeGrid) {
        shape->pivotX = static_cast<int8_t>(turnedX);
        shape->pivotY = static_cast<int8_t>(turnedY);
    }
}

// DealShape compares this count with 4 to refuse a sixth shape in Relaxing, which is why the held
// shape has to be included.
int CountShapesPresent() {
    int count = Game.held.present ? 1 : 0;
    for (const Shape& d : Game.dispensers)
        if (d.present) ++count;
    return count;
}

namespace {

// Adds in 64 bits, where two 32-bit values cannot overflow, and only then clamps: INT32_MAX plus 1
// stays INT32_MAX.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT32_MAX) return INT32_MAX;
    if (sum < INT32_MIN) return INT32_MIN;
    return static_cast<int32_t>(sum);
}

}  // namespace

// n may be negative to take points away; the score itself changes only when MovePendingPoints
// runs.
void AddPendingPoints(int32_t n) { Game.pendingPoints = SaturatingAdd(Game.pendingPoints, n); }

void MovePendingPoints() {
    GameSession& g = Game;
    if (g.pendingPoints == 0) return;
    // Division rounds towards zero, so the portions shrink and the last three or fewer points go
    // over at once: 10 pending runs 8, 6, 5, 4, 3, 0. Negative amounts drain the same way. Without
    // the fallback below, a remainder under 4 would never move.
    int32_t step = g.pendingPoints / 4;
    if (step == 0) step = g.pendingPoints;
    g.pendingPoints -= step;
    const int32_t score = SaturatingAdd(g.score, step);
    // The step has already left pendingPoints, so whatever a deduction would take below zero is
    // dropped, not owed: a score of 5 with a step of -8 becomes 0.
    g.score = score > 0 ? score : 0;
}

GameMode GameModeNow() {
    const GameSession& g = Game;
    // Tested before the difficulty, because Relaxing shares the value 3 with Hard and would
    // otherwise be reported as Hard.
    if (g.relaxing) return GameModeRelaxing;
    switch (g.difficulty) {
    case DifficultyMedium:
        return GameModeMedium;
    case DifficultyHard:
        return GameModeHard;
    case DifficultyExample:
        return GameModeExample;
    // Easy lands here, and so does any difficulty value outside the named ones.
    default:
        return GameModeEasy;
    }
}
