// Game hooks: the defaults that stand in until the screens install their own.
#include "rules/game_hooks.h"

// Holds the one table of callbacks and forwards the rules' calls through it. Each forwarder tests
// its own member first: without one, the two queries answer a constant and the other three do
// nothing, so a partly filled table works.
GameHooks GameHooksInstalled = {};

void GameHooksReset() { GameHooksInstalled = GameHooks{}; }

void GamePlayEffect(int slot, int flags) {
    if (GameHooksInstalled.playEffect) GameHooksInstalled.playEffect(slot, flags);
}

void GameRequestFade() {
    if (GameHooksInstalled.requestFade) GameHooksInstalled.requestFade();
}


void GameRegisterTouchRegions() {
    if (GameHooksInstalled.registerTouchRegions) GameHooksInstalled.registerTouchRegions();
}

int32_t GameBestScore() { return GameHooksInstalled.bestScore ? GameHooksInstalled.bestScore() : 0; }
