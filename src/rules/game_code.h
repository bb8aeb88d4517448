// Game codes: a game's mode and seed as a short text a person can read out, type or paste ("E-7Q4K-2M9X"), with the version of the rules it needs.
//
// The first letter is the mode (E Easy, M Medium, H Hard, R Relaxing; the
// example game has no code), then eight characters of the base-32 alphabet
// without I, L, O and U, in two groups: 40 bits holding the seed (30 bits),
// the rules' version (3 bits) and a check (7 bits), so most typing slips are
// caught. Reading forgives case, spaces, dashes and the look-alikes O for 0
// and I or L for 1.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rules/board.h"

constexpr size_t GameCodeSize = 12;  // "E-7Q4K-2M9X" and its terminator

// Writes the code of a game; false (out empty) for the example game or a seed past the last.
bool GameCodeMake(GameMode mode, uint32_t seed, char out[GameCodeSize]);

enum GameCodeResult {
    GameCodeOk = 0,
    GameCodeNotACode,       // not a mode letter and eight characters, or the check does not match
    GameCodeOtherVersion,   // a good code of another version of the rules
};
// Reads a code from any text (any bytes, at most `length` of them; it need not
// end in 0). On GameCodeOk, *mode and *seed are the game's.
GameCodeResult GameCodeRead(const char* text, size_t length, GameMode* mode, uint32_t* seed);
