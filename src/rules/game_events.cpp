// Game events: the bounded list of what the last operation did.
#include "rules/game_events.h"

namespace {
GameEventList Events;
int ScopeDepth = 0;

// Clamps to the int8_t range instead of wrapping: 200 is kept as 127.
int8_t Small(int v) { return static_cast<int8_t>(v < -128 ? -128 : v > 127 ? 127 : v); }
}  // namespace

const GameEventList& GameEventsLast() { return Events; }

void GameEventsClear() {
    Events.count = 0;
    Events.lost = 0;
}

void GameEventNote(GameEventKind kind, int x, int y, int size, int32_t points) {
    // A full list keeps its oldest events; the count of lost ones stops at 65535 rather than
    // wrapping to 0.
    if (Events.count >= GameEventCapacity) {
        if (Events.lost < UINT16_MAX) ++Events.lost;
        return;
    }
    GameEvent& e = Events.events[Events.count++];
    e.kind = kind;
    e.x = Small(x);
    e.y = Small(y);
    e.size = Small(size);
    e.points = points;
}

bool GameEventsHave(GameEventKind kind) {
    for (int i = 0; i < Events.count; ++i)
        if (Events.events[i].kind == kind) return true;
    return false;
}

GameEventScope::GameEventScope() {
    // Only a scope opened at depth 0 clears, so nested operations add to the outer one's list.
    if (ScopeDepth++ == 0) GameEventsClear();
}

GameEventScope::~GameEventScope() { --ScopeDepth; }
