// Landing preview: where the carried shape would land on the board and what it would clear there.
//
// While the player carries a shape over the board, the scene shows the cells
// it would fill and outlines the rows, columns and one-colour squares the
// placement would complete. The fit comes from the rules' own ShapeFitsAt,
// and the clears are worked out in the order the rules resolve them
// (squares, then bomb blasts, then full lines) on a copy of the board, so
// the preview never promises what the placement would not do. Where the
// shape does not fit nothing is shown.
#pragma once

#include <cstdint>

#include "rules/board.h"

constexpr int LandingPreviewSquareMax = 8;

struct LandingSquare {
    int8_t x = 0;  // top-left cell
    int8_t y = 0;
    int8_t size = 0;  // 4, 5 or 6
};

struct LandingPreview {
    bool fits = false;
    int x0 = 0;  // the board position of the shape's cell (0, 0)
    int y0 = 0;
    uint8_t fill[BoardCells] = {};  // 1 where a box of the shape lands, board order (9 * x + y)
    uint16_t rows = 0;              // bit y: row y would be completed and removed
    uint16_t columns = 0;           // bit x: column x would be completed and removed
    int squareCount = 0;
    LandingSquare squares[LandingPreviewSquareMax];
};

// Works out the landing of `shape` with its cell (0, 0) on board cell
// (x0, y0) of the game in progress. Changes nothing.
LandingPreview LandingPreviewAt(const Shape& shape, int x0, int y0);

// The board cell under screen point (x, y) as the touch regions see it (so
// the preview and a click agree on edges), or false when none is.
bool LandingCellAt(int x, int y, int* cellX, int* cellY);

// Draws the preview of the held shape with its pivot on the board cell under
// (x, y): faint boxes in the shape's colour where it lands, a light outline
// round each line and square it completes. Nothing when the Preview option is
// off, no shape is held, the point is off the board or the shape does not fit.
void DrawLandingPreview(int x, int y);
