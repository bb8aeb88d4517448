// Landing preview: the cells a placement would fill and the lines and squares it would complete.
#include "scene/landing_preview.h"

#include "scene/game_scene.h"
#include "scene/scene_links.h"

namespace {

// DrawImage takes this as the share of the background that remains, so a higher number makes the
// preview boxes fainter.
constexpr int PreviewBoxPercent = 55;      // how much of the tile stays under a preview box
constexpr int PreviewOutlinePercent = 35;  // how much of the picture stays under an outline

// Content 1 to 6 is a box of colour 0 to 5. A bomb fills its place in a line too, while any other
// content breaks the line.
bool LineCell(int8_t content) { return (content >= 1 && content <= 6) || content == CellBomb; }

// The one-colour squares of the board copy, found and removed as the rules do:
// sizes 6, 5, 4, each column then row of top-left corners.
void FindSquares(int8_t (&cells)[BoardCells], LandingPreview* p) {
    // Larger sizes go first and a found square is emptied at once, so a solid 5 by 5 area gives
    // one square of size 5 and nothing is left in it for size 4.
    for (int s = 6; s >= 4; --s)
        for (int x0 = 0; x0 <= 9 - s; ++x0)
            for (int y0 = 0; y0 <= 9 - s; ++y0) {
                const int8_t c = cells[BoardIndex(x0, y0)];
                // Empty cells also equal one another, so without this test a bare area would pass
                // as a solid square.
                if (c == CellEmpty || c == CellBlocker) continue;
                bool solid = true;
                for (int x = x0; x < x0 + s && solid; ++x)
                    for (int y = y0; y < y0 + s && solid; ++y) solid = cells[BoardIndex(x, y)] == c;
                if (!solid) continue;
                // The cells are emptied even if the list has no room, because the later searches,
                // the blasts and the line count all read this board. Squares never overlap and
                // take at least 16 of the 81 cells, so no more than five can turn up.
                for (int x = x0; x < x0 + s; ++x)
                    for (int y = y0; y < y0 + s; ++y) cells[BoardIndex(x, y)] = CellEmpty;
                if (p->squareCount < LandingPreviewSquareMax)
                    p->squares[p->squareCount++] = {static_cast<int8_t>(x0), static_cast<int8_t>(y0),
                                                    static_cast<int8_t>(s)};
            }
}

// Bombs next to bombs blast the 5 by 5 square round them before lines are counted.
void RemoveBlasts(int8_t (&cells)[BoardCells]) {
    // The scan changes the board it reads: a bomb emptied by an earlier blast is no longer seen
    // when its turn comes. Only side neighbours count, not diagonal ones, and a bomb left alone
    // stays as a line cell.
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y) {
            if (cells[BoardIndex(x, y)] != CellBomb) continue;
            const bool neighbour = (x > 0 && cells[BoardIndex(x - 1, y)] == CellBomb) ||
                                   (x < 8 && cells[BoardIndex(x + 1, y)] == CellBomb) ||
                                   (y > 0 && cells[BoardIndex(x, y - 1)] == CellBomb) ||
                                   (y < 8 && cells[BoardIndex(x, y + 1)] == CellBomb);
            if (!neighbour) continue;
            for (int u = x - 2; u <= x + 2; ++u)
                for (int v = y - 2; v <= y + 2; ++v)
                    if (u >= 0 && u < 9 && v >= 0 && v < 9) cells[BoardIndex(u, v)] = CellEmpty;
        }
}

// A frame round the rectangle: two solid white lines outside a light one, so it
// reads on the glossy boxes as well as on the dark tiles.
void DrawOutline(int left, int top, int right, int bottom) {
    // The corners are inclusive, and each frame lies one pixel inside the one before, so the
    // outline never spreads beyond the rectangle given.
    const Colour white = ColourWhite;
    const auto frame = [&](int l, int t, int r, int b, uint8_t mode) {
        const auto fill = [&](int x1, int y1, int x2, int y2) {
            FillRect(static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(x2),
                     static_cast<int16_t>(y2), white, mode, PreviewOutlinePercent);
        };
        fill(l, t, r, t);
        fill(l, b, r, b);
        // The sides start and stop one pixel short of the corners, so no pixel is painted twice,
        // which would show in the tinted frame.
        fill(l, t + 1, l, b - 1);
        fill(r, t + 1, r, b - 1);
    };
    frame(left, top, right, bottom, DrawSolid);
    frame(left + 1, top + 1, right - 1, bottom - 1, DrawSolid);
    frame(left + 2, top + 2, right - 2, bottom - 2, DrawTint);
}

}  // namespace

// Works in the order fit, fill, squares, blasts, lines. A shape that is absent or does not fit
// returns with fits false and no cells or clears set.
LandingPreview LandingPreviewAt(const Shape& shape, int x0, int y0) {
    LandingPreview p;
    p.x0 = x0;
    p.y0 = y0;
    if (!shape.present || !ShapeFitsAt(shape, x0, y0)) return p;
    p.fits = true;
    int8_t cells[BoardCells];
    for (int i = 0; i < BoardCells; ++i) cells[i] = Game.board.cells[i].content;
    for (int i = 0; i < ShapeGrid; ++i)
        for (int j = 0; j < ShapeGrid; ++j) {
            const int8_t box = shape.cells[ShapeIndex(i, j)];
            if (box == 0) continue;
            const int at = BoardIndex(x0 + i, y0 + j);
            p.fill[at] = 1;
            // A colour box is stored as the board stores it, so colour 0 becomes content 1. The
            // shape's own cell value matters only for telling a bomb from a box.
            cells[at] = box == CellBomb ? CellBomb : static_cast<int8_t>(1 + shape.colour);
        }
    // Lines are counted last, so a full row that loses cells to a square or a blast is not
    // reported.
    FindSquares(cells, &p);
    RemoveBlasts(cells);
    // Nothing is emptied in this loop, so a row and a column that cross can both be reported.
    // Columns 0 and 3 together give the mask 9.
    for (int k = 0; k < 9; ++k) {
        bool column = true, row = true;
        for (int m = 0; m < 9; ++m) {
            column = column && LineCell(cells[BoardIndex(k, m)]);
            row = row && LineCell(cells[BoardIndex(m, k)]);
        }
        if (column) p.columns = static_cast<uint16_t>(p.columns | (1u << k));
        if (row) p.rows = static_cast<uint16_t>(p.rows | (1u << k));
    }
    return p;
}

bool LandingCellAt(int x, int y, int* cellX, int* cellY) {
    const int region = HitTouchRegion(x, y, false);
    // Regions 0 to 80 are 9 * y + x, so region 31 is column 4, row 3. Dispensers and the score bar
    // have higher numbers, and the outputs stay untouched for them.
    if (region < 0 || region > 80) return false;
    *cellX = region % 9;
    *cellY = region / 9;
    return true;
}

void DrawLandingPreview(int x, int y) {
    const GameSession& g = Game;
    if (!OptionPreviewOn() || !g.held.present || g.ended) return;
    int cx = 0, cy = 0;
    if (!LandingCellAt(x, y, &cx, &cy)) return;
    // The pointer marks the pivot, but the landing is worked out from shape cell (0, 0): board
    // cell (4, 3) with pivot (1, 1) gives (3, 2).
    const LandingPreview p = LandingPreviewAt(g.held, cx - g.held.pivotX, cy - g.held.pivotY);
    if (!p.fits) return;
    for (int i = 0; i < ShapeGrid; ++i)
        for (int j = 0; j < ShapeGrid; ++j) {
            const int8_t box = g.held.cells[ShapeIndex(i, j)];
            if (box == 0) continue;
            const int image = box == CellBomb ? SceneImageBomb : SceneImageBox + 1 + g.held.colour;
            DrawImage(image, SceneCellLeft(p.x0 + i), SceneCellTop(p.y0 + j), DrawBlendOpaque, ColourWhite,
                      PreviewBoxPercent);
        }
    // Outlines come after the boxes so that they lie on top. A cell spans 24 pixels, hence the 23
    // added to reach its last one.
    for (int k = 0; k < 9; ++k) {
        if (p.columns & (1u << k))
            DrawOutline(SceneCellLeft(k), SceneCellTop(0), SceneCellLeft(k) + 23, SceneCellTop(8) + 23);
        if (p.rows & (1u << k))
            DrawOutline(SceneCellLeft(0), SceneCellTop(k), SceneCellLeft(8) + 23, SceneCellTop(k) + 23);
    }
    for (int s = 0; s < p.squareCount; ++s) {
        const LandingSquare& q = p.squares[s];
        // The last cell is size - 1 further on: a square of size 4 at column 2 ends in column 5.
        DrawOutline(SceneCellLeft(q.x), SceneCellTop(q.y), SceneCellLeft(q.x + q.size - 1) + 23,
                    SceneCellTop(q.y + q.size - 1) + 23);
    }
}
