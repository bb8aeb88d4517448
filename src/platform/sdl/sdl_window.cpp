// SDL host, window and picture: the window and its full screen, the frame handed over and the rows
// of it that changed put on the screen (X11 shared memory, the window surface, or a renderer),
// at a whole-number scale or, for the Fill scaling, stretched smoothly by SDL to fill the window.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>

#include "platform/sdl/sdl_host_state.h"
#include "platform/sdl/smooth_stretch.h"

void SdlHostState::NotePictureSent() {
    ++picturesSent;
    if (!inputPending || presented <= inputSerial) return;
    inputPending = false;
    const int64_t now = MonotonicNs();
    SdlInputLatency l;
    l.withItsFrame = presenting && presented == inputSerial + 1;
    l.tick = Tick();
    l.readMicros = static_cast<uint32_t>((now - inputReadNs) / 1000);
    if (inputServerMs >= 0)
        l.serverMillis =
            static_cast<int32_t>(static_cast<uint32_t>(now / 1000000LL) - static_cast<uint32_t>(inputServerMs));
    latencies.push_back(l);
}

void SdlHostState::NoteUnchangedFrame() {
    if (inputPending && inputSerial < presented) inputPending = false;
}

SDL_Surface* SdlHostState::Surface(bool* fresh) {
    SDL_Surface* now = SDL_GetWindowSurface(window);
    *fresh = false;
    if (!now) return nullptr;
    if (now != surface || now->w != surfaceWidth || now->h != surfaceHeight) {
        surface = now;
        surfaceWidth = now->w;
        surfaceHeight = now->h;
        const SDL_PixelFormat* f = now->format;
        layout.bytesPerPixel = f->BytesPerPixel;
        layout.rShift = f->Rshift, layout.gShift = f->Gshift, layout.bShift = f->Bshift;
        layout.rLoss = f->Rloss, layout.gLoss = f->Gloss, layout.bLoss = f->Bloss;
        layout.alphaMask = f->Amask;
        Place(now->w, now->h);
        *fresh = true;
    }
    return now;
}

namespace {

// SDL's name for a four-byte layout, or SDL_PIXELFORMAT_UNKNOWN.
Uint32 FormatOf(const BlitLayout& l) {
    if (l.bytesPerPixel != 4) return SDL_PIXELFORMAT_UNKNOWN;
    const auto mask = [](uint8_t loss, uint8_t shift) { return (0xFFu >> loss) << shift; };
    return SDL_MasksToPixelFormatEnum(32, mask(l.rLoss, l.rShift), mask(l.gLoss, l.gShift), mask(l.bLoss, l.bShift),
                                      l.alphaMask);
}

}  // namespace

void SdlHostState::Place(int width, int height) {
    // SDL's smooth stretch takes four-byte pixels of a layout it knows only; other targets stay sharp.
    placement = BlitPlace(width, height, BackWidth, BackHeight, fill && FormatOf(layout) != SDL_PIXELFORMAT_UNKNOWN);
    placementStale = false;
}

void SdlHostState::ReleaseWhole() {
    if (wholeSurface) SDL_FreeSurface(wholeSurface);
    wholeSurface = nullptr;
    whole.clear();
    wholeWidth = wholeHeight = 0;
}

bool SdlHostState::PaintSmooth(uint8_t* pixels, int pitch, int width, int height, bool all, SDL_Rect* sent) {
    const Uint32 format = FormatOf(layout);
    if (format == SDL_PIXELFORMAT_UNKNOWN) return false;
    const int w = BackWidth * placement.scale, h = BackHeight * placement.scale;
    if (!wholeSurface || w != wholeWidth || h != wholeHeight || wholeSurface->format->format != format) {
        ReleaseWhole();
        whole.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        wholeSurface = SDL_CreateRGBSurfaceWithFormatFrom(whole.data(), w, h, 32, w * 4, format);
        if (!wholeSurface) return false;
        wholeWidth = w, wholeHeight = h;
        all = true;
    }
    // The whole-number picture is drawn as the sharp scaling draws the window: only what changed.
    auto* to = reinterpret_cast<uint8_t*>(whole.data());
    const BlitPlacement inWhole{placement.scale, 0, 0};
    int row0 = 0, row1 = BackHeight;
    if (all) {
        BlitRows(frame.data(), BackWidth, BackHeight, 0, BackHeight, to, w * 4, w, h, layout, inWhole);
        painted = frame;
        due.clear();
    } else {
        BlitBox boxes[DueBoxes];
        const int n = PaintDue(to, w * 4, w, h, inWhole, boxes, false);
        if (n == 0) return false;
        // The rows of the picture that changed, from the boxes (in rows of `whole`).
        int top = h, bottom = 0;
        for (int i = 0; i < n; ++i) top = std::min(top, boxes[i].y0), bottom = std::max(bottom, boxes[i].y1);
        row0 = top / placement.scale, row1 = (bottom + placement.scale - 1) / placement.scale;
    }
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, format);
    if (!target) return false;
    if (all) BlitClear(pixels, pitch, width, height, layout);
    // Only the view rows the changed rows reach are stretched again.
    const SDL_Rect view{placement.viewX, placement.viewY, placement.viewWidth, placement.viewHeight};
    const bool done = SmoothStretchRows(wholeSurface, target, view, row0 * placement.scale, row1 * placement.scale,
                                        &stretchRows, sent);
    SDL_FreeSurface(target);
    if (all) *sent = SDL_Rect{0, 0, width, height};
    return done;
}

void SdlHostState::SetFill(bool on) {
    if (on == fill) return;
    fill = on;
    placementStale = true;
    if (renderer) {
        // SDL's renderer stretches the texture itself, smoothly, to the largest size that fits.
        SDL_RenderSetIntegerScale(renderer, on ? SDL_FALSE : SDL_TRUE);
        if (texture) SDL_SetTextureScaleMode(texture, on ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    Paint(true);
}


void SdlHostState::NoteDue(const BlitBox& box) {
    if (box.Empty()) return;
    if (due.size() >= DueBoxes) {
        BlitBox all = box;
        for (const BlitBox& b : due) all = BlitUnion(all, b);
        due.assign(1, all);
        return;
    }
    due.push_back(box);
}

int SdlHostState::PaintDue(uint8_t* pixels, int pitch, int w, int h, const BlitPlacement& at, BlitBox* out,
                           bool mayStream) {
    // While large changes come (the title's moving blocks), they are written
    // past the cache: the X server reads them next, not this program. A small
    // one is read back at once into the connection, so it stays cached.
    const bool stream = mayStream && streamChanges;
    size_t area = 0;
    int n = 0;
    for (const BlitBox& b : due) {
        const BlitBox changed = BlitChangesIn(frame.data(), painted.data(), BackWidth, BackHeight, b, pixels, pitch, w,
                                              h, layout, at, stream);
        if (changed.Empty()) continue;
        const BlitBox onSurface = BlitSurfaceBox(changed, at, w, h);
        if (onSurface.Empty()) continue;
        out[n++] = onSurface;
        area += static_cast<size_t>(onSurface.x1 - onSurface.x0) * static_cast<size_t>(onSurface.y1 - onSurface.y0);
    }
    if (stream) BlitStreamEnd();
    if (mayStream) streamChanges = area * static_cast<size_t>(layout.bytesPerPixel) > StreamedBytes;
    due.clear();
    return n;
}

void SdlHostState::Paint(bool all) {
    if (!window) return;
    if (all) dueAll = true;
    if (renderer) {
        if (!texture) return;
        bool changed = dueAll;
        for (const BlitBox& b : due)
            for (int y = b.y0; y < b.y1 && !changed; ++y) {
                const size_t at = static_cast<size_t>(y) * BackWidth + static_cast<size_t>(b.x0);
                changed = std::memcmp(&frame[at], &painted[at], static_cast<size_t>(b.x1 - b.x0) * 2) != 0;
            }
        due.clear();
        dueAll = false;
        if (!changed) {
            NoteUnchangedFrame();
            return;
        }
        painted = frame;
        SDL_UpdateTexture(texture, nullptr, frame.data(), BackWidth * 2);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, nullptr);
        SDL_RenderPresent(renderer);
        NotePictureSent();
        return;
    }
#ifdef ZK_X11_CHECKS
    if (x11.Active()) {
        PaintX11();
        return;
    }
#endif
    bool fresh = false;
    SDL_Surface* target = Surface(&fresh);
    if (!target) return;
    if (placementStale) Place(target->w, target->h), dueAll = true;
    if (fresh) dueAll = true;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    auto* pixels = static_cast<uint8_t*>(target->pixels);
    if (placement.smooth) {
        SDL_Rect sent;
        const bool everything = dueAll;
        dueAll = false;
        const bool drawn = PaintSmooth(pixels, target->pitch, target->w, target->h, everything, &sent);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (!drawn) return;
        if (everything)
            SDL_UpdateWindowSurface(window);
        else
            SDL_UpdateWindowSurfaceRects(window, &sent, 1);
        NotePictureSent();
        return;
    }
    if (dueAll) {
        BlitClear(pixels, target->pitch, target->w, target->h, layout);
        BlitRows(frame.data(), BackWidth, BackHeight, 0, BackHeight, pixels, target->pitch, target->w, target->h,
                 layout, placement);
        painted = frame;
        due.clear();
        dueAll = false;
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        SDL_UpdateWindowSurface(window);
        NotePictureSent();
        return;
    }
    BlitBox boxes[DueBoxes];
    const int n = PaintDue(pixels, target->pitch, target->w, target->h, placement, boxes, true);
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    if (n == 0) {
        NoteUnchangedFrame();
        return;
    }
    // Only the boxes that changed go to the screen.
    SDL_Rect rects[DueBoxes];
    for (int i = 0; i < n; ++i) rects[i] = {boxes[i].x0, boxes[i].y0, boxes[i].x1 - boxes[i].x0, boxes[i].y1 - boxes[i].y0};
    SDL_UpdateWindowSurfaceRects(window, rects, n);
    NotePictureSent();
}

#ifdef ZK_X11_CHECKS
void SdlHostState::AwaitPicture() {
    if (!x11.Busy()) return;
    const int64_t until = MonotonicNs() + int64_t{PictureWaitMs} * 1000000LL;
    for (;;) {
        SDL_Event queued[16];
        int n = 0;
        while ((n = SDL_PeepEvents(queued, 16, SDL_GETEVENT, SDL_SYSWMEVENT, SDL_SYSWMEVENT)) > 0)
            for (int i = 0; i < n; ++i) x11.NoteEvent(queued[i].syswm.msg);
        if (!x11.Busy() || x11.TakeCompletion()) return;
        const int64_t left = until - MonotonicNs();
        if (left <= 0) return;
        x11.PollConnection(static_cast<uint32_t>((left + 999999) / 1000000));
    }
}
#endif

#ifdef ZK_X11_CHECKS
void SdlHostState::PaintX11() {
    // The picture goes out with the frame that made it: a put still with
    // the server is waited for here (it takes microseconds). Only a
    // server that stays busy holds the due boxes back for its completion.
    AwaitPicture();
    if (x11.Busy()) return;
    int pitch = 0, w = 0, h = 0;
    bool fresh = false;
    BlitLayout l;
    uint8_t* pixels = x11.Pixels(&pitch, &w, &h, &fresh, &l);
    if (!pixels) return;
    if (fresh || placementStale) {
        dueAll = true;
        layout = l;
        surfaceWidth = w, surfaceHeight = h;
        Place(w, h);
    }
    if (placement.smooth) {
        SDL_Rect sent;
        const bool everything = dueAll;
        dueAll = false;
        if (!PaintSmooth(pixels, pitch, w, h, everything, &sent)) return;
        x11.Put(sent.x, sent.y, sent.w, sent.h);
        NotePictureSent();
        return;
    }
    if (dueAll) {
        BlitClear(pixels, pitch, w, h, layout);
        BlitRows(frame.data(), BackWidth, BackHeight, 0, BackHeight, pixels, pitch, w, h, layout, placement, true);
        BlitStreamEnd();
        painted = frame;
        due.clear();
        dueAll = false;
        x11.Put(0, 0, w, h);
        NotePictureSent();
        return;
    }
    BlitBox boxes[DueBoxes];
    const int n = PaintDue(pixels, pitch, w, h, placement, boxes, true);
    if (n == 0) {
        NoteUnchangedFrame();
        return;
    }
    x11.Put(boxes, n);
    NotePictureSent();
}
#endif

void SdlHostState::PresentFrame(const HostRect* rects, int count) {
    if (!rects) {
        NoteDue({0, 0, BackWidth, BackHeight});
    } else {
        for (int i = 0; i < count; ++i)
            NoteDue({rects[i].x, rects[i].y, rects[i].x + rects[i].w, rects[i].y + rects[i].h});
    }
    // A new surface (after a resize) is drawn whole even when the frame did not change.
    Paint(false);
}

void SdlHostState::SetFullscreen(bool on) {
    if (!window) return;
    if (on && !fullscreen && !WindowManagerRuns(window)) {
        // Nobody would act on a full-screen request, yet SDL would hand
        // over a surface of the display's size for a window that keeps
        // its own. The host lays the window over the display itself.
        const int index = SDL_GetWindowDisplayIndex(window);
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(index < 0 ? 0 : index, &bounds) == 0) {
            SDL_GetWindowPosition(window, &windowed.x, &windowed.y);
            SDL_GetWindowSize(window, &windowed.w, &windowed.h);
            SDL_SetWindowBordered(window, SDL_FALSE);
            SDL_SetWindowPosition(window, bounds.x, bounds.y);
            SDL_SetWindowSize(window, bounds.w, bounds.h);
            SDL_RaiseWindow(window);
            ownFullscreen = true;
            fullscreen = true;
        }
    } else if (!on && ownFullscreen) {
        SDL_SetWindowSize(window, windowed.w, windowed.h);
        SDL_SetWindowPosition(window, windowed.x, windowed.y);
        SDL_SetWindowBordered(window, SDL_TRUE);
        ownFullscreen = false;
        fullscreen = false;
    } else if (on != fullscreen) {
        if (SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) fullscreen = on;
    }
    Paint(true);
}

int SdlHostState::FittingScale() {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    int scale = 1;
    // Leave room for the window's title bar and borders.
    while (BackWidth * (scale + 1) <= usable.w && BackHeight * (scale + 1) + 48 <= usable.h) ++scale;
    return scale;
}

namespace {

// Starts SDL's video once. With no display to talk to, SDL would fall back on its off-screen
// driver and the game would run where nobody sees it; a driver asked for by name
// (SDL_VIDEODRIVER) is taken as it is. False, with the reason kept, when there is no display.
bool StartVideo(SdlHostState& s) {
    if (s.videoStarted) return true;
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const bool named = asked && *asked;
    const char* where = x11 && *x11 ? x11 : wayland && *wayland ? wayland : "";
    if (!named && !*where) {
        s.displayFailure = "cannot open display: DISPLAY is not set";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        s.displayFailure = std::string("cannot open display ") + where + ": " + SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!named && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        s.displayFailure = std::string("cannot open display ") + where;
        return false;
    }
    s.videoStarted = true;
    return true;
}

// The window's scale: the one asked for, unless it does not fit the desktop (then the largest
// that does, and a line saying so), or the largest that fits.
int ChooseScale(const SdlHostState& s, int fitting) {
    const int scale = s.options.scale > 0 ? s.options.scale : fitting;
    if (scale <= fitting) return scale;
    SDL_Rect usable{0, 0, 0, 0};
    SDL_GetDisplayUsableBounds(0, &usable);
    std::fprintf(stderr, "zentile: --scale %d does not fit the %dx%d screen; using --scale %d\n", scale, usable.w,
                 usable.h, fitting);
    return fitting;
}

// No window surface on this video driver: SDL's renderer scales a texture instead, by whole
// factors and letter-boxed the same way (or, for Fill, smoothly to the largest size that fits,
// in one step from the back buffer); the mouse positions it reports are then back-buffer
// pixels already. False, the window gone, when neither can be had.
bool UseRenderer(SdlHostState& s) {
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (s.renderer) {
        SDL_RenderSetLogicalSize(s.renderer, BackWidth, BackHeight);
        SDL_RenderSetIntegerScale(s.renderer, s.fill ? SDL_FALSE : SDL_TRUE);
        s.texture =
            SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, BackWidth, BackHeight);
        if (s.texture && s.fill) SDL_SetTextureScaleMode(s.texture, SDL_ScaleModeLinear);
    }
    if (s.texture) return true;
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    SDL_DestroyWindow(s.window);
    s.renderer = nullptr;
    s.window = nullptr;
    return false;
}

}  // namespace

bool SdlHost::WindowCreate(const char* title, int, int) {
    SdlHostState& s = *state_;
    if (s.window || !StartVideo(s)) return false;
    const int scale = ChooseScale(s, s.FittingScale());
    // The window surface must be the X server's own image, never one that SDL
    // emulates with a renderer texture: that would bring back a GL context
    // (a software one, with its thread pool, on machines without a GPU).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    s.window = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, BackWidth * scale,
                                BackHeight * scale, SDL_WINDOW_RESIZABLE);
    if (!s.window) return false;
    SDL_SetWindowMinimumSize(s.window, BackWidth, BackHeight);
    bool fresh = false;
#ifdef ZK_X11_CHECKS
    const bool direct = s.x11.Start(s.window);
#else
    const bool direct = false;
#endif
    if (!direct && !s.Surface(&fresh) && !UseRenderer(s)) return false;
    SDL_StartTextInput();
    s.WatchInput();
    if (s.options.fullscreen) s.SetFullscreen(true);
    // Without a controller subsystem the game plays on with keyboard and mouse.
    SdlGamepadsStart(&s.pads, s.Now());
    return true;
}

void SdlHost::WindowDestroy() {
    SdlHostState& s = *state_;
    if (!s.window) return;
    s.UnwatchInput();
    SDL_StopTextInput();
#ifdef ZK_X11_CHECKS
    s.x11.Stop();
#endif
    if (s.texture) SDL_DestroyTexture(s.texture);
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    s.ReleaseWhole();
    SDL_DestroyWindow(s.window);  // frees the window surface too
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    s.surface = nullptr;
    s.surfaceWidth = s.surfaceHeight = 0;
    s.displayOpen = false;
    s.pending.push_back({HostMsgDestroy, 0, 0});
}

void SdlHost::WindowSetCaption(const char* text) {
    if (state_->window) SDL_SetWindowTitle(state_->window, text ? text : "");
}

void SdlHost::ScreenSize(int* width, int* height) {
    if (width) *width = BackWidth;
    if (height) *height = BackHeight;
}

bool SdlHost::ClipboardSet(const char* text) { return text && SDL_SetClipboardText(text) == 0; }

bool SdlHost::ClipboardGet(char* out, size_t size) {
    if (!out || size == 0 || !SDL_HasClipboardText()) return false;
    char* text = SDL_GetClipboardText();
    if (!text) return false;
    size_t n = 0;
    while (text[n] && n + 1 < size) ++n;
    std::memcpy(out, text, n);
    out[n] = 0;
    SDL_free(text);
    return n > 0;
}

bool SdlHost::WindowVisible() {
    SdlHostState& s = *state_;
    if (!s.window) return true;
    return (SDL_GetWindowFlags(s.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

bool SdlHost::DisplayOpen() {
    if (!state_->window) return false;
    state_->displayOpen = true;
    state_->suspended = false;
    return true;
}

void SdlHost::DisplayClose() { state_->displayOpen = false; }

HostDisplayProperties SdlHost::DisplayProperties() {
    return HostDisplayProperties{BackWidth, BackHeight, 2, BackWidth * 2, 16, HostFormat565};
}

uint8_t* SdlHost::DisplayBeginDraw() {
    if (!state_->displayOpen) return nullptr;
    return reinterpret_cast<uint8_t*>(state_->frame.data());
}

void SdlHost::DisplayEndDraw() { DisplayEndDrawRects(nullptr, 0); }

void SdlHost::DisplayEndDrawRects(const HostRect* rects, int count) {
    SdlHostState& s = *state_;
    if (!s.displayOpen || s.suspended || !s.window) return;
    ++s.presented;
    s.presenting = true;
    s.PresentFrame(rects, count);
    s.presenting = false;
}

void SdlHost::DisplaySetFill(bool fill) { state_->SetFill(fill); }

void SdlHost::DisplaySuspend() { state_->suspended = true; }
void SdlHost::DisplayResume() { state_->suspended = false; }
