// Game feedback: the scene's side of the rules' events (sounds, the buzz of a placement or a clear, the level-up fade), and the one way the scene makes moves.
//
// The rules report what an operation did as events (rules/game_events.h);
// every input the in-game screens turn into a move goes through ScenePlayMove,
// and the game's time through SceneAdvance, so that each call's events are
// seen and shown right after it.
#pragma once

#include <cstdint>

#include "core/game_sounds.h"
#include "rules/game_events.h"
#include "rules/game_play.h"

// Where the scene's sounds go: PlayEffect, or a listener in its place (null: PlayEffect again).
void SceneSoundsRoute(void (*play)(int slot, int flags));
// Plays one of the game's sounds (GameSound..., with its play flags) by that route.
void ScenePlaySound(int slot, int flags);

// The carried shape's turn as the scene eases it in: a turn (GameEventTurned)
// starts it again from 0 in its direction, a shape taken, exchanged, put back,
// placed or undone is at rest. Drawing moves progress on to 100.
struct SceneTurn {
    int8_t progress = 100;  // 100: at rest
    int8_t steps = 1;       // 1 after a clockwise turn, 3 after a counter-clockwise one
};
extern SceneTurn CarriedTurn;

// Turns a list of the rules' events into sounds and the level-up fade and,
// when felt, the device's buzz for a placement, a clear and a refused placement.
void SceneShowGameEvents(const GameEventList& events, bool felt);

// A move of the game: GamePlayMove, then its events shown (felt in the player's own game).
bool ScenePlayMove(GameMove move);
// The move an input asked for (a turn, a take or put back, a placement), or
// the example player chose, waiting for the next play frame to carry it out;
// kind MoveNone when none waits. The scene's own, never the game's.
extern GameMove PendingMove;
// The placement that sets the held shape's pivot box on board cell (x, y).
GameMove ScenePlaceAt(int cellX, int cellY);
// Carries out the pending move through ScenePlayMove and clears it. True when
// a shape was placed.
bool ScenePlayPending();
// The game's time up to now (GameAdvance), then its events shown.
void SceneAdvance(uint32_t now);
