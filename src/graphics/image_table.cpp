// Image table: the slots, their planes from the memory pool, and the render target.
#include "graphics/image_table.h"

#include <cstdlib>
#include <cstring>

#include "core/memory_pool.h"

// Keeps a fixed array of slots, each owning a pixel plane and an optional alpha plane from the
// memory pool. The capacity has to be chosen before ImageTableCreate; the array never moves after
// that, so slot pointers hold until ImageTableDestroy. A slot counts as valid while it has pixels,
// and most accessors answer 0 or null otherwise. Functions that alter a slot, or hand out writable
// memory, first call ImageWillChange, which tells the watcher and gives the slot a new version.
ImageTable Images = {nullptr, 500, 0, 16};

namespace {

// Called with a slot index and true before a write or false before a read; null when nobody
// listens.
ImageWatcher Watcher = nullptr;
// One counter for all slots, not reset when the table is destroyed, so a recreated slot does not
// repeat an earlier version until the 32 bits wrap.
uint32_t LastVersion = 0;

// Clears the pointer and sizes together, which makes the slot invalid and a second call harmless.
// The alpha plane is left alone.
void FreePixels(ImageSlot& s) {
    if (s.pixels) PoolFree(s.pixels);
    s.pixels = nullptr;
    s.width = 0;
    s.height = 0;
    s.bytesPerPixel = 0;
    s.pixelBytes = 0;
}

void FreeAlpha(ImageSlot& s) {
    if (s.alpha) PoolFree(s.alpha);
    s.alpha = nullptr;
    s.alphaBytes = 0;
}

// The plane size for a picture, or -1 when it cannot be a slot: the sides are 16-bit fields
// and the sizes signed 32-bit.
int64_t PlaneBytes(int width, int height, int bytesPerPixel) {
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return -1;
    const int64_t bytes = static_cast<int64_t>(width) * height * bytesPerPixel;
    // Refuses 40000 by 40000 at 2 bytes, which is 3.2 billion, and also a depth that rounds to 0
    // bytes per pixel.
    if (bytes <= 0 || bytes > 0x7FFFFFFF) return -1;
    return bytes;
}

}  // namespace

void ImageTableSetCapacity(uint32_t count) {
    // Ignored once the array exists, because capacity is the bound for every index check on it.
    if (!Images.slots) Images.capacity = count;
}

bool ImageTableCreate() {
    if (Images.slots) return true;
    if (Images.capacity == 0) return false;
    // Zeroed memory means null planes, so all slots start invalid.
    Images.slots = static_cast<ImageSlot*>(std::calloc(Images.capacity, sizeof(ImageSlot)));
    return Images.slots != nullptr;
}

void ImageTableDestroy() {
    if (!Images.slots) return;
    // Comes before the planes are freed, so the watcher can still reach them.
    if (Watcher) Watcher(0, true);  // everything goes, the back buffer too
    for (uint32_t i = 0; i < Images.capacity; ++i) {
        FreePixels(Images.slots[i]);
        FreeAlpha(Images.slots[i]);
    }
    std::free(Images.slots);
    Images.slots = nullptr;
    Images.renderTarget = 0;
}

bool ImageTableExists() { return Images.slots != nullptr; }

void ImageTableSetPixelDepth(uint8_t bits) { Images.pixelDepth = bits; }

// Returns a slot even when it has no pixels; use ImageIsValid to ask for those.
ImageSlot* ImageSlotAt(uint32_t index) {
    if (!Images.slots || index >= Images.capacity) return nullptr;
    return &Images.slots[index];
}

bool ImageIsValid(uint32_t index) {
    const ImageSlot* s = ImageSlotAt(index);
    return s && s->pixels;
}

void ImageSetWatcher(ImageWatcher watcher) { Watcher = watcher; }

// Must run before the change, as the watcher is told first. Empty slots are reported too.
void ImageWillChange(uint32_t index) {
    ImageSlot* s = ImageSlotAt(index);
    if (!s) return;
    if (Watcher) Watcher(index, true);
    s->version = ++LastVersion;
}

// Leaves the version alone, since reading changes nothing.
void ImageWillRead(uint32_t index) {
    if (Watcher && ImageSlotAt(index)) Watcher(index, false);
}

bool ImageCreate(uint32_t index, int width, int height, int bits) {
    ImageSlot* s = ImageSlotAt(index);
    if (!s) return false;
    ImageWillChange(index);
    // The old planes go before the new size is checked, so a failed call leaves the slot empty.
    FreePixels(*s);
    FreeAlpha(*s);
    // Adding 1 lets 15 bits count as 2 bytes, like 16; 8 gives 1 and 24 gives 3.
    const int bpp = (static_cast<uint8_t>(bits) + 1) / 8;
    const int64_t bytes = PlaneBytes(width, height, bpp);
    if (bytes < 0) return false;
    s->pixels = static_cast<uint8_t*>(PoolAlloc(static_cast<uint32_t>(bytes), PoolKeep | PoolZeroFill));
    if (!s->pixels) return false;
    s->bytesPerPixel = static_cast<uint8_t>(bpp);
    s->pixelBytes = static_cast<int32_t>(bytes);
    s->width = static_cast<uint16_t>(width);
    s->height = static_cast<uint16_t>(height);
    s->originX = 0;
    s->originY = 0;
    // Assumed until ImageScanKey looks at the real pixels.
    s->hasKey = true;
    return true;
}

bool ImageCreateAlpha(uint32_t index, int width, int height) {
    ImageSlot* s = ImageSlotAt(index);
    if (!s) return false;
    ImageWillChange(index);
    FreeAlpha(*s);
    // An empty slot first gets an 8-bit plane of the same size. This has to precede the alpha
    // allocation, because ImageCreate frees any alpha. An existing picture's size is not compared
    // here; ImageCut does that itself.
    if (!s->pixels && !ImageCreate(index, width, height, 8)) return false;
    const int64_t bytes = PlaneBytes(width, height, 1);
    if (bytes < 0) return false;
    s->alpha = static_cast<uint8_t*>(PoolAlloc(static_cast<uint32_t>(bytes), PoolKeep | PoolZeroFill));
    if (!s->alpha) return false;
    s->alphaBytes = static_cast<int32_t>(bytes);
    return true;
}

void ImageRelease(uint32_t index) {
    // Slot 0 is never released this way. For other slots only the pixels go; alpha and origin
    // stay.
    if (index == 0 || !ImageIsValid(index)) return;
    ImageWillChange(index);
    FreePixels(Images.slots[index]);
}

uint8_t* ImagePixels(uint32_t index) {
    if (!ImageIsValid(index)) return nullptr;
    // Counts as a change even if the caller only looks, so plain reading should use
    // ImagePixelsRead.
    ImageWillChange(index);
    return Images.slots[index].pixels;
}

Colour* ImagePixels16(uint32_t index) { return reinterpret_cast<Colour*>(ImagePixels(index)); }

const Colour* ImagePixelsRead(uint32_t index) {
    if (!ImageIsValid(index)) return nullptr;
    ImageWillRead(index);
    return reinterpret_cast<const Colour*>(Images.slots[index].pixels);
}

uint8_t* ImageAlpha(uint32_t index) {
    if (!ImageIsValid(index)) return nullptr;
    ImageWillChange(index);
    // Null also for a valid slot without an alpha plane.
    return Images.slots[index].alpha;
}

uint16_t ImageWidth(uint32_t index) { return ImageIsValid(index) ? Images.slots[index].width : 0; }
uint16_t ImageHeight(uint32_t index) { return ImageIsValid(index) ? Images.slots[index].height : 0; }
int16_t ImageOriginX(uint32_t index) { return ImageIsValid(index) ? Images.slots[index].originX : 0; }
int16_t ImageOriginY(uint32_t index) { return ImageIsValid(index) ? Images.slots[index].originY : 0; }
uint8_t ImageBytesPerPixel(uint32_t index) { return ImageIsValid(index) ? Images.slots[index].bytesPerPixel : 0; }
uint8_t ImageDepth(uint32_t index) { return static_cast<uint8_t>(ImageBytesPerPixel(index) * 8); }
int32_t ImagePixelBytes(uint32_t index) { return ImageIsValid(index) ? Images.slots[index].pixelBytes : 0; }
int32_t ImageAlphaBytes(uint32_t index) { return ImageIsValid(index) ? Images.slots[index].alphaBytes : 0; }
bool ImageHasKey(uint32_t index) { return ImageIsValid(index) && Images.slots[index].hasKey; }

void ImageFill(uint32_t index, Colour colour, int rows) {
    if (!ImageIsValid(index)) return;
    ImageWillChange(index);
    ImageSlot& s = Images.slots[index];
    if (rows <= 0 || rows > s.height) rows = s.height;
    // The fill is 16-bit whatever the depth; a row of a narrower plane holds fewer Colours,
    // so stay inside the plane.
    const int64_t rowBytes = static_cast<int64_t>(s.width) * 2;
    int64_t total = rowBytes * rows;
    // Rounded down to an even count, as the fill writes whole 16-bit values.
    if (total > s.pixelBytes) total = s.pixelBytes & ~1;
    Colour* p = reinterpret_cast<Colour*>(s.pixels);
    const int64_t first = total < rowBytes ? total / 2 : s.width;
    for (int64_t i = 0; i < first; ++i) p[i] = colour;
    // Copies the filled part onto what follows, doubling it each time, so source and target never
    // overlap. Five rows of 8 bytes grow from 8 to 16, 32 and 40.
    for (int64_t done = first * 2; done < total;) {
        const int64_t chunk = done < total - done ? done : total - done;
        MemCopy(s.pixels + done, s.pixels, static_cast<uint32_t>(chunk));
        done += chunk;
    }
}

void ImageSetOrigin(uint32_t index, int x, int y) {
    ImageSlot* s = ImageSlotAt(index);
    if (!s) return;
    // Setting the same origin again costs no new version. Slots without pixels can have an origin
    // too.
    if (s->originX != x || s->originY != y) ImageWillChange(index);
    s->originX = static_cast<int16_t>(x);
    s->originY = static_cast<int16_t>(y);
}

void ImageScanKey(uint32_t index) {
    ImageSlot* s = ImageSlotAt(index);
    if (!s) return;
    ImageWillChange(index);
    // An empty slot ends with no key.
    s->hasKey = false;
    if (!s->pixels) return;
    const Colour* p = reinterpret_cast<const Colour*>(s->pixels);
    // Reads the plane as 16-bit values whatever its depth, and stops at the first match.
    const int32_t n = s->pixelBytes / 2;
    const Colour key = ColourKey;
    for (int32_t i = 0; i < n; ++i) {
        if (p[i] == key) {
            s->hasKey = true;
            return;
        }
    }
}

void SetRenderTarget(uint32_t index) {
    // An invalid index is ignored and the previous target stays selected.
    if (ImageIsValid(index)) Images.renderTarget = index;
}

uint32_t GetRenderTarget() {
    // Falls back to slot 0 when the stored index is beyond the table.
    if (Images.renderTarget >= Images.capacity) Images.renderTarget = 0;
    return Images.renderTarget;
}
