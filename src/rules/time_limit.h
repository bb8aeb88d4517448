// The time limit: dealing a shape when it runs out, or dropping a blocker when no dispenser is free.
#pragma once

// Works out timeLimit and timeLeft for shapesPresent shapes on offer (the held one included, 0..6).
void ComputeTimeLimit(int shapesPresent);
// Starts a new time limit now; the base limit shrinks by 10 ms while above 10.
void RestartTimeLimit();
// Puts a blocker on a random empty cell and works out the fits flags. False
// when no cell is empty. With cell, the blocker's cell index. The caller notes
// the event and takes the points.
bool DropBlocker(int* cell = nullptr);

// What the time limit did in one play frame.
enum TimeLimitResult {
    TimeLimitNothing = 0,   // no shape was due
    TimeLimitDealt = 1,     // a shape was dealt
    TimeLimitBlocker = 2,   // no dispenser free: a blocker dropped and 30 points taken
    TimeLimitWaiting = 3,   // no dispenser free in Relaxing: nothing happens
    TimeLimitGameOver = 4,  // no dispenser free and nothing fits: the game is over
};

// The time limit of one play frame: works out the limit; when a shape is due
// (the limit ran out, nothing is on offer, or the player asked) deals it, or
// with no free dispenser drops a blocker and takes 30 points (not in
// Relaxing), noting GameEventShapeDealt or GameEventBlockerDropped; restarts
// the limit when it ran out. On TimeLimitGameOver the caller erases the saved
// game and ends the game.
TimeLimitResult RunTimeLimit(int shapesPresent);
