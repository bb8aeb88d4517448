// Display: the video mode, the frame buffer behind the host, and presenting the back buffer (image slot 0).
#pragma once

#include <cstdint>

#include "platform/host.h"

// Display-mode values, and the requests SetVideoMode takes.
enum : uint8_t {
    DisplayModeKeep = 0,  // request: keep the current mode
    DisplayModeWindowed = 1,
    DisplayModeFullScreen = 2,
    DisplayModeToggle = 4,  // request: switch between windowed and full screen
};

// The display's process-wide state.
struct DisplayState {
    HostDisplayProperties properties{};  // the frame buffer's, refreshed at every set-up
    uint16_t videoWidth = 320;           // the back buffer's size
    uint16_t videoHeight = 240;
    uint8_t bitsPerPixel = 8;
    uint8_t bytesPerPixel = 1;
    int16_t logicalWidth = 320;  // the size pointer positions arrive in
    int16_t logicalHeight = 240;
    uint8_t displayMode = DisplayModeWindowed;
    bool open = false;           // the frame buffer has been set up
    bool active = false;         // presenting is allowed
    bool windowCreated = false;  // the host's window exists
    bool stale = true;           // the frame buffer missed a present: the next copies all
    int pixelFormatCode = 0;     // the code chosen from the frame buffer's format bits
};
extern DisplayState Display;

// Back to the state at process start (tests).
void DisplayReset();

// Configures the video size and mode; rebuilds the frame buffer when it is
// open. A call equal to the current settings on an open display does nothing.
bool SetVideoMode(int width, int height, int bits, int request);
// Creates the image and font tables and the window with its caption, opens the frame
// buffer and sets it up. False when the window, the frame buffer or its format fails.
bool OpenDisplay(const char* caption);
// Releases what OpenDisplay acquired: scale tables, frame buffer, fonts, images.
void CloseDisplay();
// Whether the host's window can be larger than the picture, so that the Scaling option
// matters; and that option's choice handed to the host: the largest whole-number scale,
// letter-boxed, or with fill the picture stretched smoothly to fill the window.
bool DisplayScalingOffered();
void DisplaySetFill(bool fill);
// Copies the back buffer to the frame buffer, when active and focused.
void Present();
// Present when only the given rectangles of the back buffer changed since the
// last one: only they are copied and handed over (count 0: nothing changed).
// After a frame buffer missed a present, or with rects null, all of it.
void PresentRects(const HostRect* rects, int count);
bool IsDisplayActive();

// The pixel format code for a frame buffer: 5 (5-6-5), 1 (5-5-5), 9 (24-bit
// 8-8-8), 11 (32-bit 8-8-8), or 0 when none fits.
int DisplayFormatCode(const HostDisplayProperties& properties);

// The pitch a copy uses for a frame buffer of formatCode: the lowest bit
// cleared for the 16-bit formats, exact for 9 and 11 (8-8-8).
int32_t UsedPitch(int32_t pitch, int formatCode);
// Copies a width x height plane of 16-bit pixels into a frame buffer whose
// first pixel is at dst, with the given pitches (as UsedPitch makes them; may
// be negative). One block copy when laid out alike, one copy per row when only
// the row pitch differs, pixel by pixel otherwise. formatCode 9 and 11 widen
// each 5-6-5 pixel to 3 or 4 bytes of 8-8-8.
void PresentCopy(const uint16_t* src, int width, int height, uint8_t* dst, int32_t xPitch, int32_t yPitch,
                 int formatCode);
