// Menu buttons: the twelve on-screen buttons a screen lays out, drawn and hit-tested once per frame.
#pragma once

#include <cstdint>

#include "shell/input.h"

enum : int32_t {
    MenuButtonCount = 12,   // buttons 0..11
    MenuButtonNone = 12,    // the keyboard selection when no button is selected
    MenuShortcutCount = 4,  // keys a screen ties to its buttons (Escape to Back, ...)
};

// Button kinds: a menu button, or a key button with a deeper shadow and its own caption font.
enum : uint8_t {
    ButtonKindMenu = 0,
    ButtonKindKey = 1,
};

// Button flags. Screens pass ButtonPlain for an ordinary button; bit 0 has no meaning here.
enum : uint8_t {
    ButtonPlain = 1,          // an ordinary button
    ButtonLabel = 2,          // drawn dimmed in the pressed position, never reported as pressed
    ButtonHidden = 4,         // not drawn, never reported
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
    char text[128];  // caption, at most 127 characters
};

// A key that presses a button of the current screen (Escape presses Back).
struct MenuShortcut {
    int32_t key = -1;     // KeyIndex, or -1 for an unused entry
    int32_t button = -1;  // 0..11
};

// The twelve buttons and the keyboard selection; the screen manager's buttons.
//
// The selection shows only while the keyboard is in control: the first key
// that moves or presses it takes control, and the pointer takes it back as
// soon as it moves or a button goes down, so a mouse player never sees it.
// While the keyboard is in control only the selected button is hot, so a
// pointer resting over another button cannot take its click. Control outlives
// screen switches: the next screen's menu shows a selection at once.
struct MenuButtons {
    MenuButton button[MenuButtonCount];
    int32_t selected = MenuButtonNone;   // 0..11, or MenuButtonNone
    int32_t preferred = MenuButtonNone;  // where the selection starts when the keyboard takes over
    int32_t activated = MenuButtonNone;  // the button a key pressed, until the screen takes it
    bool keyboardInControl = false;
    bool pressBefore = false;  // the stylus went down before these buttons were set up: its release is not theirs
    int16_t lastPointerX = 0;  // the pointer as the last UpdateButtons saw it
    int16_t lastPointerY = 0;
    MenuShortcut shortcut[MenuShortcutCount];
};
extern MenuButtons Buttons;

// What drawing needs from the screen manager, gathered once per UpdateButtons.
struct ButtonStyle {
    int scale;            // layout unit in pixels
    uint32_t menuImage;   // first of the three menu-button images (left end, middle, right end)
    uint32_t keyImage;    // first of the three key-button images
    bool keyboardSelect;  // buttons can be selected and pressed with keys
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

// With style.keyboardSelect and the keyboard in control selects button index 0..11; with
// the pointer in control the selection stays hidden and starts on that button once the
// keyboard takes over; without keyboardSelect, always selects none. The screen manager's
// SetSelectedButton passes its style.
void SetSelectedButtonWith(const ButtonStyle& style, int index);

// Ties a key (KeyIndex) to a button of this screen: its press clicks the button when
// the button can be pressed (not a label, not hidden). A key already tied is re-tied;
// button -1 unties it. At most MenuShortcutCount keys; ClearAllButtons unties all.
void SetButtonShortcut(int keyIndex, int buttonIndex);

// Gives control back to the pointer: the selection is dropped and hidden.
void ButtonsPointerTakesControl();

// The keyboard is in use on a screen that reads its own keys (the name entry): the next
// menu shows its selection at once.
void ButtonsKeyboardTakesControl();

// The per-frame step in a style: takes one key event for the keyboard selection, draws every
// active button into the render target and returns the highest-numbered hot button that is
// neither a label nor hidden, or -1. Reads the pointer from the input queues. The screen
// manager's UpdateButtons passes its style.
int16_t UpdateButtonsStyled(const ButtonStyle& style);

// The same step with its inputs given: the style, the pointer position, and one key event
// (keyIndex with pressed true for a press; keyIndex < 0 for none). Returns what UpdateButtons
// returns; a Return press on a selection presses it (ButtonPressed then reports it).
int16_t UpdateButtonsWith(const ButtonStyle& style, int pointerX, int pointerY, int keyIndex, bool pressed);

// Moves the keyboard selection for one key press and returns true when it pressed the
// selected button, which then waits in `activated` for ButtonPressed. Up 20 and Shift+Tab move to the previous button on screen,
// Down 22 and Tab to the next (top to bottom, then left to right, wrapping; labels,
// hidden and key buttons are passed over); Return 7 or 78 and Select 23 click the
// selection; a shortcut key selects and clicks its button. The first such key only shows
// the selection when none shows yet. Does nothing when keyboardSelect is false.
bool ButtonSelectionKey(const ButtonStyle& style, int keyIndex, bool pressed, int modifiers = 0);

// The button the player pressed this frame: the one a key pressed (ButtonSelectionKey),
// which it takes, or else hot when pointerEvent is the stylus's release; -1 for none.
int ButtonPressed(int hot, const InputEvent& pointerEvent);

// True when the pointer lies strictly inside the button's drawn rectangle (tile size w x h).
bool ButtonHot(const MenuButton& button, int tileWidth, int tileHeight, int pointerX, int pointerY);
