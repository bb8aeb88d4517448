// Playing a game: moves at their times, and the game's own time between them.
#include "rules/game_play.h"

#include <cstring>

#include "core/clock.h"
#include "core/messages.h"
#include "rules/board.h"
#include "rules/dealer.h"
#include "rules/example_player.h"
#include "rules/fits.h"
#include "rules/game_events.h"
#include "rules/game_record.h"
#include "rules/move_rules.h"
#include "rules/saved_game.h"
#include "rules/time_limit.h"

namespace {

// Holds the clock at each instant the game runs, and gives it back as it was.
struct ClockAt {
    bool wasHeld = ClockHeld();
    uint32_t before = NowMs();
    void At(uint32_t t) { ClockHold(t); }
    ~ClockAt() {
        if (wasHeld)
            ClockHold(before);
        else
            ClockRelease();
    }
};

bool Later(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) > 0; }

// No removal runs and every fade has reached its end: a paused board whose
// next steps would change nothing.
bool BoardAtRest() {
    const GameSession& g = Game;
    for (const BoardCell& c : g.board.cells)
        if (c.removalTimer > 0) return false;
    const int8_t fadeEnd = DispensersShown() ? 100 : 0;
    for (const Shape& s : g.dispensers)
        if (s.present && (s.fade != fadeEnd || s.turnProgress != 100)) return false;
    return !g.held.present || g.held.fade == fadeEnd;
}

// The first instant from `from` on at which something is due, or false when
// nothing is due up to `now`.
bool NextDue(uint32_t from, uint32_t now, uint32_t* due) {
    const GameSession& g = Game;
    uint32_t t;
    if (g.paused || g.ended) {
        // Paused, or ended with nothing left to count: nothing changes the game
        // until the next move, however long it takes.
        if (BoardAtRest() && (g.paused || g.pendingPoints == 0)) return false;
    }
    if (g.paused) {
        t = from - g.lastPausedStep >= PausedStepMs ? from : g.lastPausedStep + PausedStepMs;
    } else {
        t = from - g.lastStepTime > GameStepMs ? from : g.lastStepTime + GameStepMs + 1;
        if (!g.ended) {
            const int c = CountShapesPresent();
            uint32_t limit;
            if (c == 0 || g.newShapeRequested) {
                limit = from;
            } else if (g.limitHeld) {
                limit = t;  // a held limit never runs out
            } else {
                const int32_t timeLimit = g.relaxing ? g.baseTimeLimit / 4 : g.baseTimeLimit + (c / 2) * c * c * 85;
                const uint32_t end = g.timerStart + static_cast<uint32_t>(timeLimit);
                limit = static_cast<int32_t>(end - from) < 0 ? from : end + 1;
            }
            if (Later(t, limit)) t = limit;
        }
    }
    if (Later(t, now)) return false;
    *due = t;
    return true;
}

// Ends the game and notes how.
void EndAs(GameOverHow how, MsgId message) {
    GameEnd(MsgText(message), how == GameOverSaved);
    GameEventNote(GameEventGameOver, -1, -1, how);
}

// One instant of the game's time, with the clock held at it.
void RunInstant(uint32_t t) {
    GameSession& g = Game;
    if (g.paused) {
        if (t - g.lastPausedStep >= PausedStepMs) {
            StepBoardAnimations();
            g.lastPausedStep = t;
        }
        return;
    }
    if (t - g.lastStepTime > GameStepMs) GameStepNow();
    if (g.ended) return;
    if (g.limitHeld) g.timerStart = t - g.limitHeldElapsed;
    if (RunTimeLimit(CountShapesPresent()) != TimeLimitGameOver) return;
    // The example game never touches the player's saved game.
    if (g.playerControlled) EraseSavedGame();
    EndAs(GameOverNoRoom, g.playerControlled ? MsgEndGameOver : MsgEndExampleOver);
}

void DealFirstShapes() {
    const int deals = Game.relaxing ? 5 : 1;
    for (int i = 0; i < deals; ++i) DealShape();
}

// The pause key (1) or the menu key (2) has been used.
void MarkKeyHint(int key) {
    if (key == 1) Game.pauseKeyUsed = true;
    if (key == 2) Game.menuKeyUsed = true;
}

// The saved game continued (StartGame), or a new game when it cannot be.
bool ContinueSaved() {
    const bool continued = StartGame(true);
    if (!continued) DealFirstShapes();
    return continued;
}

bool CarryOut(const GameMove& move) {
    GameSession& g = Game;
    if (move.kind == MoveUndo) {
        return g.playerControlled && !g.ended && UndoLastMove();
    }
    if (g.ended) return false;
    switch (move.kind) {
    case MoveTurnClockwise:
    case MoveTurnCounterClockwise: {
        if (g.paused || !g.held.present) return false;
        if (move.kind == MoveTurnClockwise)
            RotateHeldClockwise();
        else
            RotateHeldCounterClockwise();
        return true;
    }
    case MoveDispenser: {
        if (move.a < 0 || move.a >= DispenserCount) return false;
        const Shape before = g.held;
        const uint32_t swapBefore = g.lastSwapTime;
        SwapWithDispenser(move.a);
        return before.present != g.held.present || swapBefore != g.lastSwapTime ||
               std::memcmp(&before, &g.held, sizeof before) != 0;
    }
    case MovePlace: {
        if (!PlaceHeldShape(move.a, move.b)) return false;
        if (!g.playerControlled) {
            ++g.examplePlacements;
            if (g.examplePlacements > ExamplePlacementLimit) EndAs(GameOverEnoughExample, MsgEndEnoughExample);
        }
        return true;
    }
    case MoveAskShape:
        if (move.a < 0 || move.a >= DispenserCount || g.held.present || g.dispensers[move.a].present) return false;
        g.preferredDispenser = move.a;
        g.newShapeRequested = true;
        return true;
    case MovePause:
        MarkKeyHint(move.a);
        g.pauseOffset = NowMs() - g.timerStart + 100;
        if (!g.paused) g.lastPausedStep = NowMs() - PausedStepMs;
        g.paused = true;
        return true;
    case MoveResume:
        if (!g.paused) return false;
        MarkKeyHint(move.a);
        g.timerStart = NowMs() - g.pauseOffset;
        g.paused = false;
        return true;
    case MoveThink:
        if (g.playerControlled) return false;
        ExampleThinkNow();
        return true;
    case MoveQuit:
        if (g.playerControlled) EraseSavedGame();
        EndAs(GameOverQuit, MsgEndQuitGame);
        g.endedByQuit = true;
        return true;
    case MoveSave:
        if (!g.playerControlled) return false;
        if (move.a == 0) {
            // The file could not be written: the snapshot was taken all the same.
            TakeSnapshot();
            return true;
        }
        EndAs(GameOverSaved, MsgEndGameSaved);
        return true;
    case MoveEndExample:
        if (g.playerControlled) return false;
        EndAs(GameOverExampleEnded, MsgEndExampleEnded);
        return true;
    case MoveContinue:
        // A recording's continue: the game is saved and continued at once, as
        // the player's save and later continue did. Only while the saved game
        // stays in memory, so no file of the player's is touched.
        if (!g.playerControlled || SavedGameUsesFiles() || !SavedGameWrite(nullptr, 0)) return false;
        return ContinueSaved();
    case MoveHoldLimit:
        if ((move.a != 0) == g.limitHeld) return false;
        g.limitHeld = move.a != 0;
        if (g.limitHeld)
            g.limitHeldElapsed = NowMs() - g.timerStart;
        else
            g.timerStart = NowMs() - g.limitHeldElapsed;
        return true;
    default:
        return false;
    }
}

}  // namespace

void GameSetBestScore(int32_t best) { Game.bestScore = best > 0 ? best : 0; }

void GameBegin(GameMode mode, uint32_t seed) {
    GameEventScope events;
    StartNewGame(mode, seed);
    DealFirstShapes();
    RecordBegin();
}

bool GameContinue() {
    GameEventScope events;
    const bool continued = ContinueSaved();
    // A continued game's recording is GameResume's to take on.
    if (continued)
        RecordDrop();
    else
        RecordBegin();
    return continued;
}

void GameAdvance(uint32_t now) {
    GameSession& g = Game;
    GameEventScope events;
    if (!g.clockRunning || !Later(now, g.clock)) return;
    ClockAt clock;
    uint32_t t = 0;
    while (Later(now, g.clock) && NextDue(g.clock + 1, now, &t)) {
        clock.At(t);
        RunInstant(t);
        g.clock = t;
    }
    g.clock = now;
    clock.At(now);
    if (g.limitHeld && !g.paused) g.timerStart = now - g.limitHeldElapsed;
    if (!g.paused && !g.ended) ComputeTimeLimit(CountShapesPresent());
}

bool GamePlayMove(GameMove move) {
    GameEventScope events;
    GameAdvance(NowMs());
    const bool changed = CarryOut(move);
    if (!changed) GameEventNote(GameEventRefused, -1, -1, move.kind);
    // A refused move changes nothing and is not kept, but for the undo key:
    // one too late gives up the move for good.
    if (changed || move.kind == MoveUndo) RecordMove(move.kind, move.a, move.b);
    return changed;
}

void GameEnd(const char* message, bool bySave) {
    GameSession& g = Game;
    WipeBoard();
    std::strncpy(g.endMessage, message ? message : "", sizeof g.endMessage - 1);
    g.endMessage[sizeof g.endMessage - 1] = '\0';
    // The score never goes below zero, as in the count-up.
    const int32_t total = g.score + g.pendingPoints;
    g.score = total > 0 ? total : 0;
    g.pendingPoints = 0;
    g.ended = true;
    g.endedBySave = bySave;
    g.endedByQuit = false;
    g.endTime = NowMs();
}

void GameStepNow() {
    GameSession& g = Game;
    ++g.steps;
    g.lastStepTime = NowMs();
    if (!g.paused && !g.ended) {
        g.playTicks++;
        if (g.playerControlled) CheckHints();
    }
    StepBoardAnimations();
    MovePendingPoints();
}

ExampleFrameResult ExamplePlayFrame(ExampleHand* hand) {
    GameSession& g = Game;
    GameAdvance(NowMs());
    if (g.ended) return g.examplePlacements > ExamplePlacementLimit ? ExampleFrameEnough : ExampleFrameNoMove;
    if (hand->move.kind == MoveNone) {
        if (ExampleThinkDue() && GamePlayMove(GameMove{MoveThink, 0, 0})) hand->move = ExampleMoveChosen();
        return ExampleFramePlaying;
    }
    int tx = 0;
    int ty = 0;
    ExampleMoveTarget(hand->move, hand->pointer, &tx, &ty);
    if (!MovePointerTowards(&hand->pointer, tx, ty)) return ExampleFramePlaying;
    const GameMove move = hand->move;
    hand->move = GameMove{};
    GamePlayMove(move);
    if (g.ended) return g.examplePlacements > ExamplePlacementLimit ? ExampleFrameEnough : ExampleFrameNoMove;
    return ExampleFramePlaying;
}
