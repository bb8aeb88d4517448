// Sprite cutting, alpha masks and resizing: deriving image slots from other slots.
#pragma once

#include <cstdint>

#include "graphics/pixel_format.h"

// Cut flags.
enum : uint8_t {
    CutNoTrim = 1,               // keep the rectangle as passed
    CutAlphaFromBrightness = 4,  // do not copy: give the destination alpha = brightness of the source
    CutSoftAlpha = 8,            // after copying, add a soft-edged alpha plane from the shape
    CutGlow = 16,                // wider soft edge tinted with the colour; implies CutNoTrim
};

// Resize flags (other bits ignored).
enum : uint8_t {
    ResizeAverage = 4,  // average each source block instead of the nearest pixel
    ResizeFresh = 8,    // release the destination's pixels first, so it gets the new size
    ResizeKeyed = 16,   // nearest sampling leaves the destination where the source is the key
};

// A rectangle in slot pixels, right and bottom exclusive.
struct ImageRect {
    int left;
    int top;
    int right;
    int bottom;
};

// Makes slot dst from the rectangle (x, y, w, h) of slot src: trimmed to its non-key content
// unless CutNoTrim (the origin keeps the untrimmed position), optionally with an alpha plane.
// False for an invalid source, dst out of range, a trimmed rectangle outside the source, a size
// mismatch when only adding alpha, or a failed allocation; also when dst is src and pixels are
// to be copied (the cut would destroy its own source). The render target is restored.
bool ImageCut(uint32_t dst, uint32_t src, uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t flags, int radius,
              Colour colour);

// Shrinks rect to the non-key content of the render target's pixels (call with the slot selected).
// True with rect unchanged for an invalid slot or a depth other than 8 or 16; false when rect
// lies outside the slot. An all-key rectangle ends as a single pixel; a single content row or
// column keeps one extra row or column (the bottom and right steps never remove row or column 1).
bool TrimToContent(uint32_t slot, ImageRect* rect);

// Copies the first rows (0: all) of src into dst: straight when dst has the width and enough
// rows, otherwise through a trimmed ImageCut; dst gets src's origin.
void ImageCopy(uint32_t src, uint32_t dst, int rows);

// Moves a slot's own non-key pixels toward the colour by amount percent (above 98 paints it).
void ImageTint(uint32_t slot, Colour colour, int amount);

// Scales src into dst with nearest (or averaged) sampling; a new side of 0 keeps the aspect
// ratio. An existing dst keeps its size and gets the picture centred on key colour.
void ImageResize(uint32_t src, uint32_t dst, int newWidth, int newHeight, uint8_t flags);

// One cached table of source indices for resampling.
struct ScaleTable {
    int32_t* entries;  // pool block of capacity source indices, or null
    int capacity;
    int lastLength;
    float lastStep;
};
extern ScaleTable ScaleColumns;
extern ScaleTable ScaleRows;

// Builds (or reuses) the column table for (nw, sx) and the row table for (nh, sy). False when
// a table cannot be allocated.
bool ScaleTablesBuild(int nw, int nh, float sx, float sy);

// Frees both tables; called when the display closes.
void ScaleTablesRelease();
