// Fit detection and hints: counting where shapes fit, the glow rule and the hint schedule.
#include "rules/fits.h"

#include "core/option_values.h"
#include "rules/game_hooks.h"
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

// The placements (x0, y0 in 0..8) of one orientation that keep every box on
// an empty cell of the board: the same test as ShapeFitsAt, a row at a time.
int32_t CountOrientation(const Shape& shape, const RowMasks& board) {
    uint16_t rows[ShapeGrid] = {};
    int lastRow = -1;
    int lastColumn = -1;
    for (int x = 0; x < ShapeGrid; ++x) {
        for (int y = 0; y < ShapeGrid; ++y) {
            if (shape.cells[ShapeIndex(x, y)] == 0) continue;
            rows[y] = static_cast<uint16_t>(rows[y] | (1u << x));
            if (y > lastRow) lastRow = y;
            if (x > lastColumn) lastColumn = x;
        }
    }
    if (lastRow < 0) return BoardCells;  // no box: every offset "fits"
    int32_t count = 0;
    for (int y0 = 0; y0 + lastRow < BoardSize; ++y0) {
        for (int x0 = 0; x0 + lastColumn < BoardSize; ++x0) {
            bool fits = true;
            for (int j = 0; j <= lastRow && fits; ++j) fits = ((rows[j] << x0) & board.rows[y0 + j]) == 0;
            if (fits) ++count;
        }
    }
    return count;
}

int32_t CountFitsOn(const Shape& shape, const RowMasks& board) {
    Shape copy;  // a test copy, its pivot at (0, 0)
    ShapeCopyForTest(&copy, shape);
    int32_t count = 0;
    for (int turn = 0; turn < 4; ++turn) {
        count += CountOrientation(copy, board);
        ShapeRotateClockwise(&copy);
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

int32_t UpdateFitFlags() {
    GameSession& g = Game;
    const RowMasks board = BoardRows();
    int32_t total = 0;
    auto update = [&](Shape& shape) {
        if (!shape.present) {
            shape.fits = -1;
            return;
        }
        const int32_t c = CountFitsOn(shape, board);
        shape.fits = c > 0 ? 1 : 0;
        total += c;
    };
    update(g.held);
    for (Shape& d : g.dispensers) update(d);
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
    if (continued && g.score > GameBestScore()) g.bestScoreNoted = true;
}

void CheckHints() {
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
    GameSession& g = Game;
    if (!g.playerControlled || g.ended || GameCurrentScreen() != GameScreenInGame) return;
    const int32_t t = g.playTicks / 11;  // about seconds of play

    if (!g.pickedUpOnce && t > 10) RequestTip(TipPickUp);
    if (g.pickedUpOnce && !g.placedOnce && t > 22) RequestTip(TipPlace);
    if (!g.turnedOnce && g.held.present && t > 40) RequestTip(TipTurn);
    if (!g.glowTipShown && GlowEnabled() && g.held.present && g.held.fits == 0) {
        RequestTip(TipGlow);
        g.glowTipShown = true;
    }
    if (!g.lineClearedOnce && t > 50) RequestTip(TipSolidLines);
    if (!g.bestScoreNoted && t > 170 && g.score > GameBestScore()) {
        g.bestScoreNoted = true;
        RequestTip(TipNewHighScore);
    }
    if (!g.undoUsed && !g.menuKeyUsed && !g.pauseKeyUsed && t > 120) {
        // One chance in five of a reminder of the keys, once per game.
        const int32_t r = RandomRange(0, 14);
        if (r == 0)
            RequestTip(TipPauseKey);
        else if (r == 1)
            RequestTip(TipUndo);
        else if (r == 2)
            RequestTip(TipMenuKey);
        g.pauseKeyUsed = true;
    }
}
