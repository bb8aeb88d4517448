// Example player: a simple placement heuristic and a pointer that glides to where the stylus would touch.
#include "rules/example_player.h"

#include "core/clock.h"
#include "rules/fits.h"
#include "rules/game_events.h"
#include "rules/move_rules.h"
#include "rules/time_limit.h"
#include "core/random.h"

namespace {

constexpr uint32_t FirstThinkDelayMs = 1100;
constexpr uint32_t FastestThinkDelayMs = 20;
constexpr uint32_t ThinkDelayStepMs = 8;
constexpr int PointerRestFrames = 4;
constexpr int PointerMinStep = 7;

enum { ThinkChoose = 0, ThinkTake = 1, ThinkPlace = 2 };

// Writes the shape's boxes into the grid at (x0, y0) as 2s; the placement
// must fit (ShapeFitsAt), so every box lies on the board.
void LayShape(uint8_t grid[BoardCells], const Shape& shape, int x0, int y0) {
    for (int i = 0; i < ShapeGrid; ++i)
        for (int j = 0; j < ShapeGrid; ++j)
            if (shape.cells[ShapeIndex(i, j)] != 0) grid[BoardIndex(x0 + i, y0 + j)] = 2;
}

// One pointer coordinate a sixth of the way towards its target, at least 7
// pixels. False when it is already within 8 pixels.
bool StepTowards(ExamplePointer* pointer, int16_t* position, int target) {
    const int32_t gap = *position - target;
    if (AbsOf(gap) < 8) return false;
    pointer->wait = PointerRestFrames;
    const float d = static_cast<float>(gap) * (1.0f / 6.0f);
    const int32_t step = static_cast<int32_t>(d);
    if (d > 0) *position = static_cast<int16_t>(*position - MaxOf(PointerMinStep, step));
    if (d < 0) *position = static_cast<int16_t>(*position - MinOf(-PointerMinStep, step));
    return true;
}

}  // namespace

void StartExample(int returnScreen) {
    GameSession& g = Game;
    g.playerControlled = false;
    g.returnScreen = static_cast<uint8_t>(returnScreen);
    g.examplePlacements = 0;
    g.thinkDelay = FirstThinkDelayMs;
    g.lastThinkTime = NowMs();
    g.thinkState = ThinkChoose;
}

void StopExample() { Game.playerControlled = true; }

GameMove ExampleThink() {
    GameSession& g = Game;
    GameMove move;
    switch (g.thinkState) {
    case ThinkChoose: {
        int k = GameRandomRange(0, 4);
        for (int i = 0; i < 10; ++i)
            if (!g.dispensers[k].present) k = GameRandomRange(0, 4);
        if (g.dispensers[k].present && CountFits(g.dispensers[k]) > 0) {
            g.chosenDispenser = k;
            g.thinkState = ThinkTake;
        }
        break;
    }
    case ThinkTake:
        // Takes the shape; one still held from a failed placement goes back.
        move = GameMove{MoveDispenser, static_cast<int8_t>(g.chosenDispenser), 0};
        g.thinkState = ThinkPlace;
        break;
    case ThinkPlace: {
        if (!g.held.present) {  // the take did not happen: choose again
            g.thinkState = ThinkChoose;
            break;
        }
        int x0 = 0;
        int y0 = 0;
        if (FindBestPlacement(&g.held, &x0, &y0)) {
            move = GameMove{MovePlace, static_cast<int8_t>(x0), static_cast<int8_t>(y0)};
            g.thinkState = ThinkChoose;
        } else {
            // One visible turn at a time, until the best placement needs none.
            move = GameMove{MoveTurnClockwise, 0, 0};
        }
        break;
    }
    default:
        g.thinkState = ThinkChoose;
        break;
    }
    return move;
}

bool ExampleThinkDue() {
    const GameSession& g = Game;
    return NowMs() - g.lastThinkTime > g.thinkDelay;
}

void ExampleThinkNow() {
    GameSession& g = Game;
    const GameMove move = ExampleThink();
    g.lastThinkTime = NowMs();
    if (g.thinkDelay > FastestThinkDelayMs) g.thinkDelay -= ThinkDelayStepMs;
    if (move.kind != MoveNone) GameEventNote(GameEventExampleMove, move.a, move.b, move.kind);
}

GameMove ExampleMoveChosen() {
    const GameEventList& events = GameEventsLast();
    for (int i = events.count - 1; i >= 0; --i) {
        const GameEvent& e = events.events[i];
        if (e.kind == GameEventExampleMove) return GameMove{static_cast<uint8_t>(e.size), e.x, e.y};
    }
    return GameMove{};
}

bool FindBestPlacement(Shape* shape, int* x0, int* y0) {
    uint8_t board[BoardCells];
    for (int i = 0; i < BoardCells; ++i) board[i] = Game.board.cells[i].content != CellEmpty ? 1 : 0;

    int32_t best = -1;
    int bestX = 0, bestY = 0, bestTurn = 0;
    for (int turn = 0; turn < 4; ++turn) {
        for (int y = 0; y < BoardSize; ++y) {
            for (int x = 0; x < BoardSize; ++x) {
                // The grid holds 1 exactly where the board is occupied, so
                // the board's own fit test decides where the shape can lie.
                if (!ShapeFitsAt(*shape, x, y)) continue;
                uint8_t grid[BoardCells];
                for (int i = 0; i < BoardCells; ++i) grid[i] = board[i];
                LayShape(grid, *shape, x, y);
                const int32_t s = ScorePlacement(grid);
                if (s > best) {  // the first of equal scores wins
                    best = s;
                    bestX = x;
                    bestY = y;
                    bestTurn = turn;
                }
            }
        }
        ShapeRotateClockwise(shape);
    }
    if (best < 0 || bestTurn != 0) return false;
    *x0 = bestX;
    *y0 = bestY;
    return true;
}

int32_t ScorePlacement(const uint8_t grid[BoardCells]) {
    int32_t score = 0;
    for (int i = 0; i < BoardSize; ++i) {
        bool rowFull = true, rowEmpty = true, columnFull = true, columnEmpty = true;
        for (int j = 0; j < BoardSize; ++j) {
            const uint8_t r = grid[BoardIndex(j, i)];
            const uint8_t c = grid[BoardIndex(i, j)];
            rowFull = rowFull && r != 0;
            rowEmpty = rowEmpty && r == 0;
            columnFull = columnFull && c != 0;
            columnEmpty = columnEmpty && c == 0;
        }
        score += (rowFull ? 20 : 0) + (columnFull ? 20 : 0) + (rowEmpty ? 10 : 0) + (columnEmpty ? 10 : 0);
    }
    // Equal neighbours, reading row by row and then column by column, each
    // reading carried on from one line to the next and starting against 0.
    uint8_t previous = 0;
    for (int y = 0; y < BoardSize; ++y) {
        for (int x = 0; x < BoardSize; ++x) {
            const uint8_t v = grid[BoardIndex(x, y)];
            if (v == previous) ++score;
            previous = v;
        }
    }
    previous = 0;
    for (int i = 0; i < BoardCells; ++i) {  // the cell order is column by column
        if (grid[i] == previous) ++score;
        previous = grid[i];
    }
    return score;
}

bool MovePointerTowards(ExamplePointer* pointer, int tx, int ty) {
    const bool movedX = StepTowards(pointer, &pointer->x, tx);
    const bool movedY = StepTowards(pointer, &pointer->y, ty);
    if (movedX || movedY) return false;
    if (pointer->wait < 1) return true;
    --pointer->wait;
    return false;
}

void ExampleMoveTarget(const GameMove& move, const ExamplePointer& pointer, int* tx, int* ty) {
    const GameSession& g = Game;
    *tx = pointer.x;
    *ty = pointer.y;
    switch (move.kind) {
    case MoveTurnClockwise:
        // Up onto the board if the pointer is lower.
        *ty = MinOf(pointer.y, 228);
        break;
    case MoveDispenser:
        *tx = 41 * (move.a + 1);
        *ty = 296;
        break;
    case MovePlace:
        // The centre of the cell that receives the pivot box.
        *tx = 24 * (move.a + g.held.pivotX + 1);
        *ty = 24 * (move.b + g.held.pivotY) + 63;
        break;
    default:
        break;  // no travel
    }
}
