// Levels: progress, its events and the level they give.
#pragma once

#include <cstdint>

// Adds n progress events; when the count passes 5 it restarts at 0 (the
// excess dropped) and progress rises by one.
void CountProgressEvents(int32_t n);
// Progress + n and the level worked out again (clamp((progress - 8) / 4, 1,
// 15)). A changed level with n above 0 starts the screen-change fade.
void AddProgress(int32_t n);
