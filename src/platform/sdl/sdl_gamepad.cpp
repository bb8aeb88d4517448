// SDL game pads: opening and dropping controllers, their events as key messages, and the test pad.
#include "platform/sdl/sdl_gamepad.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace {

// Maps SDL's instance id, which stays the same for as long as a device is plugged in, to a slot,
// or -1 when none holds it. The open test has to come first: an empty slot's id is 0, and SDL can
// give 0 to a real controller.
int SlotOf(const SdlGamepads* pads, SDL_JoystickID id) {
    for (int i = 0; i < SdlPadSlots; ++i)
        if (pads->open[i] && pads->ids[i] == id) return i;
    return -1;
}

// Takes a device index, which is only good for the moment, and keeps the instance id that later
// events carry. A controller that already has a slot is ignored, so a repeated arrival cannot open
// it twice. With all slots taken the loop ends without opening anything or telling sink.
void OpenPad(SdlGamepads* pads, int deviceIndex, GamepadSink sink, void* context) {
    if (!SDL_IsGameController(deviceIndex)) return;
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (SlotOf(pads, id) >= 0) return;
    for (int i = 0; i < SdlPadSlots; ++i) {
        if (pads->open[i]) continue;
        SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
        if (!pad) return;
        pads->open[i] = pad;
        pads->ids[i] = id;
        // The slot may have served another pad before, whose held keys must not carry over.
        pads->keys[i] = GamepadKeys{};
        if (sink) sink(context, HostMessage{HostMsgDeviceChange, HostDeviceArrived, 0});
        return;
    }
}

// The slot must be open. The key state is unplugged first, while the slot still holds its pad, and
// the cleared pointer is what marks the slot free again.
void ClosePad(SdlGamepads* pads, int slot, GamepadSink sink, void* context) {
    GamepadKeysUnplug(&pads->keys[slot], sink, context);
    SDL_GameControllerClose(pads->open[slot]);
    pads->open[slot] = nullptr;
    pads->ids[slot] = 0;
}

// Appends steps in file order without sorting them. On a bad line it returns false with the
// earlier steps still in the vector, so the caller has to clear it.
bool ParseSteps(const char* path, std::vector<SdlTestPadStep>* steps) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line.substr(0, line.find('#')));
        long at = 0;
        std::string kind, name;
        // Blank lines and lines with only a comment end here, as does any other line that does not
        // begin with a number.
        if (!(words >> at)) continue;
        if (at < 0 || !(words >> kind)) return false;
        SdlTestPadStep step;
        step.at = static_cast<uint32_t>(at);
        if (kind == "button" || kind == "axis") {
            long value = 0;
            if (!(words >> name >> value)) return false;
            step.kind = kind == "button" ? SdlTestPadStep::Button : SdlTestPadStep::Axis;
            step.index = kind == "button" ? GamepadButtonByName(name.c_str()) : GamepadAxisByName(name.c_str());
            // The value must fit SDL's 16-bit axis range because SdlGamepadsPoll casts it to
            // Sint16: 40000 would arrive there as -25536.
            if (step.index < 0 || value < -32768 || value > 32767) return false;
            step.value = static_cast<int>(value);
        } else if (kind == "unplug") {
            step.kind = SdlTestPadStep::Unplug;
        } else if (kind == "plug") {
            step.kind = SdlTestPadStep::Plug;
        } else if (kind == "close") {
            step.kind = SdlTestPadStep::Close;
        } else if (kind == "emptypad") {
            step.kind = SdlTestPadStep::EmptyPad;
        } else {
            return false;
        }
        steps->push_back(step);
    }
    return true;
}

void AttachTestPad(SdlGamepads* pads) {
    // A testDevice of 0 or more means attached, so a second plug step does nothing.
    if (pads->testDevice >= 0) return;
    SDL_VirtualJoystickDesc desc;
    std::memset(&desc, 0, sizeof desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // One bit for each button from 0 up; the axis mask is built the same way, so six axes give
    // 0x3F.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1;
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1;
    desc.name = "ZeNtIlE test pad";
    pads->testDevice = SDL_JoystickAttachVirtualEx(&desc);
    if (pads->testDevice < 0) {
        std::fprintf(stderr, "zentile: test pad: cannot attach a virtual controller: %s\n", SDL_GetError());
        return;
    }
    // This handle only feeds the virtual device. The pad gets its slot like a real one, when SDL's
    // added event reaches OpenPad.
    pads->testStick = SDL_JoystickOpen(pads->testDevice);
}

void DetachTestPad(SdlGamepads* pads) {
    if (pads->testDevice < 0) return;
    // The id has to be read before the stick is closed, as the handle is no use afterwards.
    const SDL_JoystickID id = pads->testStick ? SDL_JoystickInstanceID(pads->testStick) : -1;
    if (pads->testStick) SDL_JoystickClose(pads->testStick);
    pads->testStick = nullptr;
    // The device index can have moved since attaching: find the test pad again by its id.
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_JoystickIsVirtual(i) && SDL_JoystickGetDeviceInstanceID(i) == id) {
            SDL_JoystickDetachVirtual(i);
            break;
        }
    pads->testDevice = -1;
}

}  // namespace

// Calling it again while started changes nothing. nowMs becomes the zero point for the step times,
// so it must come from the same clock as the times given to SdlGamepadsPoll.
bool SdlGamepadsStart(SdlGamepads* pads, uint32_t nowMs) {
    if (pads->started) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    pads->started = true;
    pads->startMs = nowMs;
    if (const char* path = std::getenv("ZENTILE_TEST_PAD")) {
        if (ParseSteps(path, &pads->steps)) {
            AttachTestPad(pads);
        } else {
            std::fprintf(stderr, "zentile: test pad %s: cannot read its steps\n", path);
            pads->steps.clear();
        }
    }
    return true;
}

bool SdlGamepadsEvent(SdlGamepads* pads, const SDL_Event& e, uint32_t nowMs, GamepadSink sink, void* context) {
    if (!pads->started) return false;
    switch (e.type) {
    case SDL_JOYDEVICEADDED:
        // SDL also sends a controller event for a mapped device, and that one opens it; this one
        // serves only to report devices without a mapping.
        if (!SDL_IsGameController(e.jdevice.which)) {
            const char* name = SDL_JoystickNameForIndex(e.jdevice.which);
            std::fprintf(stderr, "zentile: game controller %s: no button mapping known, not used\n",
                         name ? name : "(no name)");
        }
        return true;
    case SDL_JOYDEVICEREMOVED:
        return true;
    // Here which is a device index, while in the removal, button and axis events it is an instance
    // id, hence SlotOf there.
    case SDL_CONTROLLERDEVICEADDED:
        OpenPad(pads, e.cdevice.which, sink, context);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        const int slot = SlotOf(pads, e.cdevice.which);
        if (slot >= 0) ClosePad(pads, slot, sink, context);
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const int slot = SlotOf(pads, e.cbutton.which);
        if (slot >= 0)
            GamepadKeysButton(&pads->keys[slot], e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, nowMs, sink,
                              context);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        const int slot = SlotOf(pads, e.caxis.which);
        if (slot >= 0) GamepadKeysAxis(&pads->keys[slot], e.caxis.axis, e.caxis.value, nowMs, sink, context);
        return true;
    }
    // An open pad also raises these raw events. They are claimed but not acted on, since the
    // controller events already carry the input.
    case SDL_CONTROLLERDEVICEREMAPPED:
    case SDL_JOYAXISMOTION:
    case SDL_JOYBALLMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
    case SDL_JOYBATTERYUPDATED:
        return true;
    default:
        return false;
    }
}

bool SdlGamepadsActive(const SdlGamepads* pads) {
    if (!pads->started) return false;
    for (int i = 0; i < SdlPadSlots; ++i)
        if (pads->open[i]) return true;
    return pads->nextStep < pads->steps.size();
}

void SdlGamepadsPoll(SdlGamepads* pads, uint32_t nowMs, GamepadSink sink, void* context) {
    if (!pads->started) return;
    for (int i = 0; i < SdlPadSlots; ++i)
        if (pads->open[i]) GamepadKeysTick(&pads->keys[i], nowMs, sink, context);
    // Unsigned subtraction survives a wrap of the clock: a start at 0xFFFFFFF0 and a now of 5 give
    // 21 ms. A late poll runs all due steps at once, and a step timed before its predecessor waits
    // for it.
    while (pads->nextStep < pads->steps.size() && nowMs - pads->startMs >= pads->steps[pads->nextStep].at) {
        const SdlTestPadStep& step = pads->steps[pads->nextStep++];
        switch (step.kind) {
        case SdlTestPadStep::Button:
            // This only sets the virtual device's state; the press comes back as an SDL event
            // through SdlGamepadsEvent.
            if (pads->testStick) SDL_JoystickSetVirtualButton(pads->testStick, step.index, step.value ? 1 : 0);
            break;
        case SdlTestPadStep::Axis:
            if (pads->testStick)
                SDL_JoystickSetVirtualAxis(pads->testStick, step.index, static_cast<Sint16>(step.value));
            break;
        case SdlTestPadStep::Unplug:
            DetachTestPad(pads);
            break;
        case SdlTestPadStep::Plug:
            AttachTestPad(pads);
            break;
        case SdlTestPadStep::Close:
            if (sink) sink(context, HostMessage{HostMsgClose, 0, 0});
            break;
        case SdlTestPadStep::EmptyPad: {
            // A controller with no buttons and no axes at all: SDL may or may not map it;
            // either way it must be harmless.
            SDL_VirtualJoystickDesc desc;
            std::memset(&desc, 0, sizeof desc);
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.name = "ZeNtIlE empty test pad";
            SDL_JoystickAttachVirtualEx(&desc);
            break;
        }
        }
    }
}

// Pads are closed without a sink, so no unplug messages go out, and before the virtual device
// under one of them is detached. Clearing started turns later events and polls into no-ops.
void SdlGamepadsStop(SdlGamepads* pads) {
    if (!pads->started) return;
    for (int i = 0; i < SdlPadSlots; ++i)
        if (pads->open[i]) {
            SDL_GameControllerClose(pads->open[i]);
            pads->open[i] = nullptr;
        }
    DetachTestPad(pads);
    pads->steps.clear();
    pads->started = false;
}
