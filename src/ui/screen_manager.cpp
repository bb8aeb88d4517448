#include "ui/screen_manager.h"

#include <cstring>

#include "graphics/draw.h"
#include "graphics/image_table.h"
#include "graphics/pixel_format.h"
#include "shell/display.h"
#include "shell/input.h"

ScreenManager Screens;

namespace {

const char* const ScreenNameTexts[10] = {"In Game", "Paused Mode", "In-Game Menu", "Choose Level", "Title",
                                         "",        "Game Intro",  "Hi-Scores",    "GameOver",     "Instructions"};

// The fade surface, created black at the manager's geometry when it has no pixels.
uint32_t FadeSurface() {
    const int32_t slot = Screens.imageIds[ManagerImageFade];
    const uint32_t index = static_cast<uint32_t>(slot);
    if (slot >= 0 && !ImageIsValid(index) && ImageCreate(index, Screens.width, Screens.height, Screens.bitsPerPixel))
        ImageFill(index, ColourBlack, 0);
    return index;
}

}  // namespace

void ScreenManagerReset() {
    Screens = ScreenManager{};
    ButtonsPointerTakesControl();
}

const char* ScreenName(int id) { return id >= 0 && id < 10 ? ScreenNameTexts[id] : ""; }

void RegisterScreen(int id, ScreenEnterHandler enter, ScreenRunHandler run) {
    if (id < 0 || id >= ScreenCount) return;
    Screens.enter[id] = enter;
    Screens.run[id] = run;
}

void RegisterScreenStillness(int id, ScreenQuietHandler quiet, ScreenSkippedHandler skipped) {
    if (id < 0 || id >= ScreenCount) return;
    Screens.quiet[id] = quiet;
    Screens.skipped[id] = skipped;
}

bool ScreenQuietUntil(uint32_t* tick) {
    const uint8_t current = Screens.currentScreen;
    if (Screens.fadeRequest || Screens.fadeCounter > 0 || current >= ScreenCount || !Screens.quiet[current])
        return false;
    // The pointer image follows the pointer: not a still picture.
    if (Screens.imageIds[ManagerImagePointer] != -1) return false;
    return Screens.quiet[current](tick);
}

bool ScreenSkippedFrame(uint32_t at) {
    const uint8_t current = Screens.currentScreen;
    if (current >= ScreenCount || !Screens.skipped[current]) return true;
    return Screens.skipped[current](at);
}

bool SwitchScreen(int id, uint8_t argument, bool mayRefuse) {
    ClearKeyEvents();
    ClearPointerEvents();
    DeactivateAllTouchRegions();
    ClearButtons();
    if (id < 0 || id >= ScreenCount || !Screens.enter[id]) return false;
    Screens.previousScreen = Screens.currentScreen;
    Screens.lastArgument = argument;
    const bool accepted = Screens.enter[id](argument);
    if (accepted || !mayRefuse) Screens.currentScreen = static_cast<uint8_t>(id);
    return true;
}

bool SwitchBack() { return SwitchScreen(Screens.previousScreen, Screens.lastArgument, false); }

void SetCurrentScreen(int id) { Screens.currentScreen = static_cast<uint8_t>(id); }

void RunScreenFrame() {
    const uint8_t current = Screens.currentScreen;
    if (current < ScreenCount && Screens.run[current]) Screens.run[current]();

    if (Screens.fadeRequest) {
        // The frame that reaches the screen is the old screen's last picture.
        const uint32_t fade = FadeSurface();
        if (fade != 0 && ImageIsValid(fade) && ImageIsValid(0)) {
            const int32_t bytes =
                ImagePixelBytes(0) < ImagePixelBytes(fade) ? ImagePixelBytes(0) : ImagePixelBytes(fade);
            std::memcpy(ImagePixels(fade), ImagePixels(0), static_cast<size_t>(bytes));
        }
        Screens.fadeCounter = ScreenFadeFrames;
        Screens.fadeRequest = false;
    } else if (Screens.fadeCounter > 0) {
        const uint32_t fade = FadeSurface();
        DrawImage(fade, 0, 0, DrawBlend | DrawOpaque, 0, static_cast<int16_t>(100 - Screens.fadeCounter));
        Screens.fadeCounter = Screens.fadeCounter - Screens.fadeCounter / 5 - 1;
    }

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

bool SwitchToInGame(uint8_t argument) { return SwitchScreen(ScreenInGame, argument, false); }
bool SwitchToPaused(uint8_t argument) { return SwitchScreen(ScreenPaused, argument, true); }
bool SwitchToInGameMenu(uint8_t argument) { return SwitchScreen(ScreenInGameMenu, argument, true); }
bool SwitchToChooseLevel(uint8_t argument) { return SwitchScreen(ScreenChooseLevel, argument, false); }
bool SwitchToTitle(uint8_t argument) { return SwitchScreen(ScreenTitle, argument, false); }
bool SwitchToGameIntro(uint8_t argument) { return SwitchScreen(ScreenGameIntro, argument, false); }
bool SwitchToHiScores(uint8_t argument) { return SwitchScreen(ScreenHiScores, argument, false); }
bool SwitchToGameOver(uint8_t argument) { return SwitchScreen(ScreenGameOver, argument, false); }
bool SwitchToInstructions(uint8_t argument) { return SwitchScreen(ScreenInstructions, argument, false); }
bool SwitchToOptions(uint8_t argument) { return SwitchScreen(ScreenOptions, argument, false); }
