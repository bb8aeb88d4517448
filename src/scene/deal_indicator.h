// Deal indicator: the time limit shown on the dispenser the next deal fills, and the warning when none is free.
//
// A thin bar along the bottom of the dispenser that the next shape is dealt
// into fills as the time limit runs (several bars when the deal will pick one
// of several empty dispensers at random). When every dispenser is full, the
// time limit's end drops a blocker and takes 30 points: then every dispenser
// pulses red, ever faster, and the first time in a game a short panel says
// why. Relaxing mode shows the bar but never warns, as nothing happens there.
#pragma once

#include <cstdint>

// Which dispenser the next deal fills, as the dealer would choose it.
enum : int {
    DealIntoAnyEmpty = -1,  // one of the empty dispensers, chosen at random
    DealIntoNone = -2,      // no dispenser is free (Relaxing: the deal waits)
};

// The dispenser 0..4 the next deal fills, or DealIntoAnyEmpty / DealIntoNone.
int DealIndicatorTarget();

// How much of the time limit has run, 0..width pixels of a bar `width` wide,
// from the game's timeLimit and timeLeft (worked out by the play frame).
int DealIndicatorFill(int width);

// Draws the bars (or the warning) over the dispenser strip of the play
// frame. Nothing while the dispensers are hidden or the game has ended. The
// warning's panel waits while a hint is on show (hintShowing).
void DrawDealIndicator(bool hintShowing);

// True while the warning's panel is up (the drawing and the state dump read it).
bool DealWarningShowing();

// Forgets that the warning's panel was shown (a new game shows it again).
void DealIndicatorReset();
// For a game standing still at `now`: lowers *at to the next time the
// indicator's picture changes (the bar's next pixel, its late colour, the end
// of the warning's panel). False when it changes from frame to frame (the
// warning pulses while no dispenser is free).
bool DealIndicatorStillUntil(uint32_t now, uint32_t* at);
