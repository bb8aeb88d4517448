// SDL host, shared by its files: the host's whole state (window, picture, input, sound) and the
// steps the window, input and host files carry out on it. Private to the SDL host's files.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>

#include <ctime>
#include <deque>
#include <string>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_host.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/sdl/surface_blit.h"

constexpr int BackWidth = 240;
constexpr uint32_t SdlPadPollMs = 20;
constexpr int BackHeight = 320;

inline int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct SdlHostState {
    HostOptions options;
    std::string modulePath;
    SDL_Window* window = nullptr;
    // Drivers without a window surface (no shared-memory images) fall back to
    // SDL's renderer with a streaming texture; X11 never needs it.
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool videoStarted = false;
    bool fullscreen = false;
    // Full screen made by the host itself, for a bare X server: the window
    // moved over the whole display, and where it stood before.
    bool ownFullscreen = false;
    SDL_Rect windowed{0, 0, 0, 0};
    std::string displayFailure;  // why no window could be made, for the one line on standard error
    bool displayOpen = false;
    bool suspended = false;
    // What the shell draws into between DisplayBeginDraw and DisplayEndDraw,
    // and the back-buffer pixels the window's pixels were last converted
    // from: only the pixels of `frame` that differ from `painted` are
    // converted, and only their boxes are sent.
    std::vector<uint16_t> frame = std::vector<uint16_t>(BackWidth * BackHeight, 0);
    std::vector<uint16_t> painted = std::vector<uint16_t>(BackWidth * BackHeight, 0);
#ifdef ZK_X11_CHECKS
    X11Picture x11;  // the window's pixels on X11, when it can be had
#endif
    // The boxes of `frame` handed over and not yet looked at (the last
    // picture was still with the X server), and whether the whole window,
    // bars included, is to be drawn.
    static constexpr size_t DueBoxes = 8;
    std::vector<BlitBox> due;
    bool dueAll = true;
    // The last picture changed more than StreamedBytes of the window: the
    // next is written past the cache.
    static constexpr size_t StreamedBytes = 64 * 1024;
    bool streamChanges = false;
    SDL_Surface* surface = nullptr;  // the window surface last drawn into
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    BlitLayout layout;
    BlitPlacement placement;
    // The Fill scaling: asked for, and whether the placement must be made
    // again for it. A smooth placement keeps the whole-number picture in
    // `whole` (four bytes a pixel, in the target's layout; `painted` then says
    // what it shows), which SDL stretches into the view.
    bool fill = false;
    bool placementStale = false;
    std::vector<uint32_t> whole;
    int wholeWidth = 0;
    int wholeHeight = 0;
    SDL_Surface* wholeSurface = nullptr;  // `whole` as SDL sees it
    std::vector<uint32_t> stretchRows;    // the band of the view stretched again (smooth_stretch.h)
    std::deque<HostMessage> pending;
    int pointerX = 0;  // last pointer position in back-buffer pixels
    int pointerY = 0;
    unsigned long presented = 0;
    unsigned long picturesSent = 0;
    // Input-to-picture latency: the first pointer input since the last
    // picture that carried one, read before frame number inputSerial + 1
    // was handed over; a picture from that frame or a later one carries it.
    bool keepLatencies = false;
    std::vector<SdlInputLatency> latencies;
    bool inputPending = false;
    bool presenting = false;  // inside the present of a frame handed over
    int64_t inputReadNs = 0;
    int32_t inputServerMs = -1;
    unsigned long inputSerial = 0;
    // The X server's stamp of the last pointer event SDL read from the
    // connection, and when it read it (the event then waits in SDL's queue).
    long long lastPointerServerMs = -1;
    int64_t lastPointerReadNs = 0;
    int xInputOpcode = -1;  // the X input extension's major opcode, or -1
    bool watching = false;
    int64_t clockStart = MonotonicNs();
    SdlGamepads pads;

    uint32_t Now() const { return Tick(); }

    // A pointer event was read: the start of an input-to-picture measurement.
    void NotePointerInput();
#ifdef ZK_X11_CHECKS
    // Sees every event as SDL reads it from the X connection: the only moment
    // at which an input extension event's data (its server time) can be read.
    static int WatchEvent(void* self, SDL_Event* e);
    // Starts watching the X events for input-to-picture latency.
    void WatchInput();
    void UnwatchInput();
#else
    void WatchInput() {}
    void UnwatchInput() {}
#endif

    // A picture went to the window system.
    void NotePictureSent();
    // A frame was handed over that changed nothing on the screen: an input
    // read before it changed nothing either, so it is not measured.
    void NoteUnchangedFrame();

    static void PostPadMessage(void* self, const HostMessage& m) {
        static_cast<SdlHostState*>(self)->pending.push_back(m);
    }

    SdlAudio sound;  // the audio device and its mix (sdl_audio.cpp)

    // The window's surface, and whether it is a new one (first use, or
    // replaced after a resize or a change of full screen) whose every pixel
    // must be drawn. Null when the window has none.
    SDL_Surface* Surface(bool* fresh);

    // The placement for a target of width by height pixels, by the scaling asked for.
    void Place(int width, int height);
    // Draws a smooth placement's picture into a four-byte target: the due
    // boxes' changed pixels (all of the picture with `all`) into `whole`,
    // then the view rows they reach stretched again. False when nothing
    // changed or the stretch failed; else *sent is the rectangle that must go
    // to the screen.
    bool PaintSmooth(uint8_t* pixels, int pitch, int width, int height, bool all, SDL_Rect* sent);
    void ReleaseWhole();
    void SetFill(bool on);

    // Adds a box of `frame` to the due ones; past DueBoxes they are merged.
    void NoteDue(const BlitBox& box);
    // Shows the due boxes of `frame`; everything (bars included) when `all`
    // is set or the surface is new.
    void Paint(bool all);
    // The due boxes' changed pixels converted into a surface of w by h at
    // `pixels` placed as `at`; their boxes in that surface in out (at most
    // DueBoxes), returns how many.
    // Written past the cache only with mayStream (a picture another process reads).
    int PaintDue(uint8_t* pixels, int pitch, int w, int h, const BlitPlacement& at, BlitBox* out, bool mayStream);

#ifdef ZK_X11_CHECKS
    // Waits, at most PictureWaitMs, for the server to finish with the last
    // put. Its completion may already sit in SDL's queue, read with other
    // events, or still be on the connection.
    static constexpr uint32_t PictureWaitMs = 50;
    void AwaitPicture();

    void PaintX11();
#endif

    // Takes the frame the shell just drew, changed only inside the given
    // rectangles (all of it when rects is null): the pixels there that differ
    // from what is shown are converted and sent. A frame equal to the last
    // one costs one comparison and no drawing at all.
    void PresentFrame(const HostRect* rects, int count);

    uint32_t Tick() const { return static_cast<uint32_t>((MonotonicNs() - clockStart) / 1000000LL); }

    void SetFullscreen(bool on);

    // The largest whole factor whose window fits the desktop's usable area.
    int FittingScale();

    // Window coordinates to back-buffer pixels. The renderer maps them itself;
    // on the surface they are surface pixels (scaled when the window's size
    // in points differs from its size in pixels) placed like the picture.
    void PointerFromEvent(int x, int y);

    bool Translate(const SDL_Event& e);
};
