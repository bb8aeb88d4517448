// Test support: the image and font tables the game's start-up loading fills, and its 240 by 320 back buffer.
#pragma once

#include "graphics/font.h"
#include "graphics/image_table.h"
#include "graphics/pixel_format.h"

// Makes the image table (1200 slots) and, with `fonts`, the font table (3 fonts) as the game sizes
// them, sets the 5-6-5 pixel format and the named colours, and makes image 0 a 240 by 320 back
// buffer that is the render target. False when a table or the back buffer cannot be made. The
// caller destroys the tables.
inline bool GameTablesCreate(bool fonts = true) {
    ImageTableSetCapacity(1200);
    if (fonts) FontTableSetCount(3);
    if (!ImageTableCreate() || (fonts && !FontTableCreate())) return false;
    PixelFormatSet(5);
    InitNamedColours();
    if (!ImageCreate(0, 240, 320, 16)) return false;
    SetRenderTarget(0);
    return true;
}
