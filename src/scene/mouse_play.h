// Mouse play: what a mouse's buttons do in the play frame when a click places (the desktop's rule).
//
// A stylus, a pen or a finger keeps the handheld's rule (a quick tap turns,
// a longer touch places). With a mouse, and unless the player chose the
// handheld's rule in the options, the release of the press that took a shape
// never turns it, a click on a board cell places the carried shape there
// through the same rules as a held release, a drag from a dispenser places
// where it is let go, and the right button and the wheel turn.
#pragma once

#include "shell/input.h"

// True when this pointer event is handled by the mouse's rule.
bool MousePlayTakes(const InputEvent& event);

// Acts on one pointer event of the mouse: asks for the move it makes
// (PendingMove), opens the menu from the score bar, or
// ignores it. Never places or takes directly.
void MousePlayEvent(const InputEvent& event);

// Forgets a press in progress (a new game, play resumed).
void MousePlayReset();
