// Test fixture for the graphics tests: a 565 format, the game's colour key, fresh image and font tables.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "graphics/draw.h"
#include "graphics/font.h"
#include "graphics/image_cut.h"
#include "graphics/image_table.h"
#include "graphics/package.h"
#include "graphics/pixel_format.h"
#include "support/graphics_setup.h"

class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { GraphicsStart({.width = 16, .height = 16}); }
    void TearDown() override { GraphicsStop(); }
};

// Pixel (x, y) of a 16-bit slot.
inline Colour PixelOf(uint32_t slot, int x, int y) { return ImagePixels16(slot)[y * ImageWidth(slot) + x]; }
inline void SetPixel(uint32_t slot, int x, int y, Colour c) { ImagePixels16(slot)[y * ImageWidth(slot) + x] = c; }

// Makes a 16-bit slot from rows of characters: '.' is the key, other letters the colours of
// the map (default: '#' white, 'r' red, 'g' green, 'b' blue, 'k' black).
inline bool MakeSprite(uint32_t slot, const std::vector<const char*>& rows) {
    const int h = static_cast<int>(rows.size());
    const int w = static_cast<int>(std::char_traits<char>::length(rows[0]));
    if (!ImageCreate(slot, w, h, 16)) return false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Colour c = ColourKey;
            switch (rows[y][x]) {
            case '#':
                c = ColourWhite;
                break;
            case 'r':
                c = ColourRed;
                break;
            case 'g':
                c = ColourGreen;
                break;
            case 'b':
                c = ColourBlue;
                break;
            case 'k':
                c = ColourBlack;
                break;
            default:
                break;
            }
            SetPixel(slot, x, y, c);
        }
    }
    return true;
}
