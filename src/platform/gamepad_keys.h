// Game-pad keys: turns a game controller's buttons and sticks into the key messages the game already knows.
//
// Both hosts feed one GamepadKeys record: the SDL host from SDL's game-controller
// events, the headless host from script lines. It answers with key-down and
// key-up messages of virtual-key codes, so the menus and the play screen see a
// pad exactly as a keyboard:
//
//   d-pad, left stick   arrows (repeating while held)   A      Return
//   B                   Escape                          X, Y   Z, X (turn)
//   Start               F1 (the in-game menu)           Back   P (pause)
//   shoulders           Q, E (turn)
//
// The stick counts as a direction past about half way and lets go below a
// third (so a stick resting near the threshold does not chatter), and a held
// direction repeats after 300 ms every 110 ms, like a keyboard. Nothing here
// allocates; any value of any event is safe.
#pragma once

#include <cstdint>

#include "platform/host.h"

// The buttons, numbered as SDL's game-controller buttons are.
enum : int {
    PadButtonA = 0,
    PadButtonB = 1,
    PadButtonX = 2,
    PadButtonY = 3,
    PadButtonBack = 4,
    PadButtonGuide = 5,
    PadButtonStart = 6,
    PadButtonLeftStick = 7,
    PadButtonRightStick = 8,
    PadButtonLeftShoulder = 9,
    PadButtonRightShoulder = 10,
    PadButtonUp = 11,
    PadButtonDown = 12,
    PadButtonLeft = 13,
    PadButtonRight = 14,
    PadButtonCount = 15,
};

// The axes, numbered as SDL's game-controller axes are; values -32768..32767.
enum : int {
    PadAxisLeftX = 0,
    PadAxisLeftY = 1,
    PadAxisRightX = 2,
    PadAxisRightY = 3,
    PadAxisTriggerLeft = 4,
    PadAxisTriggerRight = 5,
    PadAxisCount = 6,
};

enum : uint32_t {
    PadRepeatDelayMs = 300,   // a held direction first repeats after this
    PadRepeatEveryMs = 110,   // and then this often
    PadStickPress = 16384,    // the stick counts as a direction beyond this
    PadStickRelease = 10923,  // and lets go of it below this
};

// Where the messages go: the host's queue for the window.
using GamepadSink = void (*)(void* context, const HostMessage& message);

// The four directions: up, down, left, right.
enum : int { PadDirections = 4 };

// A stick direction that let go comes back no sooner than this, so a storm of axis
// events across the threshold cannot flood the key queue.
constexpr uint32_t PadStickSettleMs = 40;

struct GamepadKeys {
    bool button[PadButtonCount] = {};
    bool stick[PadDirections] = {};      // the left stick beyond its threshold
    bool direction[PadDirections] = {};  // held by the d-pad or the stick: its arrow is down
    uint32_t nextRepeat[PadDirections] = {};
    uint32_t released[PadDirections] = {};  // when the arrow last went up
    bool everReleased[PadDirections] = {};
};

// The virtual-key code a button stands for, or 0 for none (the guide button, the sticks'
// clicks, and numbers outside 0..14).
uint32_t GamepadButtonKey(int button);

// A button went down or up at time now (ms). Unknown buttons are ignored.
void GamepadKeysButton(GamepadKeys* pad, int button, bool down, uint32_t now, GamepadSink sink, void* context);

// An axis moved. Only the left stick moves the arrows; other axes are ignored.
void GamepadKeysAxis(GamepadKeys* pad, int axis, int value, uint32_t now, GamepadSink sink, void* context);

// Sends the repeats that are due at time now for the directions held.
void GamepadKeysTick(GamepadKeys* pad, uint32_t now, GamepadSink sink, void* context);

// When GamepadKeysTick next has something to send (a repeat of a held
// direction, a stick direction done waiting); false when nothing is held.
bool GamepadKeysNextTick(const GamepadKeys* pad, uint32_t* at);

// The controller is gone: every key it holds goes up, then a HostMsgDeviceChange
// (HostDeviceRemoved) follows. The record is empty afterwards.
void GamepadKeysUnplug(GamepadKeys* pad, GamepadSink sink, void* context);

// Looks a button or axis name up, ignoring case ("a", "start", "dpup", "leftx", ...);
// -1 when it is none. The names are SDL's mapping-string names.
int GamepadButtonByName(const char* name);
int GamepadAxisByName(const char* name);
