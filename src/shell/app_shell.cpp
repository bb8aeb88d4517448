#include "shell/app_shell.h"

#include <cstdlib>
#include <cstring>

#include "core/clock.h"
#include "core/files.h"
#include "core/memory_pool.h"
#include "core/platform_services.h"
#include "core/text_bytes.h"
#include "graphics/draw.h"
#include "shell/display.h"
#include "shell/input.h"
#include "sound/music.h"
#include "sound/sound.h"

AppShell Shell;

namespace {

// Runs StopDevices and ShutDown when the process ends with devices still open
// (an exit() from inside a frame); after a normal end of MainLoop it does nothing.
void ExitGuard() {
    if (Shell.started) {
        StopDevices();
        ShutDown();
    }
}

// Cuts text to capacity - 1 bytes so the terminator always fits. Capacity must be at least 1 and
// text must not be null.
void CopyText(char* out, size_t capacity, const char* text) {
    size_t n = std::strlen(text);
    if (n >= capacity) n = capacity - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

void DestroyMainWindow() {
    Host* host = HostCurrent();
    if (host && Display.windowCreated) host->WindowDestroy();
    Display.windowCreated = false;
}

// The close path shared by the close message, message 1023 and the Home key.
void CloseWindow() {
    // Clearing running makes ShellRunFrame return false, so MainLoop goes on to ShutDown; its own
    // StopDevices then finds started already cleared and does nothing.
    StopDevices();
    DestroyMainWindow();
    Shell.running = false;
}

// For failures after the devices began to open. ShutDown runs the exit callback only if
// loadingBegun is set, so a display that fails to open skips it and a failed loading does not.
bool StartUpFailed(const char* why) {
    Shell.failure = why;
    StopDevices();
    DestroyMainWindow();
    ShutDown();
    return false;
}

}  // namespace

void ShellReset() { Shell = AppShell{}; }

void ShellSetArguments(int argc, char** argv) {
    Shell.argc = argv ? argc : 0;
    Shell.argv = argv;
}
void SetInitCallback(ShellCallback callback) { Shell.initCallback = callback; }
void SetExitCallback(ShellCallback callback) { Shell.exitCallback = callback; }
void ShellSetConfigureStep(ShellStep step) { Shell.configure = step; }
void ShellSetStartUpLoading(ShellCallback loading) { Shell.startUpLoading = loading; }
void ShellSetFrameHandler(ShellStep frame) { Shell.frame = frame; }
void ShellSetAfterFrame(ShellStep step) { Shell.afterFrame = step; }
void ShellSetSkippedFrame(ShellSkippedFrame skipped) { Shell.skippedFrame = skipped; }
void ShellSetQuietStep(ShellStep step) { Shell.quietStep = step; }
void ShellSleepWhenStill(bool on) { Shell.sleepWhenStill = on; }

namespace {

// The frame length when it is a real one (the special rates never sleep).
bool PacedFrames() {
    return Shell.frameLength > 0 && Shell.frameLength != FrameRateUnlimited &&
           Shell.frameLength != FrameRateQuitAfterFrame;
}

// The first frame start of the grid at or after tick.
uint32_t GridAtOrAfter(uint32_t tick) {
    const uint32_t length = static_cast<uint32_t>(Shell.frameLength);
    const uint32_t since = tick - Shell.frameStart;
    if (static_cast<int32_t>(since) <= 0) return Shell.frameStart;
    return Shell.frameStart + (since + length - 1) / length * length;
}

// Runs the bookkeeping of the grid frames before `now` not yet caught up
// with; false when one found the picture changed, so a frame is drawn now.
// A frame that starts a little after its grid time (a late wake-up, a
// browser's display frame) is that grid frame: its bookkeeping is left to
// it, so only frames whose whole slot has passed are caught up, unless
// `slotOfNow` says that no frame is drawn now and the frame whose slot has
// begun is skipped as well.
bool CatchUpSkippedFrames(uint32_t now, bool slotOfNow) {
    const uint32_t length = static_cast<uint32_t>(Shell.frameLength);
    const int32_t past = slotOfNow ? 0 : static_cast<int32_t>(length) - 1;
    bool changed = false;
    for (uint32_t at = Shell.caughtUpTo + length; static_cast<int32_t>(now - at) > past; at += length) {
        Shell.caughtUpTo = at;
        if (Shell.skippedFrame && Shell.skippedFrame(at)) changed = true;
    }
    return !changed;
}

}  // namespace

void ShellSetQuietUntil(uint32_t tick) {
    // While input keeps coming (a pointer moving), frames follow the frame
    // length as ever: a wait that every message ended early would only add
    // wake-ups. The first frame without input may go quiet.
    if (!Shell.sleepWhenStill || !PacedFrames() || Shell.frameTookMessages) return;
    const uint32_t length = static_cast<uint32_t>(Shell.frameLength);
    // A looping sound is played again when it ends, from the loop's turn.
    tick = GridAtOrAfter(SoundServiceDue(Shell.frameStart, tick));
    // Quiet until the very next frame is no quiet: that frame runs anyway.
    if (static_cast<int32_t>(tick - (Shell.frameStart + length)) <= 0) return;
    Shell.quiet = true;
    Shell.quietUntil = tick;
}

int AppShellMain() {
    Shell.exitCode = 0;
    // A failed start-up is reported as a failure, not as a clean exit.
    if (!StartUp()) return 1;
    MainLoop();
    return Shell.exitCode;
}

bool StartUp() {
    static bool guardRegistered = false;
    if (!guardRegistered) guardRegistered = std::atexit(ExitGuard) == 0;
    Shell.failure = nullptr;

    SetAppNames("Korvex Application", "KorvexApp");

    Host* host = HostCurrent();
    if (!host) {
        Shell.failure = "no host to run on";
        return false;
    }
    Shell.focus = true;
    int width = 0, height = 0;
    host->ScreenSize(&width, &height);
    Shell.screenWidth = static_cast<int16_t>(width);
    Shell.screenHeight = static_cast<int16_t>(height);
    // The program folder is the executable's path up to its last separator.
    const char* path = host->ModulePath();
    char directory[PlatformPathCapacity] = "";
    if (path && *path) {
        const size_t length = std::strlen(path);
        size_t cut = length;
        while (cut > 0 && path[cut - 1] != '/' && path[cut - 1] != '\\') --cut;
        if (cut >= sizeof directory) {
            Shell.failure = "the program folder's path is too long";
            return false;
        }
        std::memcpy(directory, path, cut);
        directory[cut] = '\0';
    }
    if (!ModuleDirectorySet(directory)) {
        Shell.failure = "the program folder's path is too long";
        return false;
    }
    CopyText(Shell.className, sizeof Shell.className, Shell.applicationName);
    CopyText(Shell.windowTitle, sizeof Shell.windowTitle, Shell.caption);

    ClockTakeTickBase();

    if (Shell.configure) Shell.configure();

    if (Shell.initCallback && !Shell.initCallback()) {
        Shell.failure = "the initialisation step refused to start";
        return false;
    }

    Shell.started = true;
    PoolOpen();
    if (SoundState.wanted) SoundStart();
    if (!OpenDisplay(Shell.caption)) return StartUpFailed("the display could not be opened");
    TouchRegionsAllocate();
    Shell.loadingBegun = true;
    if (Shell.startUpLoading && !Shell.startUpLoading()) return StartUpFailed("the start-up loading failed");
    return true;
}

void MainLoop() {
    while (ShellRunFrame()) ShellWaitFrame();
    StopDevices();
    ShutDown();
}

bool ShellWindowIdle() {
    Host* host = HostCurrent();
    if (host && !host->WindowVisible()) return true;
    // Losing the focus sets unfocusedFrames to 0, the next frame raises it to 1, and from then on
    // the window is idle.
    return !Shell.focus && Shell.unfocusedFrames > 0;
}

bool ShellRunFrame() {
    Shell.framePending = false;
    // While the picture stands still, the frames not drawn are caught up
    // with first: what they would have done came before any message that
    // is waiting now.
    bool due = true;
    if (Shell.quiet) due = !CatchUpSkippedFrames(NowMs(), false);
    // Waiting messages go before the frame, as they arrived.
    int dispatched = 0;
    while (dispatched < ShellMessagesPerStep && PumpOneMessage()) ++dispatched;
    if (!Shell.running) return false;
    // Music holds while nobody sees the window, and goes on when it is back.
    MusicSetAway(ShellWindowIdle());
    if (ShellWindowIdle()) {
        Shell.quiet = false;
        return true;
    }
    SoundUpdate();
    if (Shell.quiet && !due && dispatched == 0 && static_cast<int32_t>(NowMs() - Shell.quietUntil) < 0 &&
        CatchUpSkippedFrames(NowMs(), true)) {
        // Nothing new to draw yet: no frame, the wait goes on.
        return Shell.running;
    }
    Shell.frameTookMessages = dispatched > 0;
    RunFrameWork();
    return Shell.running;
}

void ShellWaitFrame() {
    if (Shell.quiet && Shell.running && !ShellWindowIdle()) {
        // The picture stands still: sleep to the next frame that can change
        // it, or until a message comes.
        // Messages are read at a frame start, as when every frame is drawn,
        // so whatever wakes the wait early is looked at from the next one.
        const int32_t left = static_cast<int32_t>(Shell.quietUntil - NowMs());
        if (left > 0) {
            if (Host* host = HostCurrent()) host->MessageWait(static_cast<uint32_t>(left));
            const uint32_t now = NowMs();
            if (static_cast<int32_t>(now - Shell.quietUntil) < 0) SleepUntilMs(GridAtOrAfter(now));
        }
        Shell.framePending = false;
        return;
    }
    if (!Shell.framePending) {
        // Nothing to draw: sleep until something happens. Messages that
        // arrive wake the host; the bound keeps a lost wake-up harmless.
        if (Shell.running && ShellWindowIdle())
            if (Host* host = HostCurrent()) host->MessageWait(ShellIdleWaitMs);
        return;
    }
    Shell.framePending = false;
    if (Shell.frameLength == FrameRateUnlimited || Shell.frameLength == FrameRateQuitAfterFrame) return;
    // One sleep to the frame's end, measured from the start of its work.
    // Unsigned differences stay right across the clock's wrap; a frame that
    // overran its length is followed at once.
    const uint32_t length = static_cast<uint32_t>(Shell.frameLength);
    if (NowMs() - Shell.frameStart < length) SleepUntilMs(Shell.frameStart + length);
    Wait(0, "!MainThreadSync");
}

bool PumpOneMessage() {
    Host* host = HostCurrent();
    // Once a close message has cleared running, the messages behind it stay undispatched.
    if (!Shell.running || !host) return false;
    HostMessage message;
    if (!host->MessagePeek(&message)) return false;
    ShellWindowProc(message);
    return true;
}

void RunFrameWork() {
    Shell.framePending = false;
    if (!Shell.running) return;
    Shell.frameStart = NowMs();
    Shell.caughtUpTo = Shell.frameStart;
    Shell.quiet = false;
    if (!Shell.focus) ++Shell.unfocusedFrames;
    // The frame is drawn by the rectangles that changed, and only they go to the host.
    DrawFrameBegin();
    if (Shell.frame) Shell.frame();
    DrawBox boxes[DrawFrameBoxes];
    const int changed = DrawFrameEnd(boxes);
    if (Shell.focus) {
        HostRect rects[DrawFrameBoxes];
        for (int i = 0; i < changed; ++i)
            rects[i] = {boxes[i].x0, boxes[i].y0, boxes[i].x1 - boxes[i].x0, boxes[i].y1 - boxes[i].y0};
        PresentRects(rects, changed);
    } else {
        Display.stale = true;  // a window without the focus is left as it is
    }
    if (Shell.afterFrame) Shell.afterFrame();
    if (Shell.quietStep && Shell.running) Shell.quietStep();
    if (Shell.frameLength == FrameRateQuitAfterFrame) {
        RequestQuit();
        return;
    }
    Shell.framePending = true;
}

// Dispatches no messages and does not service the sound, unlike ShellRunFrame.
void RunFrame() {
    RunFrameWork();
    ShellWaitFrame();
}

int StopDevices() {
    if (Shell.started) {
        CloseDisplay();
        SoundShutdown();
        Shell.started = false;
    }
    return 0;
}

void ShutDown() {
    // By now StopDevices has destroyed the image and font tables, so the callback must not draw;
    // files and the pool are still open. loadingBegun is not cleared, so a second ShutDown would
    // run the callback again.
    if (Shell.exitCallback && Shell.loadingBegun) Shell.exitCallback();
    TouchRegionsFree();
    FileCloseAll();
    PoolReleaseAll();
    PoolClose();
    Platform().ShutdownHook();
}

int32_t ShellWindowProc(const HostMessage& m) {
    Host* host = HostCurrent();
    switch (m.message) {
    case HostMsgDestroy:
        Shell.exitCode = 0;  // the quit message's code
        break;
    case HostMsgSetFocus:
        Shell.focus = true;
        Shell.unfocusedFrames = 0;
        if (host) host->DisplayResume();
        break;
    case HostMsgKillFocus:
        if (Shell.focus) Shell.unfocusedFrames = 0;
        Shell.focus = false;
        if (host) host->DisplaySuspend();
        break;
    case HostMsgPaint:
        if (Shell.focus) Present();
        break;
    case HostMsgClose:
    case HostMsgExternalClose:
        CloseWindow();
        break;
    case HostMsgKeyDown:
        Input.lastDevice = (m.lParam & HostKeyFromPad) ? InputDevicePad : InputDeviceKeyboard;
        OnKeyDown(m.wParam);
        break;
    case HostMsgKeyUp:
        // On a phone-sized screen the Home key closes the program.
        if (m.wParam == 0x5B && Shell.screenWidth < 240 && Shell.screenHeight < 320) CloseWindow();
        OnKeyUp(m.wParam);
        break;
    case HostMsgChar:
        OnChar(static_cast<uint32_t>(m.wParam));
        break;
    case HostMsgMouseMove:
        OnPointerMove(HostPointX(m.lParam), HostPointY(m.lParam), false, false);
        break;
    case HostMsgLButtonDown:
        OnPointerMove(HostPointX(m.lParam), HostPointY(m.lParam), false, false);
        Input.lastDevice = (m.wParam & HostPointerFromMouse) ? InputDeviceMouse : InputDeviceTouch;
        OnPointerDown(0, (m.wParam & HostPointerFromMouse) != 0);
        break;
    case HostMsgLButtonUp:
        OnPointerMove(HostPointX(m.lParam), HostPointY(m.lParam), false, false);
        OnPointerUp(0, (m.wParam & HostPointerFromMouse) != 0);
        break;
    case HostMsgPointerDown:
        OnPointerMove(HostPointX(m.lParam), HostPointY(m.lParam), false, false);
        Input.lastDevice = (m.wParam & HostPointerFromMouse) ? InputDeviceMouse : InputDeviceTouch;
        OnPointerDown(static_cast<int>(m.wParam & HostPointerButtonMask), (m.wParam & HostPointerFromMouse) != 0);
        break;
    case HostMsgPointerUp:
        OnPointerMove(HostPointX(m.lParam), HostPointY(m.lParam), false, false);
        OnPointerUp(static_cast<int>(m.wParam & HostPointerButtonMask), (m.wParam & HostPointerFromMouse) != 0);
        break;
    case HostMsgDeviceChange:
        if (m.wParam == HostDeviceRemoved) ++Shell.padsRemoved;
        break;
    default:
        break;  // the default handler has nothing to do here
    }
    return 0;
}

void SetFrameRate(uint16_t rate) {
    // Stored unchanged as lengths, since ShellWaitFrame and RunFrameWork test for them; ordinary
    // lengths never exceed 2000, so they cannot be mistaken for these.
    if (rate == FrameRateUnlimited || rate == FrameRateQuitAfterFrame) {
        Shell.frameLength = rate;
        Shell.frameRate = 0;
    } else if (rate == 0) {
        Shell.frameLength = 2000;
        Shell.frameRate = 2;
    } else {
        // Whole division: a rate of 60 gives 15 ms, and a rate above 950 gives 0, which means no
        // sleep.
        Shell.frameLength = 950 / rate;
        Shell.frameRate = rate;
    }
}

void RequestQuit() {
    Host* host = HostCurrent();
    if (host) host->MessagePost(HostMessage{HostMsgClose, 0, 0});
}

bool HasSwitch(const char* text) {
    if (!text || !Shell.argv) return false;
    // Starts at 1 to pass over the program's own name; the whole argument must match, not just its
    // beginning.
    for (int i = 1; i < Shell.argc; ++i)
        if (Shell.argv[i] && StrEqual(Shell.argv[i], text, false)) return true;
    return false;
}

void SetAppNames(const char* caption, const char* applicationName) {
    // The length is tested first, so CopyText never shortens a name here. Each name is judged
    // alone: one may be taken while the other is refused.
    if (applicationName && std::strlen(applicationName) < sizeof Shell.applicationName)
        CopyText(Shell.applicationName, sizeof Shell.applicationName, applicationName);
    if (caption && std::strlen(caption) < sizeof Shell.caption) CopyText(Shell.caption, sizeof Shell.caption, caption);
}
