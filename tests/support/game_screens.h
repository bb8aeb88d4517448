// Test support: input and the screen manager set up afresh as the game sets them up on a 240 by 320 screen.
#pragma once

#include "shell/input.h"
#include "scene/screen_ids.h"
#include "ui/screen_manager.h"

// Empties the input state, allocates 120 touch regions (the caller frees them with TouchRegionsFree),
// resets the screen manager and gives it the 240 by 320, 16-bit screen drawn with key images.
inline void GameScreensReset() {
    InputReset();
    TouchRegionsSetSize(120);
    TouchRegionsAllocate();
    ScreenManagerReset();
    SetScreenGeometry(240, 320, 16, 1);
    SetScreenOptionFlags(ScreenOptionKeyImages);
}
