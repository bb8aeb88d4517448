#include "shell/display.h"

#include <cstring>

#include "core/clock.h"
#include "core/memory_pool.h"
#include "graphics/font.h"
#include "graphics/image_cut.h"
#include "graphics/image_table.h"
#include "graphics/pixel_format.h"

DisplayState Display;

namespace {

// Releases the frame buffer the way the handheld needs: inactive first, then
// a pause so a draw in flight can finish before the buffer goes away.
void DeactivateAndClose(Host* host) {
    Display.active = false;
    SleepMs(200);
    if (host) host->DisplayClose();
}

// Reads the frame buffer's properties, picks the pixel format, test-draws, and
// readies the back buffer (slot 0) at the video size.
bool SetUpFrameBuffer() {
    Host* host = HostCurrent();
    if (!host) return false;
    Display.properties = host->DisplayProperties();
    const int code = DisplayFormatCode(Display.properties);
    if (code == 0) return false;
    Display.pixelFormatCode = code;
    if (!host->DisplayBeginDraw()) {
        host->DisplayEndDraw();
        return false;
    }
    host->DisplayEndDraw();
    Display.open = true;
    Display.active = true;

    PixelFormatSet(code);
    InitNamedColours();
    ImageTableSetPixelDepth(Display.bitsPerPixel);
    if (!(ImageIsValid(0) && ImageWidth(0) == Display.videoWidth && ImageHeight(0) == Display.videoHeight &&
          ImageDepth(0) == ((Display.bitsPerPixel + 1) / 8) * 8)) {
        ImageCreate(0, Display.videoWidth, Display.videoHeight, Display.bitsPerPixel);
    }
    SetRenderTarget(0);
    ImageFill(0, ColourBlack, 0);
    Present();
    return true;
}

}  // namespace

void DisplayReset() { Display = DisplayState{}; }

bool DisplayScalingOffered() {
    Host* host = HostCurrent();
    return !host || host->DisplayScalingOffered();
}

void DisplaySetFill(bool fill) {
    if (Host* host = HostCurrent()) host->DisplaySetFill(fill);
}

int DisplayFormatCode(const HostDisplayProperties& p) {
    if (p.ffFormat & HostFormat565) return 5;
    if (p.ffFormat & HostFormat555) return 1;
    if ((p.ffFormat & HostFormat888) && p.cBPP == 24) return 9;
    if ((p.ffFormat & HostFormat888) && p.cBPP == 32) return 11;
    return 0;
}

bool SetVideoMode(int width, int height, int bits, int request) {
    if (Display.open && width == Display.videoWidth && height == Display.videoHeight && bits == Display.bitsPerPixel &&
        (request == DisplayModeKeep || request == Display.displayMode))
        return true;
    // Keep the picture across a rebuild of the same size.
    uint8_t* saved = nullptr;
    int32_t savedBytes = 0;
    if (Display.open && ImageIsValid(0)) {
        savedBytes = ImagePixelBytes(0);
        saved = static_cast<uint8_t*>(PoolAlloc(static_cast<uint32_t>(savedBytes), 0));
        if (saved) std::memcpy(saved, ImagePixelsRead(0), static_cast<size_t>(savedBytes));
    }
    if (Display.active) DeactivateAndClose(HostCurrent());
    if (request != DisplayModeKeep) {
        if (request == DisplayModeToggle)
            request = Display.displayMode == DisplayModeFullScreen ? DisplayModeWindowed : DisplayModeFullScreen;
        Display.displayMode = static_cast<uint8_t>(request);
    }
    Display.videoWidth = static_cast<uint16_t>(width);
    Display.videoHeight = static_cast<uint16_t>(height);
    Display.bitsPerPixel = static_cast<uint8_t>(bits);
    Display.bytesPerPixel = static_cast<uint8_t>(bits / 8);
    Display.logicalWidth = static_cast<int16_t>(width);
    Display.logicalHeight = static_cast<int16_t>(height);
    ImageTableSetPixelDepth(Display.bitsPerPixel);
    if (!Display.open) {
        PoolFree(saved);
        return true;
    }
    // The frame buffer was closed above; it opens again before the set-up.
    Host* host = HostCurrent();
    bool ok = host && host->DisplayOpen() && SetUpFrameBuffer();
    if (ok && saved && ImagePixelBytes(0) == savedBytes)
        std::memcpy(ImagePixels(0), saved, static_cast<size_t>(savedBytes));
    PoolFree(saved);
    return ok;
}

bool OpenDisplay(const char* caption) {
    ImageTableCreate();
    if (Fonts.count > 0) FontTableCreate();

    Host* host = HostCurrent();
    if (!host) return false;
    // The handheld always runs full screen, whatever was configured.
    Display.displayMode = DisplayModeFullScreen;
    // A desktop window shows its title, so it gets the configured caption
    // rather than the copy taken before the configuration step named the game.
    if (!host->WindowCreate(caption, Display.videoWidth, Display.videoHeight)) return false;
    Display.windowCreated = true;
    if (!host->DisplayOpen()) return false;
    Display.properties = host->DisplayProperties();
    if (Display.properties.cBPP < 15) {
        host->DisplayClose();
        return false;
    }
    return SetUpFrameBuffer();
}

void CloseDisplay() {
    ScaleTablesRelease();
    Host* host = HostCurrent();
    Display.active = false;
    SleepMs(200);
    if (host && Display.open) host->DisplayClose();
    Display.open = false;
    FontTableDestroy();
    ImageTableDestroy();
}

bool IsDisplayActive() { return Display.active; }

void Present() { PresentRects(nullptr, 0); }

void PresentRects(const HostRect* rects, int count) {
    if (!Display.active) {
        Display.stale = true;
        return;
    }
    Host* host = HostCurrent();
    if (!host) return;
    uint8_t* dst = host->DisplayBeginDraw();
    const Colour* src = ImagePixelsRead(0);
    // A frame buffer that missed a frame gets all of the next one.
    const HostRect all{0, 0, ImageWidth(0), ImageHeight(0)};
    if (!rects || Display.stale) rects = &all, count = 1;
    Display.stale = false;
    if (dst && src) {
        // Never reach past either buffer: copy the part both have.
        const int width = ImageWidth(0), height = ImageHeight(0);
        const int fbWidth = static_cast<int>(Display.properties.cxWidth);
        const int fbHeight = static_cast<int>(Display.properties.cyHeight);
        const int copyWidth = width < fbWidth ? width : fbWidth;
        const int copyHeight = height < fbHeight ? height : fbHeight;
        const int32_t xPitch = UsedPitch(Display.properties.cbxPitch, Display.pixelFormatCode);
        const int32_t yPitch = UsedPitch(Display.properties.cbyPitch, Display.pixelFormatCode);
        for (int i = 0; i < count; ++i) {
            const int x0 = rects[i].x < 0 ? 0 : rects[i].x, y0 = rects[i].y < 0 ? 0 : rects[i].y;
            const int x1 = rects[i].x + rects[i].w > copyWidth ? copyWidth : rects[i].x + rects[i].w;
            const int y1 = rects[i].y + rects[i].h > copyHeight ? copyHeight : rects[i].y + rects[i].h;
            if (x0 >= x1 || y0 >= y1) continue;
            if (x0 == 0 && x1 == width) {
                // Whole rows: one copy of the block.
                PresentCopy(src + static_cast<size_t>(y0) * width, width, y1 - y0, dst + static_cast<intptr_t>(y0) * yPitch,
                            Display.properties.cbxPitch, Display.properties.cbyPitch, Display.pixelFormatCode);
                continue;
            }
            // Part of each row, from the back buffer's own stride.
            for (int y = y0; y < y1; ++y)
                PresentCopy(src + static_cast<size_t>(y) * width + x0, x1 - x0, 1,
                            dst + static_cast<intptr_t>(y) * yPitch + static_cast<intptr_t>(x0) * xPitch,
                            Display.properties.cbxPitch, Display.properties.cbyPitch, Display.pixelFormatCode);
        }
    }
    if (rects == &all)
        host->DisplayEndDraw();
    else
        host->DisplayEndDrawRects(rects, count);
}

int32_t UsedPitch(int32_t pitch, int formatCode) {
    // 16-bit pixels sit on even addresses, so the low bit of their pitches is
    // dropped; 8-8-8 pixels are 3 or 4 bytes apart and their pitches are exact
    // (a 24-bit pitch is odd).
    return formatCode == 9 || formatCode == 11 ? pitch : pitch & ~1;
}

void PresentCopy(const uint16_t* src, int width, int height, uint8_t* dst, int32_t xPitch, int32_t yPitch,
                 int formatCode) {
    if (!src || !dst || width <= 0 || height <= 0) return;
    xPitch = UsedPitch(xPitch, formatCode);
    yPitch = UsedPitch(yPitch, formatCode);
    const size_t rowBytes = static_cast<size_t>(width) * 2;
    if (formatCode == 9 || formatCode == 11) {
        const int bytes = formatCode == 9 ? 3 : 4;
        for (int y = 0; y < height; ++y) {
            uint8_t* d = dst + static_cast<intptr_t>(y) * yPitch;
            const uint16_t* s = src + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x, d += xPitch) {
                const uint32_t p = s[x];
                const uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
                d[0] = static_cast<uint8_t>((b << 3) | (b >> 2));
                d[1] = static_cast<uint8_t>((g << 2) | (g >> 4));
                d[2] = static_cast<uint8_t>((r << 3) | (r >> 2));
                if (bytes == 4) d[3] = 0;
            }
        }
        return;
    }
    if (xPitch == 2 && yPitch == static_cast<int32_t>(rowBytes)) {
        std::memcpy(dst, src, rowBytes * static_cast<size_t>(height));
    } else if (xPitch == 2) {
        for (int y = 0; y < height; ++y, dst += yPitch, src += width) std::memcpy(dst, src, rowBytes);
    } else {
        for (int y = 0; y < height; ++y, dst += yPitch) {
            uint8_t* d = dst;
            for (int x = 0; x < width; ++x, d += xPitch) std::memcpy(d, src++, 2);
        }
    }
}
