// Move rules: taking, turning and placing shapes; solid squares, bombs and full lines with their removal countdowns and points.
#include "rules/move_rules.h"

#include <cstdint>

#include "core/clock.h"
#include "rules/fits.h"
#include "rules/game_events.h"
#include "rules/levels.h"
#include "rules/saved_game.h"
#include "core/random.h"

namespace {

// Applies the player's moves to the shared Game and works out what they do to the board. A
// placement writes the held shape into the cells and calls ResolveClears, which empties cells,
// awards points and starts countdowns. StepBoardAnimations then runs the countdowns down, counts
// finished boxes and sets off bombs caught in a removal. The two halves meet in removedContent and
// removalTimer: content turns empty at once, while what stood there is remembered until its
// countdown ends.
constexpr uint32_t SwapRepeatMs = 700;       // a held shape cannot be exchanged again sooner
constexpr uint32_t PlacementBonusMs = 2000;  // time limit given back by a placement
constexpr int32_t SquarePoints = 20;         // per cell of a solid square
constexpr int32_t BlastPoints = 10;

bool IsLineContent(int8_t content) { return (content >= 1 && content <= 6) || content == CellBomb; }

// Starts the removal of a cell by a square or a line.
void RemoveCell(BoardCell& cell, int timer) {
    // Kept because StepBoardAnimations still needs it: at the end of the countdown a nonzero value
    // counts as a cleared box, and a bomb removed this way explodes on the way down.
    cell.removedContent = cell.content;
    cell.content = CellEmpty;
    cell.removalKind = RemovalByLine;
    cell.removalTimer = static_cast<int8_t>(timer);
}

// Tries the widest squares first and empties each one as it is found, so its cells cannot pay
// again within a smaller or overlapping square. A solid 6 by 6 pays 36 * 20 = 720 points once, and
// nothing for the 5 by 5 squares inside it.
void RemoveSquares() {
    for (int s = 6; s >= 4; --s) {
        for (int x0 = 0; x0 <= BoardSize - s; ++x0) {
            for (int y0 = 0; y0 <= BoardSize - s; ++y0) {
                const int8_t c = BoardAt(x0, y0).content;
                if (c == CellEmpty || c == CellBlocker) continue;
                bool solid = true;
                for (int x = x0; x < x0 + s && solid; ++x)
                    for (int y = y0; y < y0 + s && solid; ++y) solid = BoardAt(x, y).content == c;
                if (!solid) continue;
                ++Game.squaresCleared;
                GameEventNote(GameEventSquareCleared, x0, y0, s, SquarePoints * s * s);
                for (int x = x0; x < x0 + s; ++x) {
                    for (int y = y0; y < y0 + s; ++y) {
                        RemoveCell(BoardAt(x, y), 100 - static_cast<int>(GameRandomBelow(40)));
                        AddPendingPoints(SquarePoints);
                    }
                }
            }
        }
    }
}

bool BombAt(int x, int y) {
    return x >= 0 && x < BoardSize && y >= 0 && y < BoardSize && BoardAt(x, y).content == CellBomb;
}

// Of two touching bombs only the first in scan order goes off here. Its blast moves the other from
// content to removedContent, so BombAt no longer sees it, and StepBoardAnimations explodes it
// later as a chain.
void BlastNeighbouringBombs() {
    for (int x = 0; x < BoardSize; ++x) {
        for (int y = 0; y < BoardSize; ++y) {
            if (!BombAt(x, y)) continue;
            if (BombAt(x - 1, y) || BombAt(x + 1, y) || BombAt(x, y - 1) || BombAt(x, y + 1)) BlastAt(x, y);
        }
    }
}

// Judges all columns and rows before emptying a cell; otherwise removing a column would break the
// rows that cross it. The weighted count n sets both the progress events and the points per cell,
// while linesCleared and the event count each line once.
void RemoveFullLines() {
    bool columnFull[BoardSize];
    bool rowFull[BoardSize];
    int n = 0;
    for (int i = 0; i < BoardSize; ++i) {
        bool colFull = true, colSame = true, rFull = true, rSame = true;
        const int8_t colFirst = BoardAt(i, 0).content;
        const int8_t rowFirst = BoardAt(0, i).content;
        for (int j = 0; j < BoardSize; ++j) {
            const int8_t c = BoardAt(i, j).content;
            const int8_t r = BoardAt(j, i).content;
            colFull = colFull && IsLineContent(c);
            colSame = colSame && c == colFirst;
            rFull = rFull && IsLineContent(r);
            rSame = rSame && r == rowFirst;
        }
        columnFull[i] = colFull;
        rowFull[i] = rFull;
        if (colFull) n += colSame ? 2 : 1;  // a single-colour line counts twice
        if (rFull) n += rSame ? 2 : 1;
    }
    if (n == 0) return;
    for (int i = 0; i < BoardSize; ++i)
        Game.linesCleared = static_cast<uint16_t>(Game.linesCleared + columnFull[i] + rowFull[i]);
    if (n > 9) n = 9;
    CountProgressEvents(n);
    Game.lineClearedOnce = true;

    // A cell in both a full column and a full row pays double, up to 9. A single-colour column
    // crossing a mixed row gives n = 2 + 1 = 3, so the shared cell pays 6 and the others 3; from n
    // = 5 the crossing stays at 9.
    const int32_t crossing = n * 2 < 9 ? n * 2 : 9;
    int lines = 0;
    int32_t points = 0;
    for (int i = 0; i < BoardSize; ++i) lines += columnFull[i] + rowFull[i];
    for (int x = 0; x < BoardSize; ++x) {
        for (int y = 0; y < BoardSize; ++y) {
            if (!columnFull[x] && !rowFull[y]) continue;
            // The removal spreads outwards from near the centre.
            RemoveCell(BoardAt(x, y), 100 - 8 * FastDistance(5, 5, x, y));
            const int32_t award = columnFull[x] && rowFull[y] ? crossing : n;
            AddPendingPoints(award);
            points += award;
        }
    }
    GameEventNote(GameEventLinesCleared, -1, -1, lines, points);
}

// Moves the fade by 8 a step towards 100 while the dispensers are shown and towards 0 otherwise.
// The limit is applied before the cast, so the stored value stays within 0 to 100.
void FadeShape(Shape& shape) {
    if (DispensersShown())
        shape.fade = static_cast<int8_t>(shape.fade + 8 < 100 ? shape.fade + 8 : 100);
    else
        shape.fade = static_cast<int8_t>(shape.fade - 8 > 0 ? shape.fade - 8 : 0);
}

// Turns the cells at once; turnProgress and turnSteps only describe the animation. A
// counter-clockwise turn arrives as three clockwise ones, so turns is 1 or 3, and the event
// carries that number.
void RotateHeld(int turns) {
    Shape& held = Game.held;
    if (Game.paused || !held.present) return;
    held.turnProgress = 0;
    held.turnSteps = static_cast<int8_t>(turns);
    for (int i = 0; i < turns; ++i) ShapeRotateClockwise(&held);
    Game.turnedOnce = true;
    GameEventNote(GameEventTurned, -1, -1, turns);
}

}  // namespace

void SwapWithDispenser(int k) {
    if (k < 0 || k >= DispenserCount) return;
    GameSession& g = Game;
    const uint32_t now = NowMs();
    // The unsigned difference stays right when the clock wraps. A shape taken at 1000 can be
    // exchanged or put back from 1700 on. With empty hands there is no wait, and putting a shape
    // back does not restart it.
    if (g.held.present && now - g.lastSwapTime < SwapRepeatMs) return;
    Shape& dispenser = g.dispensers[k];
    if (dispenser.present) {
        g.lastSwapTime = now;
        GameEventNote(g.held.present ? GameEventExchanged : GameEventTaken, k);
    } else if (g.held.present) {
        GameEventNote(GameEventPutBack, k);
    }
    const Shape taken = dispenser;
    dispenser = g.held;
    g.held = taken;
    ShapeUpdateExtents(&dispenser);
    ShapeFindPivot(&g.held);
    if (g.held.present) g.pickedUpOnce = true;
}

void RotateHeldClockwise() { RotateHeld(1); }

void RotateHeldCounterClockwise() { RotateHeld(3); }

bool PlaceHeldShape(int x0, int y0) {
    GameSession& g = Game;
    Shape& held = g.held;
    if (!held.present || !ShapeFitsAt(held, x0, y0)) return false;
    // Must come before the first change to the board or the held shape, so that the snapshot holds
    // the state the undo returns to.
    TakeSnapshot();

    const int32_t perBox = g.relaxing ? 1 : g.difficulty;
    int boxes = 0;
    for (int i = 0; i < ShapeGrid; ++i) {
        for (int j = 0; j < ShapeGrid; ++j) {
            int8_t& cell = held.cells[ShapeIndex(i, j)];
            if (cell == 0) continue;
            BoardAt(x0 + i, y0 + j).content = cell == CellBomb ? CellBomb : static_cast<int8_t>(1 + held.colour);
            cell = 0;
            AddPendingPoints(perBox);
            ++boxes;
        }
    }
    // The new cells must all be in place first. Clearing comes before UpdateFitFlags below, so the
    // flags are worked out on the board as the clears leave it.
    ResolveClears();
    ++g.shapesPlaced;

    if (!g.relaxing) {
        // Up to two seconds of the time limit come back, never beyond now,
        // and never taking time away from a limit that starts later.
        const uint32_t now = NowMs();
        // Signed, so a timerStart still in the future gives a negative value and is left alone.
        // With timerStart 10000, a placement at 15000 moves it to 12000, and one at 11500 moves it
        // only to 11500.
        const int32_t elapsed = static_cast<int32_t>(now - g.timerStart);
        if (elapsed > static_cast<int32_t>(PlacementBonusMs))
            g.timerStart += PlacementBonusMs;
        else if (elapsed > 0)
            g.timerStart = now;
    }

    held.present = 0;
    g.placedOnce = true;
    UpdateFitFlags();
    // Noted after the clears it caused, as their sounds come first.
    GameEventNote(GameEventPlaced, x0, y0, boxes, perBox * boxes);
    return true;
}

// The order decides what pays: cells taken by a square or a blast are already empty when lines are
// judged, so a row running through them is no longer full.
void ResolveClears() {
    RemoveSquares();
    BlastNeighbouringBombs();
    RemoveFullLines();
}

void BlastAt(int x, int y) {
    if (x < 0 || x >= BoardSize || y < 0 || y >= BoardSize) return;
    GameEventNote(GameEventBombBlasted, x, y, 0, BlastPoints);
    AddPendingPoints(BlastPoints);
    ++Game.bombsBlasted;
    for (int u = x - 5; u <= x + 5; ++u) {
        if (u < 0 || u >= BoardSize) continue;
        for (int v = y - 5; v <= y + 5; ++v) {
            if (v < 0 || v >= BoardSize) continue;
            // Distance in half cells: below 6 is exactly the 5 by 5 square.
            const int32_t f = FastDistance(2 * u, 2 * v, 2 * x, 2 * y);
            if (f >= 7) continue;
            BoardCell& cell = BoardAt(u, v);
            // Cells further out get a longer countdown: 58 at the bomb, 72 at f = 2 and 100 at f =
            // 6, which still fits int8_t. Cells at f = 6 get only the animation and keep their
            // content.
            cell.removalTimer = static_cast<int8_t>(7 * f + 58);
            cell.removalKind = RemovalByBlast;
            if (f < 6) {
                if (cell.content == CellBlocker) ++Game.blockersCleared;
                cell.removedContent = cell.content;
                cell.content = CellEmpty;
            }
        }
    }
    // The bomb that went off neither explodes again nor counts as a cleared box.
    BoardAt(x, y).removedContent = 0;
}

void StepBoardAnimations() {
    GameSession& g = Game;
    for (Shape& d : g.dispensers) {
        if (!d.present) continue;
        // Ends a turn still in progress when its shape was put back, as only the held shape may be
        // shown turning.
        d.turnProgress = 100;
        FadeShape(d);
    }
    if (g.held.present) FadeShape(g.held);

    bool blasted = false;
    for (int x = 0; x < BoardSize; ++x) {
        for (int y = 0; y < BoardSize; ++y) {
            BoardCell& cell = BoardAt(x, y);
            if (cell.removalTimer <= 0) continue;
            // A step takes 5, and a timer below 6 goes straight to 0 rather than negative. A timer
            // of 100 thus reaches 5 after 19 steps and ends on the 20th.
            if (cell.removalTimer < 6) {
                cell.removalTimer = 0;
                cell.removalKind = RemovalByLine;
            } else {
                cell.removalTimer = static_cast<int8_t>(cell.removalTimer - 5);
                // A bomb left at 72 by a neighbour's blast drops to 27 after nine steps and
                // explodes here. BlastAt clears its removedContent and restarts its timer at 58,
                // so it neither repeats nor ends in this step.
                if (cell.removalTimer < 30 && cell.removedContent == CellBomb) {
                    BlastAt(x, y);
                    blasted = true;
                }
            }
            if (cell.removalTimer == 0) {
                if (cell.removedContent != 0) ++g.boxesCleared;
                cell.removedContent = 0;
            }
        }
    }
    // A chain explosion frees cells: shapes marked as fitting nowhere may fit now.
    if (blasted) UpdateFitFlags();
}

void WipeBoard() {
    for (int x = 0; x < BoardSize; ++x) {
        for (int y = 0; y < BoardSize; ++y) {
            BoardCell& cell = BoardAt(x, y);
            const int32_t d = FastDistance(2 * x, 2 * y, 9, 9);  // from the centre, in half cells
            cell.removedContent = cell.content;
            cell.content = CellEmpty;
            cell.removalKind = RemovalByBlast;
            // Nearer cells finish sooner: d = 4 gives 70, and from d = 10 the value is held at 100
            // to stay within int8_t and the usual countdown range.
            cell.removalTimer = static_cast<int8_t>(5 * d + 50 < 100 ? 5 * d + 50 : 100);
        }
    }
}
