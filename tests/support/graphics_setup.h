// Test support: the graphics engine set up as the game's start-up sets it up, for tests, benchmarks and fuzz targets.
#pragma once

#include <cstdint>

#include "scene/image_slots.h"

// What GraphicsStart makes. The defaults are the game's: a 5-6-5 format, its
// image slots and fonts (scene/image_slots.h) and a 240 by 320 back buffer.
struct GraphicsSetUp {
    int width = 240;  // the back buffer in slot 0, the render target; 0: none
    int height = 320;
    int formatCode = 5;  // PixelFormatSet's code: 5 is 5-6-5, 1 is 5-5-5
    uint32_t imageSlots = ImageSlotCapacity;
    uint32_t fonts = ImageSlotFontCount;  // 0: no font table
};

// Sets the pixel format, the named colours and the game's colour key, makes
// the image table (16 bits per pixel) and the font table, and the back buffer.
// False when a table or the back buffer cannot be made; GraphicsStop still
// undoes what was made.
bool GraphicsStart(const GraphicsSetUp& setUp = {});
// Releases the scaling tables, the package scratch buffer, the font table and the image table.
void GraphicsStop();
