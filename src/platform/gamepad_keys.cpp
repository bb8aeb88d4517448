// Game-pad keys: the button table, the stick's thresholds and the direction repeats.
#include "platform/gamepad_keys.h"

namespace {

// Up, down, left, right.
const uint32_t PadDirectionKey[PadDirections] = {0x26, 0x28, 0x25, 0x27};
const int PadDirectionButton[PadDirections] = {PadButtonUp, PadButtonDown, PadButtonLeft, PadButtonRight};

const char* const PadButtonNames[PadButtonCount] = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
};
const char* const PadAxisNames[PadAxisCount] = {"leftx", "lefty", "rightx", "righty", "lefttrigger", "righttrigger"};

bool SameIgnoringCase(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char x = *a, y = *b;
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
        if (x == 0) return true;
    }
}

void Send(GamepadSink sink, void* context, uint32_t message, uint32_t key) {
    if (sink && key) sink(context, HostMessage{message, key, HostKeyFromPad});
}

// The arrow of direction d follows the d-pad and the stick together.
// A stick that let go of its arrow a moment ago waits (the tick presses it later).
void UpdateDirection(GamepadKeys* pad, int d, uint32_t now, GamepadSink sink, void* context) {
    const bool byPad = pad->button[PadDirectionButton[d]];
    bool held = byPad || pad->stick[d];
    if (held == pad->direction[d]) return;
    if (held && !byPad && pad->everReleased[d] && now - pad->released[d] < PadStickSettleMs) return;
    pad->direction[d] = held;
    Send(sink, context, held ? HostMsgKeyDown : HostMsgKeyUp, PadDirectionKey[d]);
    if (held) {
        pad->nextRepeat[d] = now + PadRepeatDelayMs;
    } else {
        pad->released[d] = now;
        pad->everReleased[d] = true;
    }
}

// One half of the stick's axis: past the press threshold it holds, below the release one it lets go.
bool StickHalf(bool was, int amount) {
    return was ? amount > static_cast<int>(PadStickRelease) : amount > static_cast<int>(PadStickPress);
}

}  // namespace

uint32_t GamepadButtonKey(int button) {
    switch (button) {
    case PadButtonA:
        return 0x0D;  // Return
    case PadButtonB:
        return 0x1B;  // Escape
    case PadButtonX:
        return 'Z';  // turn counter-clockwise
    case PadButtonY:
        return 'X';  // turn clockwise
    case PadButtonBack:
        return 'P';  // pause
    case PadButtonStart:
        return 0x70;  // F1, the in-game menu
    case PadButtonLeftShoulder:
        return 'Q';
    case PadButtonRightShoulder:
        return 'E';
    default:
        return 0;
    }
}

void GamepadKeysButton(GamepadKeys* pad, int button, bool down, uint32_t now, GamepadSink sink, void* context) {
    if (!pad || button < 0 || button >= PadButtonCount) return;
    if (pad->button[button] == down) return;
    pad->button[button] = down;
    for (int d = 0; d < PadDirections; ++d)
        if (PadDirectionButton[d] == button) {
            UpdateDirection(pad, d, now, sink, context);
            return;
        }
    Send(sink, context, down ? HostMsgKeyDown : HostMsgKeyUp, GamepadButtonKey(button));
}

void GamepadKeysAxis(GamepadKeys* pad, int axis, int value, uint32_t now, GamepadSink sink, void* context) {
    if (!pad || (axis != PadAxisLeftX && axis != PadAxisLeftY)) return;
    const int negative = axis == PadAxisLeftX ? 2 : 0;  // left, or up
    const int positive = negative + 1;                  // right, or down
    if (value < -32768) value = -32768;
    if (value > 32767) value = 32767;
    pad->stick[negative] = StickHalf(pad->stick[negative], -value);
    pad->stick[positive] = StickHalf(pad->stick[positive], value);
    // The side let go of goes up before the other goes down, so that a flick across
    // the middle never holds two opposite arrows at once.
    const int first = pad->stick[negative] ? positive : negative;
    UpdateDirection(pad, first, now, sink, context);
    UpdateDirection(pad, first == negative ? positive : negative, now, sink, context);
}

void GamepadKeysTick(GamepadKeys* pad, uint32_t now, GamepadSink sink, void* context) {
    if (!pad) return;
    for (int d = 0; d < PadDirections; ++d) {
        UpdateDirection(pad, d, now, sink, context);  // a stick that had to wait
        if (!pad->direction[d] || static_cast<int32_t>(now - pad->nextRepeat[d]) < 0) continue;
        Send(sink, context, HostMsgKeyDown, PadDirectionKey[d]);
        // One repeat per tick at most: a host that stalled does not get a burst afterwards.
        pad->nextRepeat[d] = now + PadRepeatEveryMs;
    }
}

bool GamepadKeysNextTick(const GamepadKeys* pad, uint32_t* at) {
    if (!pad) return false;
    bool any = false;
    auto take = [&](uint32_t t) {
        if (!any || static_cast<int32_t>(t - *at) < 0) *at = t;
        any = true;
    };
    for (int d = 0; d < PadDirections; ++d) {
        if (pad->direction[d]) take(pad->nextRepeat[d]);
        else if (pad->stick[d]) take(pad->released[d] + PadStickSettleMs);
    }
    return any;
}

void GamepadKeysUnplug(GamepadKeys* pad, GamepadSink sink, void* context) {
    if (!pad) return;
    for (int b = 0; b < PadButtonCount; ++b) GamepadKeysButton(pad, b, false, 0, sink, context);
    GamepadKeysAxis(pad, PadAxisLeftX, 0, 0, sink, context);
    GamepadKeysAxis(pad, PadAxisLeftY, 0, 0, sink, context);
    *pad = GamepadKeys{};
    if (sink) sink(context, HostMessage{HostMsgDeviceChange, HostDeviceRemoved, 0});
}

int GamepadButtonByName(const char* name) {
    if (!name) return -1;
    for (int b = 0; b < PadButtonCount; ++b)
        if (SameIgnoringCase(name, PadButtonNames[b])) return b;
    return -1;
}

int GamepadAxisByName(const char* name) {
    if (!name) return -1;
    for (int a = 0; a < PadAxisCount; ++a)
        if (SameIgnoringCase(name, PadAxisNames[a])) return a;
    return -1;
}
