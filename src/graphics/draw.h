// Sprite drawing: whole slots, parts of slots and rectangles into the render target, clipped once per call.
#pragma once

#include <cstdint>

#include "graphics/pixel_format.h"

// Draw flags. On the span path at most one of DrawSolid, DrawTint, DrawBlend and DrawCopyTint
// may be set (other combinations, and bits 32 and 128, draw nothing); the alpha path only looks
// at DrawSolid.
enum : uint8_t {
    DrawOpaque = 1,     // every source pixel counts, the key included (implied when !hasKey)
    DrawSolid = 2,      // paint the colour where the source counts (silhouette)
    DrawTint = 4,       // move the destination under the source toward the colour
    DrawBlend = 8,      // translucent copy; percent is how much of the destination stays
    DrawCopyTint = 16,  // copy, then move the copied pixels toward the colour by percent
    DrawAlpha = 64,     // through the slot's alpha plane; with DrawSolid paints the colour
};

// Draws the whole slot with its hot spot at (x, y). Percent -1 is the mode's default (50, or
// 100 for DrawAlpha). An invalid slot or a fully clipped picture draws nothing.
void DrawImage(uint32_t index, int x, int y, uint8_t flags, Colour colour, int16_t percent);

// Draws the rectangle (sx, sy, w, h) of the slot with its top-left corner at (tx, ty); the
// origin and hasKey are not used (keyed unless DrawOpaque). A rectangle reaching left of or
// above the slot is cut to the slot, and the target moves with it. DrawAlpha on a slot without
// an alpha plane falls back to the remaining flags, as in DrawImage.
void DrawImagePart(uint32_t index, int sx, int sy, int w, int h, int tx, int ty, uint8_t flags, Colour colour,
                   int16_t percent);

// Fills (mode DrawSolid) or tints (mode DrawTint, destination keeps percent) the rectangle
// between two inclusive corners given in any order, clipped to the target.
void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Colour colour, uint8_t mode, int16_t percent);

// Draws the outline of the rectangle between two inclusive corners, thickness pixels wide
// inwards, with FillRect's mode and percent: the frame of a keyboard cursor.
void FrameRect(int x1, int y1, int x2, int y2, int thickness, Colour colour, uint8_t mode, int16_t percent);

// --- Drawing a frame by the rectangles that changed ---------------------------
//
// Between DrawFrameBegin and DrawFrameEnd the draws into the back buffer
// (slot 0) are kept, not done. At the end they are compared with the last
// frame's: where the two lists agree from the start and from the end, every
// pixel outside the draws between is drawn alike in both frames and cannot
// differ, so the draws are done again only inside the boxes around the draws
// that differ, each clipped to its box, over the last frame's pixels: the
// same picture as drawing all of it. A slot that changes later in the frame
// leaves its kept draws a copy of itself; anything that needs the back
// buffer's pixels before the end (reading them, drawing from them) has the
// kept draws done at once and the rest as they come.

// A box of back-buffer pixels: columns [x0, x1) of rows [y0, y1).
struct DrawBox {
    int16_t x0, y0, x1, y1;
};
// The most boxes a frame reports; they never overlap.
constexpr int DrawFrameBoxes = 8;

void DrawFrameBegin();
// Does the frame's draws and writes the boxes of the back buffer that may
// have changed into boxes (at most DrawFrameBoxes); returns how many, 0 when
// nothing changed. The first frame, and one after the back buffer was changed
// from outside the draws, is one box of all of it.
int DrawFrameEnd(DrawBox* boxes);
// On (the default): frames are drawn only inside their changed boxes; off,
// every frame is drawn whole (the boxes still say what changed).
void DrawFrameSetByRectangles(bool on);

// Checking, for tests: every frame drawn by its boxes is also drawn whole
// from the picture it started with. A pixel where the two differ, or that
// changed outside the reported boxes, is a miss.
struct DrawFrameMiss {
    uint32_t framesChecked = 0;
    uint32_t pixels = 0;        // missed pixels over all frames checked
    uint32_t firstFrame = 0;           // the first frame with a miss, counted from 1
    int16_t firstX = -1, firstY = -1;  // and its first missed pixel
};
void DrawFrameSetChecking(bool on);
DrawFrameMiss DrawFrameCheck();

// --- Layers composed once ------------------------------------------------------
//
// The draws into the back buffer between DrawLayerBegin and DrawLayerEnd are
// one layer (the front end's rim over its moving blocks, the title's
// buttons). When a frame draws a layer as the frame before did (the same
// draws of the same slots, unchanged), the layer is put down by what it does
// to each pixel: a pixel it gives a value of its own whatever lies under it
// is copied from the layer's picture, one it leaves alone is not touched,
// and only around the pixels it mixes with what lies under it are its draws
// done again. The picture is the same as doing the draws one by one. A layer
// drawn from the back buffer, or whose slots change while it is drawn, is
// drawn as it comes. In a frame kept by rectangles a layer's draws are kept
// like the others, and a planned layer is put down by its plan, whole or
// inside the boxes that changed.
constexpr int DrawLayerCount = 4;
void DrawLayerBegin(int layer);
void DrawLayerEnd();
