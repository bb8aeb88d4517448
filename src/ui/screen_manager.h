// Screen manager: the eleven screens with their enter and run handlers, switching, the cross-fade and shared menu ids.
#pragma once

#include <cstdint>

#include "ui/menu_buttons.h"

// Screen numbers. 5 has no screen.
enum ScreenId : uint8_t {
    ScreenInGame = 0,
    ScreenPaused = 1,
    ScreenInGameMenu = 2,
    ScreenChooseLevel = 3,
    ScreenTitle = 4,
    ScreenGameIntro = 6,
    ScreenHiScores = 7,
    ScreenGameOver = 8,
    ScreenInstructions = 9,
    ScreenOptions = 10,
    ScreenCount = 11,
};

// Indices of the manager's image ids.
enum : int {
    ManagerImageKeyboard = 0,  // the on-screen keyboard's key image
    ManagerImageFade = 1,      // the fade surface
    ManagerImagePointer = 2,   // the pointer image (-1: none)
    ManagerImageButtons = 3,   // first of the three menu-button images
    ManagerImageKeys = 4,      // first of the three key-button images
    ManagerImageSpare = 5,
    ManagerImageCount = 6,
    ManagerSoundCount = 5,
};

// Option flag bits.
enum : uint8_t {
    ScreenOptionKeyImages = 1,  // the on-screen keyboard has its own key images
    ScreenOptionKeySelect = 2,  // buttons can be selected and pressed with keys
};

// The fade counter's start: fifteen frames of cross-fade.
constexpr int32_t ScreenFadeFrames = 90;

using ScreenEnterHandler = bool (*)(uint8_t argument);
using ScreenRunHandler = void (*)();
// After the run handler: true, with *tick, when nothing the screen draws can
// change before NowMs() reaches tick unless input comes.
using ScreenQuietHandler = bool (*)(uint32_t* tick);
// The bookkeeping of a frame not drawn while the screen stood still, at the
// time it would have started; true when the picture changed after all.
using ScreenSkippedHandler = bool (*)(uint32_t at);

// The manager's process-wide state. The twelve buttons and the keyboard
// selection it holds are `Buttons` (ui/menu_buttons.h).
struct ScreenManager {
    uint8_t previousScreen = ScreenTitle;  // current before the last switch
    uint8_t lastArgument = 0;              // argument of the last switch
    uint8_t currentScreen = ScreenTitle;   // whose run handler runs each frame
    uint16_t width = 240;                  // geometry for layouts and the fade surface
    uint16_t height = 240;
    uint16_t bitsPerPixel = 16;
    uint16_t scale = 1;  // layout unit in pixels
    bool showPointerImage = false;
    int32_t fadeCounter = ScreenFadeFrames;  // remaining cross-fade; 0 when none runs
    bool fadeRequest = false;                // capture this frame as a fade's start
    uint8_t keyboardState[2] = {1, 1};       // the on-screen keyboard's state
    uint8_t optionFlags = 0;
    ScreenEnterHandler enter[ScreenCount] = {};
    ScreenRunHandler run[ScreenCount] = {};
    ScreenQuietHandler quiet[ScreenCount] = {};
    ScreenSkippedHandler skipped[ScreenCount] = {};
    int32_t imageIds[ManagerImageCount] = {0, -1, -1, -1, -1, -1};
    int32_t soundIds[ManagerSoundCount] = {-1, -1, -1, -1, -1};
};
extern ScreenManager Screens;

// Back to the state at process start (tests).
void ScreenManagerReset();

// The name of a screen id 0..9 ("In Game" ... "Instructions"), or "" for others.
const char* ScreenName(int id);

// Stores the two handlers under the id; ignored for an id of 11 or more.
void RegisterScreen(int id, ScreenEnterHandler enter, ScreenRunHandler run);
// Lets a screen stand still between changes: how long its picture stays as
// it is, and the bookkeeping of the frames not drawn meanwhile.
void RegisterScreenStillness(int id, ScreenQuietHandler quiet, ScreenSkippedHandler skipped);
// True, with *tick, when the current screen says its picture stays as it is
// until tick; false while a cross-fade runs or the screen cannot tell.
bool ScreenQuietUntil(uint32_t* tick);
// The current screen's bookkeeping of a frame not drawn; true when its
// picture changed after all (or it has none to run).
bool ScreenSkippedFrame(uint32_t at);
// Empties the key and pointer queues, deactivates every touch region and
// clears the buttons; then, if the id has an enter handler, calls it with the
// argument and makes the id current unless the handler refused and mayRefuse
// is set. False only when the id has no enter handler.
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

// The switches by name.
bool SwitchToInGame(uint8_t argument);      // may not refuse
bool SwitchToPaused(uint8_t argument);      // may refuse
bool SwitchToInGameMenu(uint8_t argument);  // may refuse
bool SwitchToChooseLevel(uint8_t argument);
bool SwitchToTitle(uint8_t argument);
bool SwitchToGameIntro(uint8_t argument);
bool SwitchToHiScores(uint8_t argument);
bool SwitchToGameOver(uint8_t argument);
bool SwitchToInstructions(uint8_t argument);
bool SwitchToOptions(uint8_t argument);
