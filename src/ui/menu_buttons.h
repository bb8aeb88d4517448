// Menu buttons: the twelve on-screen buttons a screen lays out, drawn and hit-tested once per frame.
#pragma once

#include <cstdint>

enum : int32_t {
    MenuButtonCount = 12,  // buttons 0..11
    MenuButtonNone = 12,   // the keyboard selection when no button is selected
};

// Button kinds: a menu button, or a key button with a deeper shadow and its own caption font.
enum : uint8_t {
    ButtonKindMenu = 0,
    ButtonKindKey = 1,
};

// Button flags. Screens pass 1 for an ordinary button; bit 0 has no meaning here.
enum : uint8_t {
    ButtonLabel = 2,   // drawn dimmed in the pressed position, never reported as pressed
    ButtonHidden = 4,  // not drawn, never reported
    ButtonCaptionRaised = 8,  // caption 2 units higher, leaving room below for descenders (the name field)
};

// One button. x is the horizontal centre, y the top edge, both in back-buffer pixels.
struct MenuButton {
    bool active;
    int16_t x;
    int16_t y;
    int16_t segments;  // width in image tiles, 1 or more
    uint8_t kind;      // ButtonKindMenu or ButtonKindKey; other kinds are never drawn
    uint8_t font;      // font of a key button's caption
    uint8_t flags;
    char text[128];    // caption, at most 127 characters
};

// The twelve buttons and the keyboard selection; the screen manager's buttons.
struct MenuButtons {
    MenuButton button[MenuButtonCount];
    int32_t selected;  // 0..11, or MenuButtonNone
};
extern MenuButtons Buttons;

// What drawing needs from the screen manager, gathered once per UpdateButtons.
struct ButtonStyle {
    int scale;             // layout unit in pixels
    uint32_t menuImage;    // first of the three menu-button images (left end, middle, right end)
    uint32_t keyImage;     // first of the three key-button images
    bool keyboardSelect;   // buttons can be selected and pressed with keys
};

// Makes button index (0..11) an active menu button with these values; false for a larger index.
// Captions longer than 127 characters are cut.
bool SetMenuButton(int index, int x, int y, int segments, const char* text, uint8_t flags);

// The same for a key button (kind 1).
bool SetKeyButton(int index, int x, int y, int segments, const char* text, uint8_t flags);

// Replaces the caption of button index (0..11); a null text clears it.
void SetButtonText(int index, const char* text);

// Replaces the flags of button index (0..11).
void SetButtonFlags(int index, uint8_t flags);

// Sets the caption font of button index (0..11).
void SetButtonFont(int index, uint8_t font);

// Makes one button inactive and resets its font to 0.
void ClearButton(int index);

// Makes every button inactive (fonts 0) and drops the keyboard selection; the screen
// manager's ClearButtons.
void ClearAllButtons();

// The same step with its inputs given: the style, the pointer position, and one key event
// (keyIndex with pressed true for a press; keyIndex < 0 for none). Returns what UpdateButtons
// returns; a Return press on a selection calls the click hook.
int16_t UpdateButtonsWith(const ButtonStyle& style, int pointerX, int pointerY, int keyIndex,
                          bool pressed);

// Moves the keyboard selection for one key press (Up 20, Down 22; Return 7 or 78 returns true
// when a selected button should be clicked). Does nothing when keyboardSelect is false.
bool ButtonSelectionKey(const ButtonStyle& style, int keyIndex, bool pressed);

// True when the pointer lies strictly inside the button's drawn rectangle (tile size w x h).
bool ButtonHot(const MenuButton& button, int tileWidth, int tileHeight, int pointerX, int pointerY);
