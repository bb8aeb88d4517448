// Image table: every picture of the engine is a slot of one fixed table; slot 0 is the back buffer.
#pragma once

#include <cstdint>

#include "graphics/pixel_format.h"

// One picture. All fields are zero in an empty slot. Planes are row by row, stride = width.
struct ImageSlot {
    int16_t originX;  // hot spot: drawing at (x, y) puts pixel (0, 0) at x - originX
    int16_t originY;
    uint16_t width;
    uint16_t height;
    uint8_t bytesPerPixel;  // 1, 2, 3 or 4
    int32_t pixelBytes;     // width x height x bytesPerPixel
    uint8_t* pixels;        // owned pool block, or null for an empty slot
    uint8_t* alpha;         // owned pool block of width x height bytes (0 clear, 255 opaque), or null
    int32_t alphaBytes;
    bool hasKey;  // some pixel may equal ColourKey (true until ImageScanKey says otherwise)
    // Changes with every change of the slot (ImageWillChange); never a value it had before.
    uint32_t version;
};

// The process-wide table of slots and the render target.
struct ImageTable {
    ImageSlot* slots;       // null while the table is absent
    uint32_t capacity;      // 500 unless set before creation
    uint32_t renderTarget;  // index of the slot drawing writes into
    uint8_t pixelDepth;     // the engine's configured back-buffer depth in bits (16 in the game)
};
extern ImageTable Images;

// Sets the capacity while the table is absent; ignored once it exists.
void ImageTableSetCapacity(uint32_t count);

// Allocates capacity empty slots. False (and the table stays absent) on allocation failure.
bool ImageTableCreate();

// Releases every plane and the table; the table becomes absent and the target goes back to 0.
void ImageTableDestroy();

// True while the table exists.
bool ImageTableExists();

// Records the configured back-buffer depth (set by the display with the video mode); packages
// convert 24-bit pictures to it and trimming only works at 8 or 16 bits. Defaults to 16.
void ImageTableSetPixelDepth(uint8_t bits);

// The slot record for an index below the capacity, or null (no table, index out of range).
ImageSlot* ImageSlotAt(uint32_t index);

// The table exists, index < capacity and the slot has pixels.
bool ImageIsValid(uint32_t index);

// Gives the slot a new zeroed pixel plane of width x height at (bits + 1) / 8 bytes per pixel,
// origin (0, 0) and hasKey true; drops the old planes. False for an index out of range, a side
// of 0 or above 65535, a plane over 2^31 bytes, or a failed allocation (slot stays empty).
bool ImageCreate(uint32_t index, int width, int height, int bits);

// Gives the slot a new zeroed width x height alpha plane; a slot without pixels first gets an
// 8-bit placeholder plane. False on a failed allocation or an invalid size.
bool ImageCreateAlpha(uint32_t index, int width, int height);

// Frees the pixel plane of a valid slot other than 0 (origin, hasKey and alpha stay).
void ImageRelease(uint32_t index);

// Pixel plane of a valid slot, or null; the caller may change it (ImageWillChange).
uint8_t* ImagePixels(uint32_t index);
// The same plane seen as 16-bit Colours (null if invalid).
Colour* ImagePixels16(uint32_t index);
// The pixel plane only to be read (ImageWillRead), or null.
const Colour* ImagePixelsRead(uint32_t index);
// Alpha plane of a valid slot, or null; the caller may change it.
uint8_t* ImageAlpha(uint32_t index);

// Every change of a slot (its planes, size, origin, key flag) is announced
// first with ImageWillChange: the slot gets a new version, and the watcher,
// when one is set, hears of it before anything changes. A read of a plane
// outside the drawing calls is announced with ImageWillRead. The drawing
// keeps a frame's draws for later (graphics/draw.h), so it must know both.
using ImageWatcher = void (*)(uint32_t index, bool change);
void ImageSetWatcher(ImageWatcher watcher);
void ImageWillChange(uint32_t index);
void ImageWillRead(uint32_t index);

// Plain field reads; 0 (or false) for an invalid slot.
uint16_t ImageWidth(uint32_t index);
uint16_t ImageHeight(uint32_t index);
int16_t ImageOriginX(uint32_t index);
int16_t ImageOriginY(uint32_t index);
uint8_t ImageBytesPerPixel(uint32_t index);
uint8_t ImageDepth(uint32_t index);  // bytesPerPixel x 8
int32_t ImagePixelBytes(uint32_t index);
int32_t ImageAlphaBytes(uint32_t index);
bool ImageHasKey(uint32_t index);

// Fills the first rows (0 or more than height: all) of a valid slot with a 16-bit colour.
void ImageFill(uint32_t index, Colour colour, int rows);

// Sets the hot spot of a slot below the capacity.
void ImageSetOrigin(uint32_t index, int x, int y);

// Recomputes hasKey from the plane's 16-bit values.
void ImageScanKey(uint32_t index);

// Makes a valid slot the render target; anything else leaves the target unchanged.
void SetRenderTarget(uint32_t index);

// The render target's index (reset to 0 first when it is no longer below the capacity).
uint32_t GetRenderTarget();
