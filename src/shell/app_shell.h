// Application shell: start-up, the main loop and frame pacing, the window procedure and shutdown.
//
// The shell owns the process. It takes control from main(), runs the game's
// configuration step, opens the memory pool, the sound device and the display,
// runs the start-up loading, then alternates between dispatching one window
// message and running one frame until the running flag drops, and closes
// everything in a fixed order. It knows nothing of screens or of the game:
// the configuration step, the start-up loading, the frame and the exit
// handler reach it as registered callbacks.
#pragma once

#include <cstdint>

#include "platform/host.h"

// Frame lengths with a meaning of their own (given to SetFrameRate as rates).
enum : uint16_t {
    FrameRateUnlimited = 26214,       // frames back to back, no wait
    FrameRateQuitAfterFrame = 30583,  // a close request after every frame
};

// Messages dispatched by one step of the loop at most; more wait for the next.
constexpr int ShellMessagesPerStep = 1000;
// The longest block on the next message while the window is idle.
constexpr uint32_t ShellIdleWaitMs = 1000;

using ShellCallback = bool (*)();
using ShellStep = void (*)();
// The bookkeeping of a frame that was not drawn, at the time it would have
// started; true when it found the picture must change after all.
using ShellSkippedFrame = bool (*)(uint32_t at);

// The shell's process-wide state.
struct AppShell {
    int32_t exitCode = 0;        // the quit message's parameter word: the process exit code
    bool running = true;         // cleared when the window closes; the main loop ends then
    bool started = false;        // devices opened by StartUp and not yet closed
    bool loadingBegun = false;   // the start-up loading has begun; gates the exit callback
    char applicationName[50] = "";
    char caption[250] = "";
    char className[50] = "";  // copies of the two names made once at start-up
    char windowTitle[250] = "";
    int16_t screenWidth = 0;  // the device's screen size, read once at start-up
    int16_t screenHeight = 0;
    bool focus = true;         // the window has the keyboard focus; Present draws only then
    uint32_t padsRemoved = 0;  // game controllers unplugged since start-up
    uint16_t frameRate = 65;   // rate last given to SetFrameRate
    int32_t frameLength = 15;  // minimum frame length in ms, or a FrameRate constant
    int argc = 0;              // the command line; element 0 is the program
    char** argv = nullptr;
    ShellCallback initCallback = nullptr;    // run before any device opens; false ends start-up
    ShellCallback exitCallback = nullptr;    // run first by ShutDown once the loading has begun
    ShellStep configure = nullptr;           // the game's configuration step
    ShellCallback startUpLoading = nullptr;  // the start-up loading; false ends start-up
    ShellStep frame = nullptr;               // one frame's work (the screen manager's frame)
    ShellStep afterFrame = nullptr;          // runs after each presented frame (frame limits)
    const char* failure = nullptr;           // why the last StartUp failed, for the one-line report
    uint32_t frameStart = 0;                 // NowMs at the start of the last frame's work
    bool framePending = false;               // the last step ran a frame whose pacing wait is still due
    uint32_t unfocusedFrames = 0;            // frames run since the focus was lost
    // Sleeping until the picture changes: the frame's work may say that no
    // frame before quietUntil can draw anything new unless input comes. The
    // frames in between are not drawn; their bookkeeping runs, on the grid
    // of frame starts (frameStart + k * frameLength), just before the next
    // frame that is. Off: every frame is drawn.
    bool sleepWhenStill = true;
    bool quiet = false;                    // the last frame's work set quietUntil
    bool frameTookMessages = false;        // messages were dispatched just before the last frame
    uint32_t quietUntil = 0;               // on the grid of frame starts
    uint32_t caughtUpTo = 0;               // the last grid time whose bookkeeping has run
    ShellSkippedFrame skippedFrame = nullptr;
    ShellStep quietStep = nullptr;         // asked after each frame: may call ShellSetQuietUntil
};
extern AppShell Shell;

// Puts the shell back to its state at process start (tests use it between runs).
void ShellReset();

// Stores the command line for HasSwitch (not copied: it must outlive the run).
void ShellSetArguments(int argc, char** argv);
void SetInitCallback(ShellCallback callback);
void SetExitCallback(ShellCallback callback);
// The game's configuration step, run by StartUp before the init callback.
void ShellSetConfigureStep(ShellStep step);
// The start-up loading, run once the display is open; false fails start-up.
void ShellSetStartUpLoading(ShellCallback loading);
// The frame's work, run by RunFrame before the back buffer is presented.
void ShellSetFrameHandler(ShellStep frame);
// A step run after each frame's present (before pacing).
void ShellSetAfterFrame(ShellStep step);
// The bookkeeping of frames that were not drawn (see AppShell::quiet), and
// the step, run after each frame's present, that may call ShellSetQuietUntil.
void ShellSetSkippedFrame(ShellSkippedFrame skipped);
void ShellSetQuietStep(ShellStep step);
// Called from the quiet step: nothing the next frames draw can differ from
// this one before NowMs() reaches tick unless a message comes, and the sound
// needs no service before then. Later than one frame ahead, the loop sleeps
// to the first frame start at or after tick, or until a message arrives.
void ShellSetQuietUntil(uint32_t tick);
// Whether the loop may sleep until the picture changes (on by default);
// off, every frame is drawn and presented.
void ShellSleepWhenStill(bool on);

// The entry point: StartUp, then MainLoop. Returns the quit message's code
// (0 after a normal close), or 1 when start-up fails (Shell.failure says why).
int AppShellMain();
// The start-up sequence. False on failure, after closing what it opened.
bool StartUp();
// Dispatches messages and runs frames while running, then StopDevices and ShutDown:
// ShellRunFrame and ShellWaitFrame, turn after turn.
void MainLoop();
// One step of the main loop without its wait, for a host that owns the loop
// (a browser calls it once per animation callback): dispatches the waiting
// messages (at most ShellMessagesPerStep, so a flood of input cannot hold
// frames back for ever), then, unless the window is idle, runs the audio
// service and one frame's work and present. False once the program is
// closing; the caller then runs StopDevices and ShutDown.
bool ShellRunFrame();
// The wait that follows ShellRunFrame: after a frame, one sleep until the
// frame's length has passed since the start of its work (no catch-up; none
// for the special rates); while the picture stands still (ShellSetQuietUntil),
// a block on the next message until the next frame that can change it, then
// a sleep to the frame start that follows; after an idle step, a block on the
// next message of at most ShellIdleWaitMs.
void ShellWaitFrame();
// True while nothing a frame draws can be seen: the window lost the focus
// (once the frame that noticed the loss has run, so a game pauses itself) or
// the host says it is minimised or hidden. No frames run then.
bool ShellWindowIdle();
// Takes one waiting message and dispatches it; false when none waits or not running.
bool PumpOneMessage();
// One frame: the frame handler, Present, the after-frame step, then pacing.
void RunFrame();
// The first part of RunFrame, without its pacing wait (ShellWaitFrame does that).
void RunFrameWork();
// If started: closes the display and the sound device and clears started. Returns 0.
int StopDevices();
// Runs the exit callback (once the loading has begun), frees the touch
// regions, closes every file, sweeps and releases the memory pool.
void ShutDown();
// The window procedure: acts on one message as the shell's message table says. Returns 0.
int32_t ShellWindowProc(const HostMessage& message);

// Sets the frame length from a rate: 950 / rate ms, 0 gives 2000 ms, and the
// two special rates give their special lengths.
void SetFrameRate(uint16_t rate);
// Posts a close message to the main window; the close handler does the rest.
void RequestQuit();
// True when an argument after the program's name equals text, ignoring ASCII case.
bool HasSwitch(const char* text);
// Takes the application name if shorter than 50 characters and the caption
// if shorter than 250; a longer (or null) text keeps the old value.
void SetAppNames(const char* caption, const char* applicationName);
