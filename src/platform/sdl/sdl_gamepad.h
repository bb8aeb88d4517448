// SDL game pads: SDL's game-controller API, with its mapping database, turned into the game's key messages.
//
// Every controller SDL knows (its built-in mappings, plus SDL_GAMECONTROLLERCONFIG
// and SDL_GAMECONTROLLERCONFIG_FILE, which SDL reads itself) is opened when it is
// plugged in, before or during the game, and dropped when it is pulled out; the
// removal reaches the game as HostMsgDeviceChange, which pauses a game. A joystick
// without a mapping is named once on standard error and left alone. Buttons and
// the left stick become key messages through platform/gamepad_keys.h.
//
// For tests, ZENTILE_TEST_PAD=FILE attaches one virtual controller and feeds it
// from FILE, one step a line: "TIME button NAME 1|0", "TIME axis NAME VALUE",
// "TIME unplug", "TIME plug", "TIME close", "TIME emptypad" (a second virtual
// controller with no buttons and no axes) (TIME in ms since the pads started,
// NAME as in SDL's mapping strings). The events then take SDL's own mapping path.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gamepad_keys.h"

constexpr int SdlPadSlots = 4;  // controllers open at once; more are ignored

struct SdlTestPadStep {
    uint32_t at = 0;
    enum Kind { Button, Axis, Unplug, Plug, Close, EmptyPad } kind = Button;
    int index = 0;
    int value = 0;
};

struct SdlGamepads {
    bool started = false;
    SDL_GameController* open[SdlPadSlots] = {};
    SDL_JoystickID ids[SdlPadSlots] = {};
    GamepadKeys keys[SdlPadSlots];
    // The test pad.
    std::vector<SdlTestPadStep> steps;
    size_t nextStep = 0;
    int testDevice = -1;  // its device index while attached
    SDL_Joystick* testStick = nullptr;
    uint32_t startMs = 0;
};

// Starts SDL's game-controller subsystem (its ADDED events then open the pads) and, with
// ZENTILE_TEST_PAD set, reads the test pad's steps. False when the subsystem cannot start
// (the game plays on without pads); a bad test-pad file gives one line and no test pad.
bool SdlGamepadsStart(SdlGamepads* pads, uint32_t nowMs);

// Takes one SDL event if it belongs to the pads and sends what it means to sink; true when
// it was a pad event (the host need not look at it further).
bool SdlGamepadsEvent(SdlGamepads* pads, const SDL_Event& event, uint32_t nowMs, GamepadSink sink, void* context);

// Once a message poll: the held directions' repeats and the test pad's due steps.
void SdlGamepadsPoll(SdlGamepads* pads, uint32_t nowMs, GamepadSink sink, void* context);

// Closes every pad and detaches the test pad.
void SdlGamepadsStop(SdlGamepads* pads);
// True while a controller is open or the test pad has steps to come: their
// input does not wake a wait on the window system's connection.
bool SdlGamepadsActive(const SdlGamepads* pads);
