// The time limit: dealing a shape when it runs out, or dropping a blocker when no dispenser is free.
#include "rules/time_limit.h"

#include "core/clock.h"
#include "core/random.h"
#include "rules/board.h"
#include "rules/dealer.h"
#include "rules/fits.h"
#include "rules/game_events.h"

namespace {
constexpr int32_t BlockerPenalty = 30;
constexpr uint32_t RequestedShapeMs = 1200;  // added to the limit when the player asks for a shape
}  // namespace

void ComputeTimeLimit(int shapesPresent) {
    GameSession& g = Game;
    // The halving is a whole-number division, so 0 or 1 shape adds nothing, 2 add 1 * 2 * 2 * 85 =
    // 340 ms and 3 add 765 ms.
    const int32_t c = shapesPresent;
    // The more shapes wait, the longer the next one takes.
    g.timeLimit = g.relaxing ? g.baseTimeLimit / 4 : g.baseTimeLimit + (c / 2) * c * c * 85;
    // The unsigned sum may wrap with the clock; the signed cast still gives the right difference.
    const int32_t left = static_cast<int32_t>(g.timerStart + static_cast<uint32_t>(g.timeLimit) - NowMs());
    // Exactly 0 ms left has not run out yet; any overrun reads -1.
    g.timeLeft = left < -1 ? -1 : left;
}

void RestartTimeLimit() {
    GameSession& g = Game;
    g.timerStart = NowMs();
    g.newShapeRequested = false;
    if (g.baseTimeLimit > 10) g.baseTimeLimit -= 10;
}

bool DropBlocker(int* cell) {
    int candidate = -1;
    for (int y = 0; y < BoardSize; ++y) {
        for (int x = 0; x < BoardSize; ++x) {
            if (BoardAt(x, y).content != CellEmpty) continue;
            if (candidate < 0 || GameRandomRange(0, 20) == 0) candidate = BoardIndex(x, y);
        }
    }
    if (candidate < 0) return false;
    Game.board.cells[candidate].content = CellBlocker;
    if (cell) *cell = candidate;
    UpdateFitFlags();
    return true;
}

TimeLimitResult RunTimeLimit(int shapesPresent) {
    GameSession& g = Game;
    ComputeTimeLimit(shapesPresent);
    const bool ranOut = g.timeLeft < 0;
    if (!ranOut && shapesPresent != 0 && !g.newShapeRequested) return TimeLimitNothing;

    TimeLimitResult result;
    if (g.newShapeRequested) g.timerStart += RequestedShapeMs;
    int dealt = -1;
    if (DealShape(&dealt)) {
        GameEventNote(GameEventShapeDealt, dealt);
        result = TimeLimitDealt;
    } else if (UpdateFitFlags() == 0) {
        result = TimeLimitGameOver;
    } else if (!g.relaxing) {
        int cell = -1;
        DropBlocker(&cell);
        const int x = cell < 0 ? -1 : cell / BoardSize;
        const int y = cell < 0 ? -1 : cell % BoardSize;
        GameEventNote(GameEventBlockerDropped, x, y, 0, -BlockerPenalty);
        AddPendingPoints(-BlockerPenalty);
        result = TimeLimitBlocker;
    } else {
        result = TimeLimitWaiting;
    }
    // A shape asked for that could not be dealt (Relaxing keeps five at most)
    // is not asked for again at every instant, each time adding to the limit.
    g.newShapeRequested = false;
    if (ranOut) RestartTimeLimit();
    return result;
}
