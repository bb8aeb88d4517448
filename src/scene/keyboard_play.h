// Keyboard play: the keyboard cursor of the play screen, over the dispenser strip and the grid.
//
// A player without a pointer takes a shape with keys 1-5 (or the arrows and
// Return or Space over the strip), moves it cell by cell over the grid with the
// arrows, turns it with Z/X (or Q/E), sets it with Return or Space and puts it
// back with Escape or Backspace. Every move becomes the same pending action a
// stylus move becomes, so the rules, the score, undo and the hints cannot tell
// the two apart. The game pad's buttons arrive as these keys.
//
// The keyboard is in control from its first cursor key until the pointer moves
// or a pointer button goes down; then the cursor hides and the pointer carries
// whatever shape is held, so a shape is never lost or doubled by a change of
// hands. While the pointer carries a shape the arrows keep turning it, as
// they always did.
#pragma once

#include <cstdint>

#include "shell/input.h"

// Where the keyboard cursor stands.
struct KeyboardCursor {
    bool inControl = false;  // the cursor shows and the keyboard carries the held shape
    bool onGrid = false;     // over the grid (with a held shape), else over the strip
    int8_t cellX = 4;        // the grid cell under the held shape's pivot box
    int8_t cellY = 4;
    int8_t dispenser = 2;     // the dispenser the cursor stands on over the strip
    int8_t takenFrom = -1;    // the dispenser the held shape came from, -1 when unknown
    int8_t waitingSwap = -1;  // a take or exchange asked for within the rules' 700 ms, -1 none
    int16_t lastPointerX = 0;
    int16_t lastPointerY = 0;
    uint32_t padsRemovedSeen = 0;
    bool keyHeld[KeyCount] = {};       // press seen and no release yet: later presses are auto-repeats
    bool keySwallowed[KeyCount] = {};  // press taken here, so its release is taken here too
    bool exampleEndAsked = false;      // a key asked to end the example game, as a tap does
};
extern KeyboardCursor Cursor;

// A new game or a continued one: the cursor hides and stands on the middle dispenser.
void KeyboardPlayReset();

// Offers one key event of the in-game screens. On the play screen the cursor
// takes its keys; on the In-Game Menu the arrows, Tab and Return walk and press
// its buttons; on the pause Return or Space goes on; in the example game they end
// it, as a tap does. True when taken; false leaves the event to the screens' own
// keys (menu, pause, undo, the turning arrows of a pointer-carried shape).
bool KeyboardPlayKey(const InputEvent& event);

// Whether a key asked to end the example game since the last call (the example's run
// then ends it as it ends it for a tap).
bool KeyboardPlayTakeExampleEnd();

// Offers one typed character: Backspace while the keyboard carries a shape puts
// it back. True when taken (the play screen's undo does not see it).
bool KeyboardPlayChar(uint8_t code);

// The dispenser a carried shape goes back to: from (where it was taken) when
// that one is free, else the first free one; -1 when all five are full.
int PutBackDispenser(int from);

// Once a play frame before the stylus is read: hands control to a pointer that
// moved or pressed, keeps the cursor on the board after a turn, and carries out
// an exchange that had to wait for the rules' pause after a take.
void KeyboardPlayFrame();

// True once for each game controller unplugged since the last call.
bool KeyboardPlayPadRemoved();

// Where the carried shape is drawn: the cursor's cell (or dispenser) while the
// keyboard carries it; (x, y) are left alone otherwise.
void KeyboardPlayCarryPoint(int* x, int* y);

// Whether the player works in the upper half of the board: the pointer, or the
// keyboard's carried shape, is there. Panels then go over the lower half.
bool CarryInUpperHalf();

// Draws the cursor over the scene: a frame round the dispenser, or round every
// cell the carried shape would fill (white where it fits, red where it does not).
void KeyboardPlayDrawCursor();
