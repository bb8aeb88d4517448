// SDL host, X11 part: whether a window manager runs, and the window's pixels as a shared-memory
// image put without waiting for the server. Private to the SDL host's files.
#pragma once

#include <SDL.h>
#include <SDL_syswm.h>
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

#include <poll.h>

#include <cerrno>

#include "platform/sdl/surface_blit.h"

// Whether a window manager looks after the window, so that full screen can be
// asked of it. A bare X server (a kiosk, a virtual server) has none: there a
// full-screen request changes nothing but SDL's idea of the window's size.
// Only X11 can lack one; anything else is taken to have one.
bool WindowManagerRuns(SDL_Window* window);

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
    // Sends rectangles of the image to the window, n boxes of surface
    // pixels. Small ones go through the connection itself: the bytes are
    // copied out at once, so no completion has to come back and wake the
    // game (a still game changes a few pixels at a time). When any is large,
    // all are put from the shared memory, the last with a completion: the
    // server works in order, so that one says it is done with all of them.
    static constexpr size_t CopiedPutBytes = 64 * 1024;
    void Put(const BlitBox* boxes, int n) {
        if (!image_ || n <= 0) return;
        const size_t bytesPerPixel = static_cast<size_t>(image_->bits_per_pixel / 8);
        bool shared = busy_;
        for (int i = 0; i < n; ++i)
            if (static_cast<size_t>(boxes[i].x1 - boxes[i].x0) * static_cast<size_t>(boxes[i].y1 - boxes[i].y0) *
                    bytesPerPixel >
                CopiedPutBytes)
                shared = true;
        for (int i = 0; i < n; ++i) {
            const BlitBox& b = boxes[i];
            const unsigned w = static_cast<unsigned>(b.x1 - b.x0), h = static_cast<unsigned>(b.y1 - b.y0);
            if (w == 0 || h == 0 || b.x1 < b.x0 || b.y1 < b.y0) continue;
            if (shared)
                XShmPutImage(display_, window_, gc_, image_, b.x0, b.y0, b.x0, b.y0, w, h, i == n - 1 ? True : False);
            else
                XPutImage(display_, window_, gc_, image_, b.x0, b.y0, b.x0, b.y0, w, h);
        }
        XFlush(display_);
        if (shared) {
            busy_ = true;
            busySince_ = SDL_GetTicks();
        }
    }
    void Put(int x, int y, int w, int h) {
        const BlitBox box{x, y, x + w, y + h};
        if (!box.Empty()) Put(&box, 1);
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

    // WaitForInput to the nanosecond: ns from now (a signal ends it early too).
    void WaitForInputNs(int64_t ns) {
        if (XPending(display_) > 0 || ns <= 0) return;
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        const timespec wait{static_cast<time_t>(ns / 1000000000LL), static_cast<long>(ns % 1000000000LL)};
        ppoll(&fd, 1, &wait, nullptr);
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
