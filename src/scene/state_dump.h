// Game state dump: the game in progress as one JSON object, for the headless runner's `dump` command.
#pragma once

#include <cstddef>

// Formats the state into out (capacity bytes, terminated): time, screen, the
// session's counters by their field names, the board row by row (one digit
// per cell, row y = 0 first), the five dispensers and the held shape. Returns
// the length written, or 0 when out is null or too small (out then empty).
size_t GameStateFormat(char* out, size_t capacity);

// Writes GameStateFormat's text, with a final newline, to the file at path
// (a path of the runner's, not inside the data folder). False when the file
// cannot be written.
bool GameStateDump(const char* path);
