// Game events: what the rules' operations did, kept for the scene to turn into sounds, fades and panels.
//
// The rules never call up into screens. An operation (GameBegin, GameContinue,
// GamePlayMove, GameAdvance, a replay's run) notes what happened in a small
// bounded list, in the order it happened, and the scene reads the list after
// the call. The outermost operation clears the list as it begins, so after a
// call the list holds that call's events and nothing older. Lower-level calls
// (a test that places a shape directly) add to whatever the list holds.
#pragma once

#include <cstdint>

enum GameEventKind : uint8_t {
    GameEventNone = 0,
    GameEventTaken = 1,            // x: the dispenser a shape was taken from (the hand was empty)
    GameEventExchanged = 2,        // x: the dispenser whose shape was exchanged with the held one
    GameEventPutBack = 3,          // x: the empty dispenser the held shape went back into
    GameEventTurned = 4,           // size: quarter turns clockwise (1, or 3 for counter-clockwise)
    GameEventPlaced = 5,           // x, y: where the shape's cell (0, 0) went; size: its boxes; points
    GameEventSquareCleared = 6,    // x, y: the square's top-left cell; size: its width; points
    GameEventLinesCleared = 7,     // size: the rows and columns removed; points
    GameEventBombBlasted = 8,      // x, y: the bomb; points
    GameEventShapeDealt = 9,       // x: the dispenser the time limit dealt into
    GameEventBlockerDropped = 10,  // x, y: the blocker (-1 when the board had no room); points (negative)
    GameEventLevelUp = 11,         // size: the new level (the board's tiles change)
    GameEventUndone = 12,          // points (negative: the undo's cost)
    GameEventRefused = 13,         // size: the kind of the move that changed nothing
    GameEventGameOver = 14,        // size: how (GameOverHow)
    GameEventExampleMove = 15,     // the example player's next move: size its kind, x and y its a and b
    GameEventKindCount = 16,
};

// How a game ended (the size of GameEventGameOver).
enum GameOverHow : int8_t {
    GameOverNoRoom = 0,         // the time limit ran out with no room left for any shape
    GameOverQuit = 1,           // "Quit" from the menu
    GameOverSaved = 2,          // "Save" wrote the game
    GameOverExampleEnded = 3,   // a tap ended the example game
    GameOverEnoughExample = 4,  // the example game placed enough shapes
};

struct GameEvent {
    uint8_t kind = GameEventNone;
    int8_t x = -1;
    int8_t y = -1;
    int8_t size = 0;
    int32_t points = 0;
};

// Room for what one operation can do: a placement that clears squares, lines
// and a row of bombs, or a long stretch of the game's time with deals,
// blockers and chain blasts. Events past it are counted, not kept.
constexpr int GameEventCapacity = 64;

struct GameEventList {
    GameEvent events[GameEventCapacity];
    uint16_t count = 0;
    uint16_t lost = 0;  // events that found the list full
};

// The events of the last operation, oldest first.
const GameEventList& GameEventsLast();
// Empties the list.
void GameEventsClear();
// Notes an event (the rules' own call).
void GameEventNote(GameEventKind kind, int x = -1, int y = -1, int size = 0, int32_t points = 0);
// Whether the list holds an event of that kind.
bool GameEventsHave(GameEventKind kind);

// Held for the length of an operation: the outermost one clears the list as it
// begins, so one call's events are read together.
class GameEventScope {
public:
    GameEventScope();
    ~GameEventScope();
    GameEventScope(const GameEventScope&) = delete;
    GameEventScope& operator=(const GameEventScope&) = delete;
};
