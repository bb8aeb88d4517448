// Starting a game: a fresh board for the mode chosen, or the saved game continued.
#include "rules/game_start.h"

#include "core/clock.h"
#include "rules/board.h"
#include "rules/fits.h"
#include "rules/info_tips.h"
#include "rules/levels.h"
#include "rules/saved_game.h"

bool StartGame(bool continueSaved) {
    GameSession& g = Game;
    const bool loaded = continueSaved && LoadSavedGame();
    // Any start of the player's own game discards the saved game, so a save is
    // continued once. The example game leaves the file alone: watching it must
    // not cost the player a game saved for later. Its undo snapshot still starts
    // empty.
    if (g.playerControlled)
        EraseSavedGame();
    else
        DiscardSnapshot();

    ApplyHintsOption();
    NewGameTips();
    ResetHintMarks(loaded);

    if (!loaded) {
        for (BoardCell& cell : g.board.cells) cell = BoardCell{};
        if (!g.relaxing) {
            if (g.difficulty == DifficultyMedium) {
                BoardAt(4, 4).content = CellBlocker;
            } else if (g.difficulty == DifficultyHard) {
                BoardAt(0, 0).content = CellBlocker;
                BoardAt(0, 8).content = CellBlocker;
                BoardAt(8, 0).content = CellBlocker;
                BoardAt(8, 8).content = CellBlocker;
            }
        }
        for (Shape& d : g.dispensers) ShapeClear(&d);
        ShapeClear(&g.held);

        g.progress = g.relaxing ? 8 : 4 * (g.difficulty + 2);
        AddProgress(0);  // the first level, without the level-up fade
        g.boxesCleared = 0;
        g.shapesPlaced = 0;
        g.score = 0;
        g.restoreCount = 0;
        g.pendingPoints = 0;
        g.playTicks = 0;
        g.progressEvents = 0;
        g.baseTimeLimit = 5000 - 450 * g.difficulty;
    }

    UpdateFitFlags();

    g.timerStart = NowMs();
    g.lastStepTime = g.timerStart;
    // The game's own time starts now, and nothing of an earlier game's times
    // is left to decide this one's moves (the undo rule, the exchange pause).
    g.clockRunning = true;
    g.clock = g.timerStart;
    g.startTime = g.timerStart;
    g.paused = false;
    g.lastSwapTime = g.timerStart - 1000;
    g.lastPlacementTime = g.timerStart - 60000;
    g.lastUndoTime = 0;
    g.undoTimeValid = false;
    g.timeLimit = 0;
    g.timeLeft = 0;
    g.preferredDispenser = -1;
    g.newShapeRequested = false;
    g.limitHeld = false;
    g.ended = false;
    return loaded;
}

void GameModeSet(GameMode mode) {
    GameSession& g = Game;
    g.relaxing = mode == GameModeRelaxing;
    switch (mode) {
    case GameModeMedium:
        g.difficulty = DifficultyMedium;
        break;
    case GameModeHard:
    case GameModeRelaxing:
        g.difficulty = DifficultyHard;
        break;
    case GameModeExample:
        g.difficulty = DifficultyExample;
        break;
    default:
        g.difficulty = DifficultyEasy;
        break;
    }
}

void StartNewGame(GameMode mode, uint32_t seed) {
    GameModeSet(mode);
    GameSeed(seed);
    StartGame(false);
}
