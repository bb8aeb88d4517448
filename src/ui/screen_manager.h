// Screen manager: the screens the game registers (a name, enter, run and leave each), switching, the cross-fade and shared menu ids.
#pragma once

#include <cstdint>

#include "ui/menu_buttons.h"

// Screens are the game's: each registers itself under its own number (the game's numbers live
// with the game, not here) with a name, its enter, run and leave. The manager only switches
// between what was registered.
constexpr int ScreenCapacity = 32;    // screen numbers 0..31
constexpr uint8_t ScreenNone = 0xFF;  // current before the first switch

// Indices of the manager's image ids.
enum : int {
    ManagerImageKeyboard = 0,  // the on-screen keyboard's key image
    ManagerImageFade = 1,      // the fade surface
    ManagerImagePointer = 2,   // the pointer image (-1: none)
    ManagerImageButtons = 3,   // first of the three menu-button images
    ManagerImageKeys = 4,      // first of the three key-button images
    ManagerImageSpare = 5,
    ManagerImageCount = 6,
};

// Indices of the manager's sound ids: the on-screen keyboard's key clicks.
enum : int {
    ManagerSoundShift = 0,   // the shift key
    ManagerSoundDelete = 1,  // "<<"
    ManagerSoundDone = 2,    // "OK"
    ManagerSoundSpace = 3,
    ManagerSoundLetter = 4,  // every other key
    ManagerSoundCount = 5,
};

// Option flag bits.
enum : uint8_t {
    ScreenOptionKeyImages = 1,  // the on-screen keyboard has its own key images
    ScreenOptionKeySelect = 2,  // buttons can be selected and pressed with keys
};

// The fade counter's start: fifteen frames of cross-fade.
constexpr int32_t ScreenFadeFrames = 90;

// A screen as the game registers it.
struct ScreenRecord {
    // Its name: what the state dump reports beside the number ("screenName") and what tests
    // call the screen by. Never empty, one per screen.
    const char* name = nullptr;
    // Lays the screen out for the switch's argument; false refuses the switch (SwitchScreen).
    bool (*enter)(uint8_t argument) = nullptr;
    // One frame of the screen while it is current; none draws nothing.
    void (*run)() = nullptr;
    // Optional: the screen stops being current. Called after the next screen's enter, so it
    // lays nothing out.
    void (*leave)() = nullptr;
    // Optional, for a screen that can stand still: after run, true with *tick when nothing it
    // draws can change before NowMs() reaches tick unless input comes.
    bool (*quiet)(uint32_t* tick) = nullptr;
    // With quiet: the bookkeeping of a frame not drawn while the screen stood still, at the
    // time it would have started; true when the picture changed after all.
    bool (*skipped)(uint32_t at) = nullptr;
};

// The manager's process-wide state. The twelve buttons and the keyboard
// selection it holds are `Buttons` (ui/menu_buttons.h).
struct ScreenManager {
    uint8_t previousScreen = ScreenNone;  // current before the last switch
    uint8_t lastArgument = 0;             // argument of the last switch
    uint8_t currentScreen = ScreenNone;   // whose run handler runs each frame
    uint16_t width = 240;                 // geometry for layouts and the fade surface
    uint16_t height = 240;
    uint16_t bitsPerPixel = 16;
    uint16_t scale = 1;  // layout unit in pixels
    bool showPointerImage = false;
    int32_t fadeCounter = ScreenFadeFrames;  // remaining cross-fade; 0 when none runs
    bool fadeRequest = false;                // capture this frame as a fade's start
    uint8_t keyboardState[2] = {1, 1};       // the on-screen keyboard's state
    uint8_t optionFlags = 0;
    ScreenRecord screens[ScreenCapacity] = {};  // by number; no enter: none registered
    int32_t imageIds[ManagerImageCount] = {0, -1, -1, -1, -1, -1};
    int32_t soundIds[ManagerSoundCount] = {-1, -1, -1, -1, -1};
};
extern ScreenManager Screens;

// Back to the state at process start (tests).
void ScreenManagerReset();

// Registers a screen under its number. False, nothing changed, for a number outside
// 0..ScreenCapacity-1 or already taken, a screen without a name or an enter, or a name
// another screen has.
bool RegisterScreen(int id, const ScreenRecord& screen);
// The registered screen's name; "" for a number without one.
const char* ScreenName(int id);
// The number of the screen with that name; -1 when none has it.
int ScreenNamed(const char* name);
// True, with *tick, when the current screen says its picture stays as it is
// until tick; false while a cross-fade runs or the screen cannot tell.
bool ScreenQuietUntil(uint32_t* tick);
// The current screen's bookkeeping of a frame not drawn; true when its
// picture changed after all (or it has none to run).
bool ScreenSkippedFrame(uint32_t at);
// Empties the key and pointer queues, deactivates every touch region and
// clears the buttons; then, if a screen is registered under the id, calls its
// enter with the argument and makes it current unless it refused and mayRefuse
// is set; the screen that was current then gets its leave. False only when no
// screen is registered under the id.
bool SwitchScreen(int id, uint8_t argument, bool mayRefuse);
// SwitchScreen(previous screen, last argument, false).
bool SwitchBack();
// Makes the id current without calling any handler.
void SetCurrentScreen(int id);
// The frame: the current run handler, then the fade capture or the cross-fade,
// then the pointer image.
void RunScreenFrame();
void SetScreenGeometry(int width, int height, int bits, int scale);
void SetScreenOptionFlags(uint8_t flags);
// Asks for this frame's picture to be captured as the start of a cross-fade.
void RequestFade();
// Image id index 0..5 := slot; ignored for other indices.
void SetManagerImage(int index, int32_t slot);
// Sound id index 0..4 := slot; ignored for other indices.
void SetManagerSound(int index, int32_t slot);
// Deactivates all twelve buttons and drops the keyboard selection.
void ClearButtons();
// What UpdateButtons needs from the manager: scale, button images, key selection.
ButtonStyle ScreenButtonStyle();
// The buttons' SetSelectedButtonWith and UpdateButtonsStyled (ui/menu_buttons.h) in the
// manager's style: what every screen calls. The buttons sit below the manager, so it is
// the manager that hands them its style.
void SetSelectedButton(int index);
int16_t UpdateButtons();
// A key event a screen took from the queue itself, offered to the buttons' keyboard
// selection in the manager's style (a press walks or presses; ButtonPressed reports it).
void OfferButtonKey(const InputEvent& event);
// A menu screen's frame of its buttons: UpdateButtons, then the pointer queue's next event;
// returns the button the player pressed (ButtonPressed: by a key, or released over by the
// stylus), or -1.
int UpdateButtonsPressed();
