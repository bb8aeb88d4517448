// Fit detection and hints: counting where shapes fit, the glow rule and the hint schedule.
#include "rules/fits.h"

#include <cstring>

#include "core/option_values.h"
#include "rules/info_tips.h"
#include "core/random.h"

namespace {

// Occupied cells of each board row as a 9-bit mask, bit x for column x.
struct RowMasks {
    uint16_t rows[BoardSize];
};

RowMasks BoardRows() {
    RowMasks m{};
    for (int x = 0; x < BoardSize; ++x)
        for (int y = 0; y < BoardSize; ++y)
            if (BoardAt(x, y).content != CellEmpty) m.rows[y] = static_cast<uint16_t>(m.rows[y] | (1u << x));
    return m;
}

// The boxes of a shape as one 4-bit mask per grid row, bit x for column x.
struct ShapeRows {
    uint8_t rows[ShapeGrid];
};

ShapeRows RowsOf(const Shape& shape) {
    ShapeRows s{};
    for (int x = 0; x < ShapeGrid; ++x)
        for (int y = 0; y < ShapeGrid; ++y)
            if (shape.cells[ShapeIndex(x, y)] != 0) s.rows[y] = static_cast<uint8_t>(s.rows[y] | (1u << x));
    return s;
}

// The boxes as ShapeRotateClockwise leaves them: turned a quarter (the box at
// (x, y) comes from (y, 3 - x)) and touching the top and the left edges. The
// rows must hold a box.
ShapeRows TurnRows(const ShapeRows& s) {
    ShapeRows t{};
    for (int x = 0; x < ShapeGrid; ++x)
        for (int y = 0; y < ShapeGrid; ++y)
            if ((s.rows[ShapeGrid - 1 - x] >> y) & 1u) t.rows[y] = static_cast<uint8_t>(t.rows[y] | (1u << x));
    while (t.rows[0] == 0) {
        for (int y = 0; y < ShapeGrid - 1; ++y) t.rows[y] = t.rows[y + 1];
        t.rows[ShapeGrid - 1] = 0;
    }
    while (((t.rows[0] | t.rows[1] | t.rows[2] | t.rows[3]) & 1u) == 0)
        for (uint8_t& row : t.rows) row = static_cast<uint8_t>(row >> 1);
    return t;
}

// The placements (x0, y0 in 0..8) of one orientation that keep every box on
// an empty cell of the board: the same test as ShapeFitsAt, a row at a time.
// The rows must hold a box.
int32_t CountOrientation(const ShapeRows& shape, const RowMasks& board) {
    int lastRow = ShapeGrid - 1;
    while (shape.rows[lastRow] == 0) --lastRow;
    const unsigned columns = shape.rows[0] | shape.rows[1] | shape.rows[2] | shape.rows[3];
    int lastColumn = ShapeGrid - 1;
    while (((columns >> lastColumn) & 1u) == 0) --lastColumn;
    int32_t count = 0;
    for (int y0 = 0; y0 + lastRow < BoardSize; ++y0) {
        for (int x0 = 0; x0 + lastColumn < BoardSize; ++x0) {
            bool fits = true;
            for (int j = 0; j <= lastRow && fits; ++j) fits = ((shape.rows[j] << x0) & board.rows[y0 + j]) == 0;
            if (fits) ++count;
        }
    }
    return count;
}

// The placements of the four turns of a test copy of the shape: as it stands,
// then after one, two and three calls of ShapeRotateClockwise.
int32_t CountFitsOn(const Shape& shape, const RowMasks& board) {
    ShapeRows turned = RowsOf(shape);
    if ((turned.rows[0] | turned.rows[1] | turned.rows[2] | turned.rows[3]) == 0)
        return 4 * BoardCells;  // no box: every offset of every turn "fits"
    int32_t count = CountOrientation(turned, board);
    for (int turn = 1; turn < 4; ++turn) {
        turned = TurnRows(turned);
        count += CountOrientation(turned, board);
    }
    return count;
}

}  // namespace

bool ShapeFitsAt(const Shape& shape, int x0, int y0) {
    for (int i = 0; i < ShapeGrid; ++i) {
        for (int j = 0; j < ShapeGrid; ++j) {
            if (shape.cells[ShapeIndex(i, j)] == 0) continue;
            const int x = x0 + i;
            const int y = y0 + j;
            if (x < 0 || x >= BoardSize || y < 0 || y >= BoardSize) return false;
            if (BoardAt(x, y).content != CellEmpty) return false;
        }
    }
    return true;
}

int32_t CountFits(const Shape& shape) { return CountFitsOn(shape, BoardRows()); }

namespace {

// What the last UpdateFitFlags worked out, and from what: the occupied cells
// and the six records' boxes. The same position gives the same counts, so a
// time limit that runs out again and again on an unchanged board (a late
// Relaxing game) does not count them again.
struct FitMemo {
    bool valid = false;
    RowMasks board;
    int8_t present[DispenserCount + 1];
    int8_t cells[DispenserCount + 1][ShapeCellCount];
    int32_t counts[DispenserCount + 1];
};
FitMemo Memo;

}  // namespace

int32_t UpdateFitFlags() {
    GameSession& g = Game;
    const RowMasks board = BoardRows();
    Shape* records[DispenserCount + 1] = {&g.held, &g.dispensers[0], &g.dispensers[1], &g.dispensers[2],
                                          &g.dispensers[3], &g.dispensers[4]};
    bool same = Memo.valid && std::memcmp(&board, &Memo.board, sizeof board) == 0;
    for (int i = 0; i <= DispenserCount && same; ++i)
        same = records[i]->present == Memo.present[i] &&
               (!records[i]->present || std::memcmp(records[i]->cells, Memo.cells[i], ShapeCellCount) == 0);
    int32_t total = 0;
    for (int i = 0; i <= DispenserCount; ++i) {
        Shape& shape = *records[i];
        if (!same) {
            Memo.present[i] = shape.present;
            std::memcpy(Memo.cells[i], shape.cells, ShapeCellCount);
            Memo.counts[i] = shape.present ? CountFitsOn(shape, board) : 0;
        }
        if (!shape.present) {
            shape.fits = -1;
            continue;
        }
        shape.fits = Memo.counts[i] > 0 ? 1 : 0;
        total += Memo.counts[i];
    }
    Memo.board = board;
    Memo.valid = true;
    return total;
}

bool GlowEnabled() {
    enum { GlowYes = 0, GlowEasy = 1 };
    const int32_t option = OptionValues[OptionBadShapesGlow];
    if (option == GlowYes) return true;
    // "Easy" helps the gentler games: Easy and Relaxing.
    if (option == GlowEasy) return Game.relaxing || Game.difficulty == DifficultyEasy;
    return false;
}

void ResetHintMarks(bool continued) {
    GameSession& g = Game;
    g.glowTipShown = false;
    g.bestScoreNoted = false;
    g.pickedUpOnce = continued;
    g.placedOnce = continued;
    g.turnedOnce = continued;
    g.lineClearedOnce = continued;
    g.menuKeyUsed = continued;
    g.undoUsed = continued;
    g.pauseKeyUsed = continued;
    if (continued && g.score > g.bestScore) g.bestScoreNoted = true;
}

namespace {
// The hints CheckHints asks for.
enum {
    TipMenuKey = 1,
    TipTurn = 2,
    TipPickUp = 3,
    TipSolidLines = 4,
    TipUndo = 5,
    TipPauseKey = 6,
    TipPlace = 7,
    TipNewHighScore = 8,
    TipGlow = 10,
};
}  // namespace

void CheckHints() {
    GameSession& g = Game;
    if (!g.playerControlled || g.ended || g.paused) return;
    const int32_t t = g.playTicks / 11;  // about seconds of play

    if (!g.pickedUpOnce && t > 10) RequestTip(TipPickUp);
    if (g.pickedUpOnce && !g.placedOnce && t > 22) RequestTip(TipPlace);
    if (!g.turnedOnce && g.held.present && t > 40) RequestTip(TipTurn);
    if (!g.glowTipShown && GlowEnabled() && g.held.present && g.held.fits == 0) {
        RequestTip(TipGlow);
        g.glowTipShown = true;
    }
    if (!g.lineClearedOnce && t > 50) RequestTip(TipSolidLines);
    if (!g.bestScoreNoted && t > 170 && g.score > g.bestScore) {
        g.bestScoreNoted = true;
        RequestTip(TipNewHighScore);
    }
    if (!g.undoUsed && !g.menuKeyUsed && !g.pauseKeyUsed && t > 120) {
        // One chance in five of a reminder of the keys, once per game.
        const int32_t r = GameRandomRange(0, 14);
        if (r == 0)
            RequestTip(TipPauseKey);
        else if (r == 1)
            RequestTip(TipUndo);
        else if (r == 2)
            RequestTip(TipMenuKey);
        g.pauseKeyUsed = true;
    }
}

int32_t HintsNextRequestTicks() {
    const GameSession& g = Game;
    if (!g.playerControlled || g.ended || g.paused) return -1;
    // The ask of CheckHints above, each with the first tick count of its
    // "about seconds" test (t > s is ticks >= 11 * (s + 1)).
    const int32_t next = g.playTicks + 1;
    int32_t best = -1;
    auto consider = [&](bool asks, int tip, int32_t seconds) {
        if (!asks || !TipRequestable(tip)) return;
        int32_t at = 11 * (seconds + 1);
        if (at < next) at = next;
        if (best < 0 || at < best) best = at;
    };
    consider(!g.pickedUpOnce, TipPickUp, 10);
    consider(g.pickedUpOnce && !g.placedOnce, TipPlace, 22);
    consider(!g.turnedOnce && g.held.present, TipTurn, 40);
    consider(!g.glowTipShown && GlowEnabled() && g.held.present && g.held.fits == 0, TipGlow, -1);
    consider(!g.lineClearedOnce, TipSolidLines, 50);
    consider(!g.bestScoreNoted && g.score > g.bestScore, TipNewHighScore, 170);
    const bool reminder = !g.undoUsed && !g.menuKeyUsed && !g.pauseKeyUsed;
    consider(reminder, TipPauseKey, 120);
    consider(reminder, TipUndo, 120);
    consider(reminder, TipMenuKey, 120);
    return best;
}
