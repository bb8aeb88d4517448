// SDL host, input: SDL's events turned into the host's messages (keys as virtual-key codes, typed
// text as characters, the mouse as the stylus and pointer buttons), the waits for them, and the
// input-to-picture measurement.
#include "platform/quit_signals.h"
#include "platform/sdl/sdl_host_state.h"
#include "platform/sdl/sdl_keys.h"

void SdlHostState::NotePointerInput() {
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
int SdlHostState::WatchEvent(void* self, SDL_Event* e) {
    auto* s = static_cast<SdlHostState*>(self);
    if (e->type != SDL_SYSWMEVENT || !e->syswm.msg || e->syswm.msg->subsystem != SDL_SYSWM_X11) return 0;
    const XEvent& x = e->syswm.msg->msg.x11.event;
    long long stamp = -1;
    if (x.type == MotionNotify) stamp = static_cast<long long>(x.xmotion.time);
    if (x.type == ButtonPress || x.type == ButtonRelease) stamp = static_cast<long long>(x.xbutton.time);
#ifdef ZK_X11_INPUT2
    if (x.type == GenericEvent && x.xcookie.extension == s->xInputOpcode && x.xcookie.data &&
        (x.xcookie.evtype == XI_Motion || x.xcookie.evtype == XI_ButtonPress || x.xcookie.evtype == XI_ButtonRelease))
        stamp = static_cast<long long>(static_cast<const XIDeviceEvent*>(x.xcookie.data)->time);
#endif
    if (stamp >= 0) {
        s->lastPointerServerMs = stamp;
        s->lastPointerReadNs = MonotonicNs();
    }
    return 0;
}
#endif

#ifdef ZK_X11_CHECKS
void SdlHostState::WatchInput() {
    if (watching || !keepLatencies || !window) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    int event = 0, error = 0;
    if (!XQueryExtension(info.info.x11.display, "XInputExtension", &xInputOpcode, &event, &error)) xInputOpcode = -1;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    SDL_AddEventWatch(WatchEvent, this);
    watching = true;
}
#endif

#ifdef ZK_X11_CHECKS
void SdlHostState::UnwatchInput() {
    if (watching) SDL_DelEventWatch(WatchEvent, this);
    watching = false;
}
#endif

void SdlHostState::PointerFromEvent(int x, int y) {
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

namespace {

// A window event: closing, the focus, and the picture drawn again where the window system lost it.
bool TranslateWindowEvent(SdlHostState& s, const SDL_WindowEvent& e) {
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        s.pending.push_back({HostMsgClose, 0, 0});
        return true;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        s.pending.push_back({HostMsgSetFocus, 0, 0});
        return true;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        s.pending.push_back({HostMsgKillFocus, 0, 0});
        return true;
    // Shown again: the shell runs frames again at its next turn.
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_RESTORED:
        s.Paint(true);
        return false;
    // The surface keeps the picture, but a resize replaces it.
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
#ifdef ZK_X11_CHECKS
        s.x11.MarkStale();
#endif
        s.Paint(true);
        return false;
    default:
        return false;
    }
}

// A key press: F11 and Alt+Enter switch full screen; every other key with a code goes on, and
// Return and Backspace type their characters too, as text input does not report them.
bool TranslateKeyDown(SdlHostState& s, const SDL_KeyboardEvent& e) {
    const SDL_Keycode key = e.keysym.sym;
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (key == SDLK_F11 || (enter && (e.keysym.mod & KMOD_ALT) != 0)) {
        if (!e.repeat) s.SetFullscreen(!s.fullscreen);
        return false;
    }
    if (const uint32_t vk = SdlVirtualKey(key)) s.pending.push_back({HostMsgKeyDown, vk, 0});
    if (enter) s.pending.push_back({HostMsgChar, 13, 0});
    if (key == SDLK_BACKSPACE) s.pending.push_back({HostMsgChar, 8, 0});
    return !s.pending.empty();
}

bool TranslateKeyUp(SdlHostState& s, const SDL_KeyboardEvent& e) {
    const uint32_t vk = SdlVirtualKey(e.keysym.sym);
    if (!vk || e.keysym.sym == SDLK_F11) return false;
    s.pending.push_back({HostMsgKeyUp, vk, 0});
    return true;
}

bool TranslateText(SdlHostState& s, const SDL_TextInputEvent& e) {
    uint32_t characters[SDL_TEXTINPUTEVENT_TEXT_SIZE];
    const int n = SdlTextCharacters(e.text, characters, SDL_TEXTINPUTEVENT_TEXT_SIZE);
    for (int i = 0; i < n; ++i) s.pending.push_back({HostMsgChar, characters[i], 0});
    return !s.pending.empty();
}

// The left button is the stylus, the right and middle buttons pointer buttons 1 and 2. SDL turns
// touches into mouse events from SDL_TOUCH_MOUSEID: those stay stylus presses, everything else
// is a real mouse.
bool TranslateMouseButton(SdlHostState& s, const SDL_MouseButtonEvent& e) {
    s.NotePointerInput();
    s.PointerFromEvent(e.x, e.y);
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    const int32_t where = HostPackPoint(s.pointerX, s.pointerY);
    const uint32_t mouse = e.which == SDL_TOUCH_MOUSEID ? 0 : HostPointerFromMouse;
    if (e.button == SDL_BUTTON_LEFT)
        s.pending.push_back({down ? HostMsgLButtonDown : HostMsgLButtonUp, mouse, where});
    else if (e.button == SDL_BUTTON_RIGHT)
        s.pending.push_back({down ? HostMsgPointerDown : HostMsgPointerUp, 1 | mouse, where});
    else if (e.button == SDL_BUTTON_MIDDLE)
        s.pending.push_back({down ? HostMsgPointerDown : HostMsgPointerUp, 2 | mouse, where});
    return !s.pending.empty();
}

// A wheel step is a click of pointer button 5 (up) or 6 (down) where the pointer is.
bool TranslateWheel(SdlHostState& s, const SDL_MouseWheelEvent& e) {
    int y = e.y;
    if (e.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
    if (y == 0) return false;
    const uint32_t button = (y > 0 ? 5 : 6) | HostPointerFromMouse;
    const int32_t at = HostPackPoint(s.pointerX, s.pointerY);
    s.pending.push_back({HostMsgPointerDown, button, at});
    s.pending.push_back({HostMsgPointerUp, button, at});
    return true;
}

}  // namespace

bool SdlHostState::Translate(const SDL_Event& e) {
    if (SdlGamepadsEvent(&pads, e, Now(), PostPadMessage, this)) return !pending.empty();
    switch (e.type) {
    case SDL_QUIT:
        pending.push_back({HostMsgClose, 0, 0});
        return true;
    case SDL_WINDOWEVENT:
        return TranslateWindowEvent(*this, e.window);
    case SDL_KEYDOWN:
        return TranslateKeyDown(*this, e.key);
    case SDL_KEYUP:
        return TranslateKeyUp(*this, e.key);
    case SDL_TEXTINPUT:
        return TranslateText(*this, e.text);
#ifdef ZK_X11_CHECKS
    case SDL_SYSWMEVENT:
        if (x11.Active()) {
            x11.NoteEvent(e.syswm.msg);
            // Boxes held back while the server was busy go out now.
            if (!x11.Busy() && (dueAll || !due.empty())) Paint(false);
        }
        return false;
#endif
    case SDL_MOUSEMOTION:
        NotePointerInput();
        PointerFromEvent(e.motion.x, e.motion.y);
        pending.push_back({HostMsgMouseMove, 0, HostPackPoint(pointerX, pointerY)});
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        return TranslateMouseButton(*this, e.button);
    case SDL_MOUSEWHEEL:
        return TranslateWheel(*this, e.wheel);
    default:
        return false;
    }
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
    // The server's word that a shared-memory put is done is the host's own
    // business: it is taken here (a put held back for it goes out) and the
    // wait goes on, so a paused board wakes once per picture, not twice.
    if (s.x11.Active()) {
        // The wait ends on the very start of the millisecond it was asked to
        // end at, as SleepUntil does: a wait that ran over into the next one
        // would make the shell take that frame as skipped and draw the next.
        const int64_t elapsed = MonotonicNs() - s.clockStart;
        const int64_t until = s.clockStart + (elapsed / 1000000LL + int64_t{ms}) * 1000000LL;
        for (;;) {
            SDL_PumpEvents();
            SDL_Event queued[16];
            int n = 0;
            while ((n = SDL_PeepEvents(queued, 16, SDL_GETEVENT, SDL_SYSWMEVENT, SDL_SYSWMEVENT)) > 0)
                for (int i = 0; i < n; ++i) s.Translate(queued[i]);
            if (!s.pending.empty() || QuitSignalPending() || SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
            const int64_t left = until - MonotonicNs();
            if (left <= 0) return;
            s.x11.WaitForInputNs(left);
        }
    }
#endif
    // SDL blocks on the display connection here, so the next event wakes it at once.
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(ms)) == 1) s.Translate(e);
}

void SdlHost::MessagePost(const HostMessage& message) { state_->pending.push_back(message); }

void SdlHost::KeepInputLatencies(bool keep) {
    state_->keepLatencies = keep;
    if (keep) state_->WatchInput();
}
const std::vector<SdlInputLatency>& SdlHost::InputLatencies() const { return state_->latencies; }
