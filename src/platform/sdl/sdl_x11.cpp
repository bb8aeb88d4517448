#include "platform/sdl/sdl_x11.h"

namespace {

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

}  // namespace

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
