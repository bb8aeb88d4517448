// Carried shape: where the player's carried shape lands and where it is drawn, so that its landing shows.
//
// The keyboard's shape stands on its cursor cell. The mouse's lands on the cell
// under the pointer. A finger would hide the shape and its landing, so a
// touch-carried shape is lifted above the finger by a cell and a half over the
// board, and lands where it is drawn; over the dispenser strip the lift eases
// off, so a shape can still be put back under the finger. While a pointer's
// shape would land with the preview on, it is drawn faint, so the preview shows
// through; where it does not fit, the cells it would fill are framed in red, as
// the keyboard's are. A blocker the time limit drops is drawn over the carried shape for
// a moment, framed, so it is seen even under the shape.
#pragma once

#include <cstdint>

constexpr int CarryTouchLift = 36;            // a cell and a half above the finger
constexpr int CarryFaintStrength = 45;        // percent of full opacity over a shown landing
constexpr uint32_t CarryBlockerShowMs = 1500;  // a new blocker stays on top this long

struct CarryPoint {
    int landX = 0;  // the screen point whose board cell takes the pivot
    int landY = 0;
    int strength = 100;  // how strongly the carried shape is drawn
    bool refuseFrame = false;  // frame the cells in red: the shape does not fit there
};

// The carry point of this frame for the player's own game.
CarryPoint CarryPointNow();

// How far a touch at screen height y lifts a carried shape: the full lift over
// the board, easing to none across the dispenser strip.
int CarryTouchLiftAt(int y);

// Draws the held shape at the carry point, and the red frame where it does not fit.
void DrawPlayerCarriedShape(const CarryPoint& point);

// A blocker has dropped on board cell (x, y): it shows over the carried shape for a while.
void CarryNoteBlocker(int x, int y);
// Draws the blocker dropped last over everything while its time lasts.
void DrawNewBlocker();
// A new game: no blocker to show.
void CarryReset();
// True while the blocker dropped last is on show (its frame pulses).
bool CarryBlockerShowing();
