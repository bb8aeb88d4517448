#include "platform/sdl/sdl_host.h"

#include "platform/quit_signals.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_gamepad.h"
#include "platform/sdl/sdl_quiet.h"
#include "platform/sdl/surface_blit.h"

#include <SDL.h>
#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11) && defined(ZK_HAVE_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#if __has_include(<X11/extensions/XInput2.h>)
#include <X11/extensions/XInput2.h>
#define ZK_X11_INPUT2 1
#endif
#include <sys/ipc.h>
#include <sys/shm.h>
#define ZK_X11_CHECKS 1
#endif

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <thread>
#include <vector>

namespace {

constexpr int BackWidth = 240;
constexpr uint32_t SdlPadPollMs = 20;
constexpr int BackHeight = 320;

// SDL key codes to the virtual-key codes of the shell's key map.
uint32_t VirtualKeyOf(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<uint32_t>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<uint32_t>('0' + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return static_cast<uint32_t>(0x70 + (key - SDLK_F1));
    if (key >= SDLK_F13 && key <= SDLK_F24) return static_cast<uint32_t>(0x7C + (key - SDLK_F13));
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return static_cast<uint32_t>(0x61 + (key - SDLK_KP_1));
    switch (key) {
    case SDLK_BACKSPACE:
        return 0x08;
    case SDLK_TAB:
        return 0x09;
    case SDLK_CLEAR:
        return 0x0C;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_RETURN2:
        return 0x0D;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return 0x10;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return 0x11;
    case SDLK_LALT:
    case SDLK_RALT:
        return 0x12;
    case SDLK_PAUSE:
        return 0x13;
    case SDLK_CAPSLOCK:
        return 0x14;
    case SDLK_ESCAPE:
        return 0x1B;
    // Space is the desktop's action key: it presses menu buttons and places shapes
    // as the handheld's Select key did (its character still types a space).
    case SDLK_SPACE:
        return 0x29;
    case SDLK_PAGEUP:
        return 0x21;
    case SDLK_PAGEDOWN:
        return 0x22;
    case SDLK_END:
        return 0x23;
    case SDLK_HOME:
        return 0x24;
    case SDLK_LEFT:
        return 0x25;
    case SDLK_UP:
        return 0x26;
    case SDLK_RIGHT:
        return 0x27;
    case SDLK_DOWN:
        return 0x28;
    case SDLK_SELECT:
        return 0x29;
    case SDLK_INSERT:
        return 0x2D;
    case SDLK_DELETE:
        return 0x2E;
    case SDLK_HELP:
        return 0x2F;
    case SDLK_LGUI:
        return 0x5B;
    case SDLK_RGUI:
        return 0x5C;
    case SDLK_APPLICATION:
        return 0x5D;
    case SDLK_KP_0:
        return 0x60;
    case SDLK_KP_MULTIPLY:
        return 0x6A;
    case SDLK_KP_PLUS:
        return 0x6B;
    case SDLK_KP_MINUS:
        return 0x6D;
    case SDLK_KP_PERIOD:
        return 0x6E;
    case SDLK_KP_DIVIDE:
        return 0x6F;
    case SDLK_NUMLOCKCLEAR:
        return 0x90;
    case SDLK_SCROLLLOCK:
        return 0x91;
    case SDLK_SEMICOLON:
        return 0xBA;
    case SDLK_EQUALS:
        return 0xBB;
    case SDLK_COMMA:
        return 0xBC;
    case SDLK_MINUS:
        return 0xBD;
    case SDLK_PERIOD:
        return 0xBE;
    case SDLK_SLASH:
        return 0xBF;
    case SDLK_BACKQUOTE:
        return 0xC0;
    case SDLK_LEFTBRACKET:
        return 0xDB;
    case SDLK_BACKSLASH:
        return 0xDC;
    case SDLK_RIGHTBRACKET:
        return 0xDD;
    case SDLK_QUOTE:
        return 0xDE;
    default:
        return 0;
    }
}

int64_t MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

#ifdef ZK_X11_CHECKS
bool x11Failed = false;
int X11NoteError(Display*, XErrorEvent*) {
    x11Failed = true;
    return 0;
}

// The window a _NET_SUPPORTING_WM_CHECK property names, or 0.
Window X11CheckWindow(Display* display, Window window, Atom check) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        type == XA_WINDOW && format == 32 && count == 1 && data)
        found = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return found;
}
#endif

// Whether a window manager looks after the window, so that full screen can be
// asked of it. A bare X server (a kiosk, a virtual server) has none: there a
// full-screen request changes nothing but SDL's idea of the window's size.
// Only X11 can lack one; anything else is taken to have one.
bool WindowManagerRuns(SDL_Window* window) {
#ifdef ZK_X11_CHECKS
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    // A window manager that has gone leaves its property behind, naming a
    // window that no longer exists: that error is an answer, not a fault.
    XSync(display, False);
    x11Failed = false;
    auto previous = XSetErrorHandler(X11NoteError);
    const Window named = X11CheckWindow(display, DefaultRootWindow(display), check);
    const bool alive = named != 0 && X11CheckWindow(display, named, check) == named;
    XSync(display, False);
    XSetErrorHandler(previous);
    return alive && !x11Failed;
#else
    (void)window;
    return true;
#endif
}

#ifdef ZK_X11_CHECKS
// The window's pixels on an X server, sent without waiting for the server.
//
// SDL's window surface ends every update with a round trip to the X server
// (XSync), which wakes the game a second time in every frame it draws and
// stops the whole loop while the server is slow. Here the picture is a
// shared-memory image of the window's real size, put with a completion
// event; the next update is drawn only once that event has come back, so a
// stalled server delays the picture, never the game.
class X11Picture {
public:
    ~X11Picture() { Stop(); }

    // Takes over the window's drawing. False (and nothing held) when the
    // window is not on X11 or the server lacks shared memory: SDL's own
    // surface is then used.
    bool Start(SDL_Window* window) {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
        display_ = info.info.x11.display;
        window_ = info.info.x11.window;
        if (!XShmQueryExtension(display_)) return Fail();
        XWindowAttributes a;
        if (!XGetWindowAttributes(display_, window_, &a)) return Fail();
        visual_ = a.visual;
        depth_ = a.depth;
        // SDL sets a DirectColor window up with ramps that make it read as TrueColor.
        if (depth_ < 15 || (visual_->c_class != TrueColor && visual_->c_class != DirectColor)) return Fail();
        completion_ = XShmGetEventBase(display_) + ShmCompletion;
        gc_ = XCreateGC(display_, window_, 0, nullptr);
        if (!gc_) return Fail();
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        stale_ = true;
        return true;
    }

    void Stop() {
        Release();
        if (gc_) XFreeGC(display_, gc_);
        gc_ = nullptr;
        display_ = nullptr;
    }

    bool Active() const { return display_ != nullptr; }
    // An image is with the server and has not come back yet. A completion
    // that never comes (a lost event) holds the picture for half a second at most.
    bool Busy() const { return busy_ && SDL_GetTicks() - busySince_ < 500; }
    // The window may have a new size: look again before the next drawing.
    void MarkStale() { stale_ = true; }

    // The image to draw into, at the window's real size; `fresh` when it is
    // new, so all of it must be drawn. Null when no image can be made.
    uint8_t* Pixels(int* pitch, int* width, int* height, bool* fresh, BlitLayout* layout) {
        *fresh = false;
        if (stale_) {
            stale_ = false;
            XWindowAttributes a;
            if (XGetWindowAttributes(display_, window_, &a) &&
                (!image_ || a.width != image_->width || a.height != image_->height)) {
                Release();
                Make(a.width, a.height);
                *fresh = true;
            }
        }
        if (!image_) return nullptr;
        *pitch = image_->bytes_per_line;
        *width = image_->width;
        *height = image_->height;
        *layout = layout_;
        return reinterpret_cast<uint8_t*>(image_->data);
    }

    // Sends the rectangle of w by h pixels at (x, y) of the image to the window.
    // A small rectangle goes through the connection itself: the bytes are
    // copied out at once, so no completion has to come back and wake the
    // game (a still game changes a few rows at a time).
    static constexpr size_t CopiedPutBytes = 64 * 1024;
    void Put(int x, int y, int w, int h) {
        if (!image_ || w <= 0 || h <= 0) return;
        if (static_cast<size_t>(h) * static_cast<size_t>(image_->bytes_per_line) <= CopiedPutBytes && !busy_) {
            XPutImage(display_, window_, gc_, image_, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h));
            XFlush(display_);
            return;
        }
        XShmPutImage(display_, window_, gc_, image_, x, y, x, y, static_cast<unsigned>(w), static_cast<unsigned>(h),
                     True);
        XFlush(display_);
        busy_ = true;
        busySince_ = SDL_GetTicks();
    }

    // Takes the last put's completion if the server has sent it; never blocks.
    bool TakeCompletion() {
        XEvent e;
        if (!busy_ || !XCheckTypedEvent(display_, completion_, &e)) return !busy_;
        busy_ = false;
        return true;
    }
    // Blocks until the X connection has bytes to read or ms pass (Xlib's
    // own queue is not looked at: TakeCompletion has just emptied the socket).
    void PollConnection(uint32_t ms) {
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        while (poll(&fd, 1, static_cast<int>(ms)) < 0 && errno == EINTR) {
        }
    }

    // Blocks until the X connection has something to read, or ms pass.
    // A signal ends the wait too: a request to quit is looked at at once.
    void WaitForInput(uint32_t ms) {
        if (XPending(display_) > 0) return;
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(ms));
    }

    // Looks at an X event SDL passed on: the completion of the last put.
    void NoteEvent(const SDL_SysWMmsg* message) {
        if (message && message->subsystem == SDL_SYSWM_X11 && message->msg.x11.event.type == completion_) busy_ = false;
    }

private:
    bool Fail() {
        display_ = nullptr;
        return false;
    }

    static uint8_t Shift(unsigned long mask) {
        uint8_t n = 0;
        while (mask && !(mask & 1)) mask >>= 1, ++n;
        return n;
    }
    static uint8_t Loss(unsigned long mask) {
        while (mask && !(mask & 1)) mask >>= 1;
        uint8_t bits = 0;
        while (mask & 1) mask >>= 1, ++bits;
        return static_cast<uint8_t>(bits >= 8 ? 0 : 8 - bits);
    }

    void Make(int width, int height) {
        if (width <= 0 || height <= 0) return;
        image_ = XShmCreateImage(display_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &shm_,
                                 static_cast<unsigned>(width), static_cast<unsigned>(height));
        if (!image_) return;
        const int bytes = image_->bits_per_pixel / 8;
        if (bytes != 2 && bytes != 3 && bytes != 4) return Release();
        shm_.shmid =
            shmget(IPC_PRIVATE, static_cast<size_t>(image_->bytes_per_line) * image_->height, IPC_CREAT | 0600);
        if (shm_.shmid < 0) return Release();
        shm_.shmaddr = static_cast<char*>(shmat(shm_.shmid, nullptr, 0));
        if (shm_.shmaddr == reinterpret_cast<char*>(-1)) {
            shm_.shmaddr = nullptr;
            return Release();
        }
        image_->data = shm_.shmaddr;
        shm_.readOnly = False;
        if (!XShmAttach(display_, &shm_)) return Release();
        attached_ = true;
        XSync(display_, False);  // once per image: the server holds the segment before it is marked for removal
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        layout_.bytesPerPixel = bytes;
        layout_.rShift = Shift(image_->red_mask), layout_.gShift = Shift(image_->green_mask);
        layout_.bShift = Shift(image_->blue_mask);
        layout_.rLoss = Loss(image_->red_mask), layout_.gLoss = Loss(image_->green_mask);
        layout_.bLoss = Loss(image_->blue_mask);
        layout_.alphaMask = 0;
    }

    void Release() {
        if (attached_) XShmDetach(display_, &shm_);
        attached_ = false;
        if (image_) {
            image_->data = nullptr;
            XDestroyImage(image_);
        }
        image_ = nullptr;
        if (shm_.shmaddr) shmdt(shm_.shmaddr);
        if (shm_.shmid >= 0 && !shm_.shmaddr) shmctl(shm_.shmid, IPC_RMID, nullptr);
        shm_ = XShmSegmentInfo{};
        shm_.shmid = -1;
        // A put still on its way reads a segment the server keeps until the detach.
        busy_ = false;
    }

    Display* display_ = nullptr;
    Window window_ = 0;
    Visual* visual_ = nullptr;
    int depth_ = 0;
    int completion_ = -1;
    GC gc_ = nullptr;
    XImage* image_ = nullptr;
    XShmSegmentInfo shm_{0, -1, nullptr, False};
    bool attached_ = false;
    bool busy_ = false;
    Uint32 busySince_ = 0;
    bool stale_ = true;
    BlitLayout layout_;
};
#endif

}  // namespace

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
    // and what the window shows now: only the rows that differ are converted
    // and sent to the X server.
    std::vector<uint16_t> frame = std::vector<uint16_t>(BackWidth * BackHeight, 0);
    std::vector<uint16_t> shown = std::vector<uint16_t>(BackWidth * BackHeight, 0);
    // The back-buffer pixels the window's pixels were last converted from:
    // a later paint converts only the pixels of `shown` that differ.
    std::vector<uint16_t> painted = std::vector<uint16_t>(BackWidth * BackHeight, 0);
#ifdef ZK_X11_CHECKS
    X11Picture x11;  // the window's pixels on X11, when it can be had
#endif
    // Rows of `shown` not yet on the screen because the last picture was
    // still with the X server: [heldFirst, heldLast), or all of it.
    int heldFirst = BackHeight;
    int heldLast = 0;
    bool heldAll = false;
    SDL_Surface* surface = nullptr;  // the window surface last drawn into
    int surfaceWidth = 0;
    int surfaceHeight = 0;
    BlitLayout layout;
    BlitPlacement placement;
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
    void NotePointerInput() {
        if (!keepLatencies || inputPending) return;
        inputPending = true;
        inputReadNs = lastPointerReadNs ? lastPointerReadNs : MonotonicNs();
        inputSerial = presented;
        inputServerMs = -1;
        if (lastPointerServerMs >= 0) {
            // The X server stamps events with its own millisecond clock, the
            // monotonic one on Linux; anything far off is another clock.
            const uint32_t now = static_cast<uint32_t>(inputReadNs / 1000000LL);
            const int32_t age = static_cast<int32_t>(now - static_cast<uint32_t>(lastPointerServerMs));
            if (age >= 0 && age < 10000) inputServerMs = static_cast<int32_t>(now) - age;
        }
    }
#ifdef ZK_X11_CHECKS
    // Sees every event as SDL reads it from the X connection: the only moment
    // at which an input extension event's data (its server time) can be read.
    static int WatchEvent(void* self, SDL_Event* e) {
        auto* s = static_cast<SdlHostState*>(self);
        if (e->type != SDL_SYSWMEVENT || !e->syswm.msg || e->syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
        const XEvent& x = e->syswm.msg->msg.x11.event;
        long long stamp = -1;
        if (x.type == MotionNotify) stamp = static_cast<long long>(x.xmotion.time);
        if (x.type == ButtonPress || x.type == ButtonRelease) stamp = static_cast<long long>(x.xbutton.time);
#ifdef ZK_X11_INPUT2
        if (x.type == GenericEvent && x.xcookie.extension == s->xInputOpcode && x.xcookie.data &&
            (x.xcookie.evtype == XI_Motion || x.xcookie.evtype == XI_ButtonPress ||
             x.xcookie.evtype == XI_ButtonRelease))
            stamp = static_cast<long long>(static_cast<const XIDeviceEvent*>(x.xcookie.data)->time);
#endif
        if (stamp >= 0) {
            s->lastPointerServerMs = stamp;
            s->lastPointerReadNs = MonotonicNs();
        }
        return 0;
    }
    // Starts watching the X events for input-to-picture latency.
    void WatchInput() {
        if (watching || !keepLatencies || !window) return;
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
        int event = 0, error = 0;
        if (!XQueryExtension(info.info.x11.display, "XInputExtension", &xInputOpcode, &event, &error))
            xInputOpcode = -1;
        SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
        SDL_AddEventWatch(WatchEvent, this);
        watching = true;
    }
    void UnwatchInput() {
        if (watching) SDL_DelEventWatch(WatchEvent, this);
        watching = false;
    }
#else
    void WatchInput() {}
    void UnwatchInput() {}
#endif

    // A picture went to the window system.
    void NotePictureSent() {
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
    // A frame was handed over that changed nothing on the screen: an input
    // read before it changed nothing either, so it is not measured.
    void NoteUnchangedFrame() {
        if (inputPending && inputSerial < presented) inputPending = false;
    }

    static void PostPadMessage(void* self, const HostMessage& m) {
        static_cast<SdlHostState*>(self)->pending.push_back(m);
    }

    SdlAudio sound;  // the audio device and its mix (sdl_audio.cpp)

    // The window's surface, and whether it is a new one (first use, or
    // replaced after a resize or a change of full screen) whose every pixel
    // must be drawn. Null when the window has none.
    SDL_Surface* Surface(bool* fresh) {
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
            placement = BlitPlace(now->w, now->h, BackWidth, BackHeight);
            *fresh = true;
        }
        return now;
    }

    // Shows back-buffer rows [row0, row1) of `shown`; everything (bars
    // included) when `all` is set or the surface is new.
    void Paint(int row0, int row1, bool all) {
        if (!window) return;
        if (renderer) {
            if (!texture || (!all && row0 >= row1)) return;
            SDL_UpdateTexture(texture, nullptr, shown.data(), BackWidth * 2);
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            SDL_RenderCopy(renderer, texture, nullptr, nullptr);
            SDL_RenderPresent(renderer);
            NotePictureSent();
            return;
        }
#ifdef ZK_X11_CHECKS
        if (x11.Active()) {
            PaintX11(row0, row1, all);
            return;
        }
#endif
        bool fresh = false;
        SDL_Surface* target = Surface(&fresh);
        if (!target) return;
        if (fresh) all = true;
        if (all) row0 = 0, row1 = BackHeight;
        if (row0 >= row1) return;
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
        auto* pixels = static_cast<uint8_t*>(target->pixels);
        if (all) {
            BlitClear(pixels, target->pitch, target->w, target->h, layout);
            BlitRows(shown.data(), BackWidth, BackHeight, row0, row1, pixels, target->pitch, target->w, target->h,
                     layout, placement);
            painted = shown;
        } else {
            BlitChanges(shown.data(), painted.data(), BackWidth, BackHeight, row0, row1, pixels, target->pitch,
                        target->w, target->h, layout, placement, &row0, &row1);
        }
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
        if (all) {
            SDL_UpdateWindowSurface(window);
            NotePictureSent();
            return;
        }
        if (row0 >= row1) return;
        // Only the band of surface rows that changed goes to the screen.
        SDL_Rect band{0, placement.originY + row0 * placement.scale, target->w, (row1 - row0) * placement.scale};
        if (band.y < 0) band.h += band.y, band.y = 0;
        if (band.y + band.h > target->h) band.h = target->h - band.y;
        if (band.h > 0) {
            SDL_UpdateWindowSurfaceRects(window, &band, 1);
            NotePictureSent();
        }
    }

#ifdef ZK_X11_CHECKS
    // Waits, at most PictureWaitMs, for the server to finish with the last
    // put. Its completion may already sit in SDL's queue, read with other
    // events, or still be on the connection.
    static constexpr uint32_t PictureWaitMs = 50;
    void AwaitPicture() {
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

    void PaintX11(int row0, int row1, bool all) {
        // While the last picture is with the server, the rows wait; they go
        // out together with the next frame's.
        if (all) heldAll = true;
        if (row0 < row1) heldFirst = std::min(heldFirst, row0), heldLast = std::max(heldLast, row1);
        // The picture goes out with the frame that made it: a put still with
        // the server is waited for here (it takes microseconds). Only a
        // server that stays busy holds the rows back for its completion.
        AwaitPicture();
        if (x11.Busy()) return;
        int pitch = 0, w = 0, h = 0;
        bool fresh = false;
        BlitLayout l;
        uint8_t* pixels = x11.Pixels(&pitch, &w, &h, &fresh, &l);
        if (!pixels) return;
        if (fresh) {
            heldAll = true;
            layout = l;
            surfaceWidth = w, surfaceHeight = h;
            placement = BlitPlace(w, h, BackWidth, BackHeight);
        }
        all = heldAll;
        row0 = all ? 0 : heldFirst;
        row1 = all ? BackHeight : heldLast;
        heldAll = false, heldFirst = BackHeight, heldLast = 0;
        if (row0 >= row1) return;
        if (all) {
            BlitClear(pixels, pitch, w, h, layout);
            BlitRows(shown.data(), BackWidth, BackHeight, row0, row1, pixels, pitch, w, h, layout, placement);
            painted = shown;
            x11.Put(0, 0, w, h);
            NotePictureSent();
            return;
        }
        BlitChanges(shown.data(), painted.data(), BackWidth, BackHeight, row0, row1, pixels, pitch, w, h, layout,
                    placement, &row0, &row1);
        if (row0 >= row1) return;
        int y = placement.originY + row0 * placement.scale, bandH = (row1 - row0) * placement.scale;
        if (y < 0) bandH += y, y = 0;
        if (y + bandH > h) bandH = h - y;
        // Only the picture's columns: the bars beside it never change.
        int x = placement.originX, bandW = BackWidth * placement.scale;
        if (x < 0) bandW += x, x = 0;
        if (x + bandW > w) bandW = w - x;
        x11.Put(x, y, bandW, bandH);
        NotePictureSent();
    }
#endif

    // Takes the frame the shell just drew: the rows that differ from what is
    // shown are copied over and painted. A frame equal to the last one costs
    // one comparison and no drawing at all.
    void PresentFrame() {
        int first = 0, last = BackHeight;
        const size_t rowBytes = BackWidth * sizeof(uint16_t);
        while (first < BackHeight && std::memcmp(&frame[static_cast<size_t>(first) * BackWidth],
                                                 &shown[static_cast<size_t>(first) * BackWidth], rowBytes) == 0)
            ++first;
        while (last > first && std::memcmp(&frame[static_cast<size_t>(last - 1) * BackWidth],
                                           &shown[static_cast<size_t>(last - 1) * BackWidth], rowBytes) == 0)
            --last;
        if (first < last)
            std::memcpy(&shown[static_cast<size_t>(first) * BackWidth], &frame[static_cast<size_t>(first) * BackWidth],
                        rowBytes * static_cast<size_t>(last - first));
        if (first >= last) NoteUnchangedFrame();
        // A new surface (after a resize) is drawn whole even when the frame did not change.
        Paint(first, last, false);
    }

    uint32_t Tick() const { return static_cast<uint32_t>((MonotonicNs() - clockStart) / 1000000LL); }

    void SetFullscreen(bool on) {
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
        Paint(0, BackHeight, true);
    }

    // The largest whole factor whose window fits the desktop's usable area.
    int FittingScale() {
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
        int scale = 1;
        // Leave room for the window's title bar and borders.
        while (BackWidth * (scale + 1) <= usable.w && BackHeight * (scale + 1) + 48 <= usable.h) ++scale;
        return scale;
    }

    // Window coordinates to back-buffer pixels. The renderer maps them itself;
    // on the surface they are surface pixels (scaled when the window's size
    // in points differs from its size in pixels) placed like the picture.
    void PointerFromEvent(int x, int y) {
        if (renderer) {
            pointerX = x;
            pointerY = y;
            return;
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0 && surfaceWidth > 0 && (w != surfaceWidth || h != surfaceHeight)) {
            x = static_cast<int>(static_cast<int64_t>(x) * surfaceWidth / w);
            y = static_cast<int>(static_cast<int64_t>(y) * surfaceHeight / h);
        }
        BlitPointToBack(x, y, placement, &pointerX, &pointerY);
    }

    bool Translate(const SDL_Event& e) {
        if (SdlGamepadsEvent(&pads, e, Now(), PostPadMessage, this)) return !pending.empty();
        const int32_t at = HostPackPoint(pointerX, pointerY);
        switch (e.type) {
        case SDL_QUIT:
            pending.push_back({HostMsgClose, 0, 0});
            return true;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                pending.push_back({HostMsgClose, 0, 0});
                return true;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                pending.push_back({HostMsgSetFocus, 0, 0});
                return true;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                pending.push_back({HostMsgKillFocus, 0, 0});
                return true;
            // Shown again: the shell runs frames again at its next turn.
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
                Paint(0, BackHeight, true);
                return false;
            // The surface keeps the picture, but a resize replaces it.
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
#ifdef ZK_X11_CHECKS
                x11.MarkStale();
#endif
                Paint(0, BackHeight, true);
                return false;
            default:
                return false;
            }
        case SDL_KEYDOWN: {
            const SDL_Keycode key = e.key.keysym.sym;
            const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && alt)) {
                if (!e.key.repeat) SetFullscreen(!fullscreen);
                return false;
            }
            const uint32_t vk = VirtualKeyOf(key);
            if (vk) pending.push_back({HostMsgKeyDown, vk, 0});
            // Return and Backspace type characters too, as text input does not report them.
            if (key == SDLK_RETURN || key == SDLK_KP_ENTER) pending.push_back({HostMsgChar, 13, 0});
            if (key == SDLK_BACKSPACE) pending.push_back({HostMsgChar, 8, 0});
            return !pending.empty();
        }
        case SDL_KEYUP: {
            const uint32_t vk = VirtualKeyOf(e.key.keysym.sym);
            if (!vk || e.key.keysym.sym == SDLK_F11) return false;
            pending.push_back({HostMsgKeyUp, vk, 0});
            return true;
        }
        case SDL_TEXTINPUT: {
            // UTF-8 to characters, one message each; what is not well-formed is dropped.
            const auto* s = reinterpret_cast<const unsigned char*>(e.text.text);
            for (size_t i = 0; s[i];) {
                const unsigned lead = s[i];
                const size_t n = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                                 : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
                uint32_t cp = n == 1 ? lead : n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
                size_t k = 1;
                for (; k < n && (s[i + k] & 0xC0) == 0x80; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
                const uint32_t least = n == 2 ? 0x80 : n == 3 ? 0x800 : 0x10000;
                const bool formed = n == 1 || (n > 1 && k == n && cp >= least && cp <= 0x10FFFF &&
                                                !(cp >= 0xD800 && cp <= 0xDFFF));
                if (formed && cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0))
                    pending.push_back({HostMsgChar, cp, 0});
                i += n == 0 ? 1 : k;
            }
            return !pending.empty();
        }
#ifdef ZK_X11_CHECKS
        case SDL_SYSWMEVENT:
            if (x11.Active()) {
                x11.NoteEvent(e.syswm.msg);
                // Rows held back while the server was busy go out now.
                if (!x11.Busy() && (heldAll || heldFirst < heldLast)) Paint(0, 0, false);
            }
            return false;
#endif
        case SDL_MOUSEMOTION:
            NotePointerInput();
            PointerFromEvent(e.motion.x, e.motion.y);
            pending.push_back({HostMsgMouseMove, 0, HostPackPoint(pointerX, pointerY)});
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            NotePointerInput();
            PointerFromEvent(e.button.x, e.button.y);
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            const int32_t where = HostPackPoint(pointerX, pointerY);
            // SDL turns touches into mouse events from SDL_TOUCH_MOUSEID: those
            // stay stylus presses, everything else is a real mouse.
            const uint32_t mouse = e.button.which == SDL_TOUCH_MOUSEID ? 0 : HostPointerFromMouse;
            if (e.button.button == SDL_BUTTON_LEFT)
                pending.push_back({down ? HostMsgLButtonDown : HostMsgLButtonUp, mouse, where});
            else if (e.button.button == SDL_BUTTON_RIGHT)
                pending.push_back({down ? HostMsgPointerDown : HostMsgPointerUp, 1 | mouse, where});
            else if (e.button.button == SDL_BUTTON_MIDDLE)
                pending.push_back({down ? HostMsgPointerDown : HostMsgPointerUp, 2 | mouse, where});
            return !pending.empty();
        }
        case SDL_MOUSEWHEEL: {
            int y = e.wheel.y;
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
            if (y == 0) return false;
            const uint32_t button = (y > 0 ? 5 : 6) | HostPointerFromMouse;
            pending.push_back({HostMsgPointerDown, button, at});
            pending.push_back({HostMsgPointerUp, button, at});
            return true;
        }
        default:
            return false;
        }
    }
};

SdlHost::SdlHost(const HostOptions& options) : state_(std::make_unique<SdlHostState>()) {
    state_->options = options;
    // The quit signals are the game's own (platform/quit_signals.h): SDL's handlers
    // would take SIGINT and SIGTERM only, and leave SIGHUP and SIGQUIT to kill it.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (options.desktopId) {
        // The window's class on X11 and its app ID on Wayland name the desktop
        // entry, so docks and task lists show the game's own icon. A class the
        // player set in the environment is kept.
        setenv("SDL_VIDEO_X11_WMCLASS", options.desktopId, 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", options.desktopId, 0);
    }
}

SdlHost::~SdlHost() {
    state_->UnwatchInput();
    SdlGamepadsStop(&state_->pads);
#ifdef ZK_X11_CHECKS
    state_->x11.Stop();
#endif
    if (state_->texture) SDL_DestroyTexture(state_->texture);
    if (state_->renderer) SDL_DestroyRenderer(state_->renderer);
    if (state_->window) SDL_DestroyWindow(state_->window);
    state_->sound.Close();  // before SDL's audio part ends
    if (state_->videoStarted || state_->sound.Started()) SDL_Quit();
}

void SdlHost::SetModulePath(const std::string& path) { state_->modulePath = path; }

bool SdlHost::WindowCreate(const char* title, int width, int height) {
    SdlHostState& s = *state_;
    if (s.window) return false;
    if (!s.videoStarted) {
        // With no display to talk to, SDL would fall back on its off-screen
        // driver and the game would run where nobody sees it. A driver asked
        // for by name (SDL_VIDEODRIVER) is taken as it is.
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        const char* x11 = std::getenv("DISPLAY");
        const char* wayland = std::getenv("WAYLAND_DISPLAY");
        const bool named = asked && *asked;
        if (!named && !(x11 && *x11) && !(wayland && *wayland)) {
            s.displayFailure = "cannot open display: DISPLAY is not set";
            return false;
        }
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            s.displayFailure = std::string("cannot open display ") +
                               (x11 && *x11 ? x11
                                : wayland   ? wayland
                                            : "") +
                               ": " + SDL_GetError();
            return false;
        }
        const char* driver = SDL_GetCurrentVideoDriver();
        if (!named && driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            s.displayFailure = std::string("cannot open display ") + (x11 && *x11 ? x11 : wayland ? wayland : "");
            return false;
        }
        s.videoStarted = true;
    }
    if (width <= 0 || height <= 0) {
        width = BackWidth;
        height = BackHeight;
    }
    const int fitting = s.FittingScale();
    int scale = s.options.scale > 0 ? s.options.scale : fitting;
    if (scale > fitting) {
        SDL_Rect usable{0, 0, 0, 0};
        SDL_GetDisplayUsableBounds(0, &usable);
        std::fprintf(stderr, "zentile: --scale %d does not fit the %dx%d screen; using --scale %d\n", scale, usable.w,
                     usable.h, fitting);
        scale = fitting;
    }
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
    if (!direct && !s.Surface(&fresh)) {
        // No window surface on this video driver: SDL's renderer scales a
        // texture instead, by whole factors and letter-boxed the same way;
        // the mouse positions it reports are then back-buffer pixels already.
        s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED);
        if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
        if (s.renderer) {
            SDL_RenderSetLogicalSize(s.renderer, BackWidth, BackHeight);
            SDL_RenderSetIntegerScale(s.renderer, SDL_TRUE);
            s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, BackWidth,
                                          BackHeight);
        }
        if (!s.texture) {
            if (s.renderer) SDL_DestroyRenderer(s.renderer);
            SDL_DestroyWindow(s.window);
            s.renderer = nullptr;
            s.window = nullptr;
            return false;
        }
    }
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
    SDL_DestroyWindow(s.window);  // frees the window surface too
    s.texture = nullptr;
    s.renderer = nullptr;
    s.window = nullptr;
    s.surface = nullptr;
    s.surfaceWidth = s.surfaceHeight = 0;
    s.displayOpen = false;
    s.pending.push_back({HostMsgDestroy, 0, 0});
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

void SdlHost::WindowSetCaption(const char* text) {
    if (state_->window) SDL_SetWindowTitle(state_->window, text ? text : "");
}

void SdlHost::ScreenSize(int* width, int* height) {
    if (width) *width = BackWidth;
    if (height) *height = BackHeight;
}

bool SdlHost::MessagePeek(HostMessage* out) {
    SdlHostState& s = *state_;
    // A quit signal closes the window the ordinary way, saving the game in play.
    if (QuitSignalTake()) {
        *out = {HostMsgClose, 0, 0};
        return true;
    }
    if (s.pending.empty() && s.videoStarted) {
        SdlGamepadsPoll(&s.pads, s.Now(), SdlHostState::PostPadMessage, &s);
        SDL_Event e;
        while (s.pending.empty() && SDL_PollEvent(&e)) s.Translate(e);
    }
    if (s.pending.empty()) {
        // The end of a turn's messages: the moment to see whether the sound
        // device has been silent long enough to sleep.
        s.sound.Idle();
        return false;
    }
    *out = s.pending.front();
    s.pending.pop_front();
    return true;
}

void SdlHost::MessageWait(uint32_t ms) {
    SdlHostState& s = *state_;
    if (!s.pending.empty() || QuitSignalPending()) return;
    s.sound.Idle();
    // A sound still playing out shortens the wait, so the device can sleep
    // on time; then the wait lasts until a message comes.
    const uint32_t due = s.sound.SleepDue();
    if (due > 0 && due < ms) ms = due;
    // A game controller's input does not wake the wait below: while the
    // window has the focus, the controllers are looked at this often.
    if (s.window && (SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS) && SdlGamepadsActive(&s.pads) &&
        ms > SdlPadPollMs)
        ms = SdlPadPollMs;
    if (!s.videoStarted) {
        SleepUntil(TickCount() + ms);
        return;
    }
#ifdef ZK_X11_CHECKS
    // On X11 the wait is a poll of the X connection itself: SDL's own wait
    // turns into 1 ms naps as soon as a joystick is attached, and a game
    // controller's input is of no use to a window without the focus.
    if (s.x11.Active()) {
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
        s.x11.WaitForInput(ms);
        return;
    }
#endif
    // SDL blocks on the display connection here, so the next event wakes it at once.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(ms)) == 1) s.Translate(e);
}

bool SdlHost::WindowVisible() {
    SdlHostState& s = *state_;
    if (!s.window) return true;
    return (SDL_GetWindowFlags(s.window) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) == 0;
}

void SdlHost::MessagePost(const HostMessage& message) { state_->pending.push_back(message); }

const char* SdlHost::ModulePath() { return state_->modulePath.c_str(); }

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

void SdlHost::DisplayEndDraw() {
    SdlHostState& s = *state_;
    if (!s.displayOpen || s.suspended || !s.window) return;
    ++s.presented;
    s.presenting = true;
    s.PresentFrame();
    s.presenting = false;
}

void SdlHost::DisplaySuspend() { state_->suspended = true; }
void SdlHost::DisplayResume() { state_->suspended = false; }

uint32_t SdlHost::TickCount() { return state_->Tick(); }

void SdlHost::Sleep(uint32_t ms) {
    timespec request{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
    timespec left{};
    while (nanosleep(&request, &left) != 0 && errno == EINTR) request = left;
}

void SdlHost::SleepUntil(uint32_t tick) {
    SdlHostState& s = *state_;
    const int64_t elapsed = MonotonicNs() - s.clockStart;
    const uint32_t now = static_cast<uint32_t>(elapsed / 1000000LL);
    const int32_t ahead = static_cast<int32_t>(tick - now);
    if (ahead <= 0 || ahead >= 300000) return;
    // One sleep to the instant at which TickCount() reads `tick`, on the
    // monotonic clock: neither a change of the system time nor a signal moves
    // it, and suspend and resume do not jump it.
    const int64_t wake = s.clockStart + (elapsed / 1000000LL + ahead) * 1000000LL;
    const timespec at{static_cast<time_t>(wake / 1000000000LL), static_cast<long>(wake % 1000000000LL)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

uint32_t SdlHost::AudioDeviceCount() { return state_->sound.DeviceCount(); }
bool SdlHost::AudioOpen(int device, const HostAudioFormat& format) { return state_->sound.Open(device, format); }
uint32_t SdlHost::AudioSupport() { return state_->sound.Support(); }
bool SdlHost::AudioSetVolume(uint32_t volume) { return state_->sound.SetVolume(volume); }
bool SdlHost::AudioWrite(const void* data, uint32_t length) { return state_->sound.Write(data, length); }
void SdlHost::AudioReset() { state_->sound.Reset(); }
void SdlHost::AudioSetMusic(HostMusicSource* source) { state_->sound.SetMusic(source); }
void SdlHost::AudioLock() { state_->sound.Lock(); }
void SdlHost::AudioUnlock() { state_->sound.Unlock(); }

unsigned long SdlHost::PresentedFrames() const { return state_->presented; }
unsigned long SdlHost::PicturesSent() const { return state_->picturesSent; }
void SdlHost::KeepInputLatencies(bool keep) {
    state_->keepLatencies = keep;
    if (keep) state_->WatchInput();
}
const std::vector<SdlInputLatency>& SdlHost::InputLatencies() const { return state_->latencies; }

const char* SdlHost::DisplayFailure() const {
    return state_->displayFailure.empty() ? nullptr : state_->displayFailure.c_str();
}

const char* SdlHost::AudioFailure() const { return state_->sound.Failure(); }

SdlAudioSleepCounts SdlHost::AudioSleepCounts() const { return state_->sound.SleepCounts(); }

uint32_t SdlHost::AudioQueuedBytes() const { return state_->sound.QueuedBytes(); }
