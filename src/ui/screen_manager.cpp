/*
 * Keeps a table of registered screens and drives the current one. SwitchScreen empties the input
 * queues and buttons, lets the new screen's enter lay itself out and then makes it current.
 * RunScreenFrame calls that screen's run once per frame and puts the cross-fade and the pointer
 * image on top. The state is in Screens, while the buttons live in their own module and are handed
 * a style built from Screens at each call. A screen has to be registered before it can be switched
 * to.
 */
#include "ui/screen_manager.h"

#include <cstring>

#include "graphics/draw.h"
#include "graphics/image_table.h"
#include "graphics/pixel_format.h"
#include "shell/display.h"
#include "shell/input.h"

ScreenManager Screens;

namespace {

// The fade surface, created black at the manager's geometry when it has no pixels.
uint32_t FadeSurface() {
    const int32_t slot = Screens.imageIds[ManagerImageFade];
    const uint32_t index = static_cast<uint32_t>(slot);
    // Creates the surface only while the slot has no valid image, so a later SetScreenGeometry
    // does not resize it. With slot -1 nothing is created and the cast index is returned as it is;
    // the capture in RunScreenFrame checks it with ImageIsValid.
    if (slot >= 0 && !ImageIsValid(index) && ImageCreate(index, Screens.width, Screens.height, Screens.bitsPerPixel))
        ImageFill(index, ColourBlack, 0);
    return index;
}

}  // namespace

// Also forgets every registered screen. The buttons are outside Screens: only their selection and
// keyboard control are reset, and their layout stays.
void ScreenManagerReset() {
    Screens = ScreenManager{};
    ButtonsPointerTakesControl();
}

namespace {

const ScreenRecord* Registered(int id) {
    // A non-null enter marks a number as taken. ScreenNone (255) is out of range, so before the
    // first switch this gives null and no handler is called.
    return id >= 0 && id < ScreenCapacity && Screens.screens[id].enter ? &Screens.screens[id] : nullptr;
}

}  // namespace

// The record is copied but its name is kept as a pointer, so the string must live as long as the
// registration. The name is checked for null before its first character is read.
bool RegisterScreen(int id, const ScreenRecord& screen) {
    if (id < 0 || id >= ScreenCapacity || Registered(id) || !screen.enter || !screen.name || !screen.name[0] ||
        ScreenNamed(screen.name) >= 0)
        return false;
    Screens.screens[id] = screen;
    return true;
}

const char* ScreenName(int id) {
    const ScreenRecord* screen = Registered(id);
    return screen ? screen->name : "";
}

int ScreenNamed(const char* name) {
    for (int id = 0; id < ScreenCapacity && name; ++id)
        if (Registered(id) && std::strcmp(Screens.screens[id].name, name) == 0) return id;
    return -1;
}

bool ScreenQuietUntil(uint32_t* tick) {
    const ScreenRecord* screen = Registered(Screens.currentScreen);
    // fadeCounter starts at 90, so this is also false until the fade at start-up has run out.
    if (Screens.fadeRequest || Screens.fadeCounter > 0 || !screen || !screen->quiet) return false;
    // The pointer image follows the pointer: not a still picture.
    if (Screens.imageIds[ManagerImagePointer] != -1) return false;
    return screen->quiet(tick);
}

bool ScreenSkippedFrame(uint32_t at) {
    const ScreenRecord* screen = Registered(Screens.currentScreen);
    if (!screen || !screen->skipped) return true;
    return screen->skipped(at);
}

bool SwitchScreen(int id, uint8_t argument, bool mayRefuse) {
    // Done before the id is checked, so a switch to an unregistered number also loses pending
    // input and the buttons. It must come before enter, which sets up its own buttons.
    ClearKeyEvents();
    ClearPointerEvents();
    DeactivateAllTouchRegions();
    ClearButtons();
    const ScreenRecord* screen = Registered(id);
    if (!screen) return false;
    const uint8_t was = Screens.currentScreen;
    // Recorded before enter runs, so enter can read which screen it follows.
    Screens.previousScreen = was;
    Screens.lastArgument = argument;
    const bool accepted = screen->enter(argument);
    if (accepted || !mayRefuse) Screens.currentScreen = static_cast<uint8_t>(id);
    const ScreenRecord* left = Registered(was);
    // Runs only when the current screen really changed: neither entering the same screen again nor
    // a refused switch calls leave.
    if (Screens.currentScreen != was && left && left->leave) left->leave();
    return true;
}

// Switching back also records the screen it leaves, so two calls in a row return to the start:
// from 5 to 3, then to 5 again. Before the first switch it returns false.
bool SwitchBack() { return SwitchScreen(Screens.previousScreen, Screens.lastArgument, false); }

void SetCurrentScreen(int id) { Screens.currentScreen = static_cast<uint8_t>(id); }

void RunScreenFrame() {
    const ScreenRecord* current = Registered(Screens.currentScreen);
    if (current && current->run) current->run();

    if (Screens.fadeRequest) {
        // The frame that reaches the screen is the old screen's last picture.
        const uint32_t fade = FadeSurface();
        // Slot 0 is the picture being copied, so a fade slot of 0 would copy it onto itself.
        if (fade != 0 && ImageIsValid(fade) && ImageIsValid(0)) {
            // The smaller of the two sizes, so that neither buffer is overrun when their sizes
            // differ.
            const int32_t bytes =
                ImagePixelBytes(0) < ImagePixelBytes(fade) ? ImagePixelBytes(0) : ImagePixelBytes(fade);
            std::memcpy(ImagePixels(fade), ImagePixelsRead(0), static_cast<size_t>(bytes));
        }
        Screens.fadeCounter = ScreenFadeFrames;
        Screens.fadeRequest = false;
    } else if (Screens.fadeCounter > 0) {
        const uint32_t fade = FadeSurface();
        DrawImage(fade, 0, 0, DrawBlend | DrawOpaque, 0, static_cast<int16_t>(100 - Screens.fadeCounter));
        // The extra 1 brings the counter to 0, since counter / 5 is 0 below 5. It runs 90, 71, 56,
        // 44, 35 and so on down to 0 in fifteen frames, while the value passed to DrawImage rises
        // from 10 to 99.
        Screens.fadeCounter = Screens.fadeCounter - Screens.fadeCounter / 5 - 1;
    }

    // Comes after the capture, so this frame's pointer image is not copied into the fade surface.
    const int32_t pointer = Screens.imageIds[ManagerImagePointer];
    if (pointer == -1) return;
    const int x = PointerX() - 1, y = PointerY() - 1;
    if (Screens.showPointerImage) DrawImage(static_cast<uint32_t>(pointer), x, y, DrawAlpha, ColourWhite, -1);
    if (Display.displayMode == DisplayModeFullScreen)
        DrawImage(static_cast<uint32_t>(pointer), x, y, DrawAlpha, ColourWhite, -1);
}

void SetScreenGeometry(int width, int height, int bits, int scale) {
    Screens.width = static_cast<uint16_t>(width);
    Screens.height = static_cast<uint16_t>(height);
    Screens.bitsPerPixel = static_cast<uint16_t>(bits);
    Screens.scale = static_cast<uint16_t>(scale);
}

void SetScreenOptionFlags(uint8_t flags) { Screens.optionFlags = flags; }

void RequestFade() { Screens.fadeRequest = true; }

void SetManagerImage(int index, int32_t slot) {
    if (index >= 0 && index < ManagerImageCount) Screens.imageIds[index] = slot;
}

void SetManagerSound(int index, int32_t slot) {
    if (index >= 0 && index < ManagerSoundCount) Screens.soundIds[index] = slot;
}

void ClearButtons() { ClearAllButtons(); }

// Built afresh on each call, so a new scale, image or option flag applies from the next call. An
// unset image id of -1 becomes a huge unsigned number, which DrawButton checks with ImageIsValid.
ButtonStyle ScreenButtonStyle() {
    ButtonStyle style;
    style.scale = Screens.scale;
    style.menuImage = static_cast<uint32_t>(Screens.imageIds[ManagerImageButtons]);
    style.keyImage = static_cast<uint32_t>(Screens.imageIds[ManagerImageKeys]);
    style.keyboardSelect = (Screens.optionFlags & ScreenOptionKeySelect) != 0;
    return style;
}

void SetSelectedButton(int index) { SetSelectedButtonWith(ScreenButtonStyle(), index); }

int16_t UpdateButtons() { return UpdateButtonsStyled(ScreenButtonStyle()); }

// The result can be dropped because a press waits in Buttons.activated. Offer the event before
// UpdateButtons if the moved selection is to show in the same frame.
void OfferButtonKey(const InputEvent& event) {
    if (event.type == InputPress) ButtonSelectionKey(ScreenButtonStyle(), event.code, true, event.modifiers);
}

// UpdateButtons must run first: it finds the hot button and may record a key press. One pointer
// event is taken each frame, even when a key press decides the result.
int UpdateButtonsPressed() {
    const int hot = UpdateButtons();
    return ButtonPressed(hot, PopPointerEvent());
}
