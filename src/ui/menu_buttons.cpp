// Menu buttons: laying out, drawing with the sinking shadow, hit-testing and the keyboard selection.
#include "ui/menu_buttons.h"

#include <cstring>

#include "graphics/draw.h"
#include "graphics/font.h"
#include "graphics/image_table.h"
#include "shell/input.h"

// The one instance the functions here share. MenuButton has no initialisers of its own, but static
// storage starts out zeroed, so every button is inactive until a screen sets it.
MenuButtons Buttons;

namespace {

constexpr Colour LabelColour = 0;

// MenuButtonNone (12) and -1 both fail this test, so either can stand for no button wherever an
// index is checked.
bool InRange(int index) { return index >= 0 && index < MenuButtonCount; }

// Stops after 127 characters, which leaves out[127] for the terminator; a null text gives an empty
// caption.
void CopyCaption(char* out, const char* text) {
    size_t n = 0;
    if (text)
        for (; text[n] && n < sizeof(MenuButton::text) - 1; ++n) out[n] = text[n];
    out[n] = 0;
}

// Leaves font as it was: a button set again keeps its earlier font until ClearButton resets it.
bool SetButton(int index, int x, int y, int segments, const char* text, uint8_t flags, uint8_t kind) {
    if (!InRange(index)) return false;
    MenuButton& b = Buttons.button[index];
    b.active = true;
    b.kind = kind;
    b.x = static_cast<int16_t>(x);
    b.y = static_cast<int16_t>(y);
    b.segments = static_cast<int16_t>(segments);
    b.flags = flags;
    CopyCaption(b.text, text);
    return true;
}

// Includes key buttons, so a shortcut can click one, while Selectable keeps the arrow and Tab walk
// on menu buttons.
bool Pressable(const MenuButton& b) { return b.active && !(b.flags & (ButtonLabel | ButtonHidden)); }
bool Selectable(const MenuButton& b) { return Pressable(b) && b.kind == ButtonKindMenu; }

// True when button a comes before button b on screen: higher up, or level and further left.
bool ComesBefore(const MenuButton& a, const MenuButton& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; }

// The selectable buttons in screen order; returns how many.
int ScreenOrder(int* order) {
    // Insertion sort into order, which needs room for MenuButtonCount entries. Buttons at the same
    // position keep their index order because ComesBefore is strict. With button 0 at y 100 and
    // button 1 at y 50, 0 goes in first, then 1 shifts it right, giving {1, 0}.
    int n = 0;
    for (int i = 0; i < MenuButtonCount; ++i) {
        if (!Selectable(Buttons.button[i])) continue;
        int at = n++;
        while (at > 0 && ComesBefore(Buttons.button[i], Buttons.button[order[at - 1]])) {
            order[at] = order[at - 1];
            --at;
        }
        order[at] = i;
    }
    return n;
}

// Moves the selection by step (+1 next, -1 previous) in screen order; with no
// selection, +1 selects the first and -1 the last.
void MoveSelection(int step) {
    int order[MenuButtonCount];
    const int n = ScreenOrder(order);
    if (n == 0) return;
    // Position within order, not a button index. It stays -1 when nothing is selected or when the
    // selected button is no longer selectable.
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (order[i] == Buttons.selected) at = i;
    // The preferred button only replaces the first one as the starting point; a backward step
    // without a selection still starts at the last.
    if (at < 0 && step > 0 && InRange(Buttons.preferred) && Selectable(Buttons.button[Buttons.preferred])) {
        Buttons.selected = Buttons.preferred;
        return;
    }
    // Adding n keeps the remainder from going negative: with three buttons, stepping back from
    // position 0 gives (0 - 1 + 3) % 3 = 2, while -1 % 3 would be -1 and index before the array.
    if (at < 0)
        at = step > 0 ? 0 : n - 1;
    else
        at = (at + step + n) % n;
    Buttons.selected = order[at];
}

// The keyboard selection's marks: a small white arrow head on each side of the button,
// pointing at it, so that the selection reads at a glance on any button colour.
void DrawSelectionMarks(int left, int right, int centreY) {
    // Each row is one pixel high and 1 + reach wide: a single pixel at r = -4 and 4, five at r =
    // 0. There the left mark covers left - 9 to left - 5 and the right one right + 4 to right + 8.
    // right is one past the last tile pixel, hence 8 against 9 for equal gaps.
    for (int r = -4; r <= 4; ++r) {
        const int reach = 4 - (r < 0 ? -r : r);
        const int16_t y = static_cast<int16_t>(centreY + r);
        FillRect(static_cast<int16_t>(left - 9), y, static_cast<int16_t>(left - 9 + reach), y, ColourWhite, DrawSolid,
                 -1);
        FillRect(static_cast<int16_t>(right + 8 - reach), y, static_cast<int16_t>(right + 8), y, ColourWhite, DrawSolid,
                 -1);
    }
}

// Draws the tiles of one button: the left end, middles and right end of an image set.
// Returns whether it counts as hot.
bool DrawButton(int index, const ButtonStyle& style, int px, int py) {
    const MenuButton& b = Buttons.button[index];
    const bool key = b.kind == ButtonKindKey;
    if (b.kind != ButtonKindMenu && !key) return false;
    if (!key && (b.flags & ButtonHidden)) return false;
    const uint32_t image = key ? style.keyImage : style.menuImage;
    if (!ImageIsValid(image)) return false;
    const int S = style.scale, W = ImageWidth(image), H = ImageHeight(image);
    const int N = b.segments;
    // Must stay the same sum as in ButtonHot, or the hot area drifts away from the drawn tiles.
    const int left = b.x - (W * N) / 2;
    // While the keyboard has a selection the pointer makes nothing hot.
    const bool keyboardOwns = Buttons.keyboardInControl && InRange(Buttons.selected);
    bool hot = !keyboardOwns && ButtonHot(b, W, H, px, py);
    // The selected button is hot wherever the pointer is, so it sinks and is returned as a
    // pointed-at button would be.
    if (!key && Buttons.selected == index) hot = true;
    const bool label = !key && (b.flags & ButtonLabel);
    const int h = (hot || label) ? 1 : 0;
    const bool glow = !key && style.keyboardSelect && Buttons.selected == index;
    // The face moves down and right by h units while the shadow moves in by one, so the button
    // seems to sink. At scale 2 an idle menu button has its face at 0 and its shadow at 6; a hot
    // one has them at 2 and 4.
    const int D = S * ((key ? 5 : 3) - h);
    for (int s = 0; s < N; ++s) {
        // Relies on the three images having consecutive numbers. Four segments draw image, +1, +1,
        // +2; a single segment draws only the left end, since s == 0 is tested first.
        const uint32_t tile = s == 0 ? image : (s == N - 1 ? image + 2 : image + 1);
        const int tx = left + W * s;
        if (label) {
            DrawImage(tile, tx + S, b.y + S, DrawBlend, LabelColour, 75);
            continue;
        }
        // The shadow goes first so that the face covers it.
        DrawImage(tile, tx + D, b.y + D, DrawAlpha | DrawSolid, ColourBlack, 50);
        DrawImage(tile, tx + S * h, b.y + S * h, DrawAlpha, ColourWhite, 100);
        if (glow) DrawImage(tile, tx + S * h, b.y + S * h, DrawAlpha | DrawSolid, ColourWhite, 30);
    }
    // The font must be selected before textY is worked out, because TextLineHeight is read for
    // centring. It is put back afterwards so that later text keeps the caller's font; menu buttons
    // use whatever font is current.
    const uint32_t savedFont = FontCurrent();
    if (key) FontSelect(b.font);
    const int raised = (b.flags & ButtonCaptionRaised) ? 2 * S : 0;
    const int textY = b.y + S * h + (H - TextLineHeight()) / 2 - raised;
    const uint8_t textFlags = label ? (TextCentre | TextBlend) : (TextCentre | TextShadow);
    // The caption keeps clear of the rounded ends; a longer one takes the smaller letters.
    TextDrawFitted(static_cast<uint16_t>(b.x + S * h), static_cast<uint16_t>(textY), static_cast<uint16_t>(W * N - 4 * S),
                   b.text, textFlags, ColourWhite, -1);
    if (key) FontSelect(savedFont);
    if (glow) DrawSelectionMarks(left + S * h, left + W * N + S * h, b.y + S * h + H / 2);
    // Labels count as hot here because they are drawn sunk; UpdateButtonsWith filters them out of
    // its result.
    return hot || label;
}

}  // namespace

bool SetMenuButton(int index, int x, int y, int segments, const char* text, uint8_t flags) {
    return SetButton(index, x, y, segments, text, flags, ButtonKindMenu);
}

bool SetKeyButton(int index, int x, int y, int segments, const char* text, uint8_t flags) {
    return SetButton(index, x, y, segments, text, flags, ButtonKindKey);
}

void SetButtonText(int index, const char* text) {
    if (InRange(index)) CopyCaption(Buttons.button[index].text, text);
}

void SetButtonFlags(int index, uint8_t flags) {
    if (InRange(index)) Buttons.button[index].flags = flags;
}

void SetButtonFont(int index, uint8_t font) {
    if (InRange(index)) Buttons.button[index].font = font;
}

void ClearButton(int index) {
    if (!InRange(index)) return;
    Buttons.button[index].active = false;
    Buttons.button[index].font = 0;
}

// Leaves keyboardInControl alone, which is how control carries over to the next screen. Call it
// before laying out: a shortcut or preferred button set earlier is lost.
void ClearAllButtons() {
    for (int i = 0; i < MenuButtonCount; ++i) ClearButton(i);
    Buttons.selected = MenuButtonNone;
    Buttons.preferred = MenuButtonNone;
    Buttons.activated = MenuButtonNone;
    // If the button is down now, its release is still to come and ButtonPressed must ignore it.
    Buttons.pressBefore = Input.buttonDown[0];
    for (MenuShortcut& s : Buttons.shortcut) s = MenuShortcut{};
}

// With keyboardSelect on, an index out of range changes nothing; it does not clear the selection.
void SetSelectedButtonWith(const ButtonStyle& style, int index) {
    if (!style.keyboardSelect)
        Buttons.selected = MenuButtonNone;
    else if (InRange(index) && Buttons.keyboardInControl)
        Buttons.selected = index;
    else if (InRange(index))
        Buttons.preferred = index;
}

void ButtonsKeyboardTakesControl() { Buttons.keyboardInControl = true; }

void SetButtonShortcut(int keyIndex, int buttonIndex) {
    MenuShortcut* free = nullptr;
    // Looks for the key in the whole table before using a free entry, so a key is not tied twice.
    // When all four entries hold other keys, the new one is silently dropped.
    for (MenuShortcut& s : Buttons.shortcut) {
        if (s.key == keyIndex) {
            s.button = buttonIndex;
            if (!InRange(buttonIndex)) s = MenuShortcut{};
            return;
        }
        if (s.key < 0 && !free) free = &s;
    }
    if (free && InRange(buttonIndex) && keyIndex >= 0) *free = MenuShortcut{keyIndex, buttonIndex};
}

void ButtonsPointerTakesControl() {
    Buttons.keyboardInControl = false;
    Buttons.selected = MenuButtonNone;
}

// Both edges are excluded. With tiles 20 by 16, five segments, x 120 and y 50, left is 70, so px
// 71 to 169 and py 51 to 65 are hot.
bool ButtonHot(const MenuButton& b, int tileWidth, int tileHeight, int px, int py) {
    const int width = tileWidth * b.segments;
    const int left = b.x - width / 2;
    return left < px && px < left + width && b.y < py && py < b.y + tileHeight;
}

bool ButtonSelectionKey(const ButtonStyle& style, int keyIndex, bool pressed, int modifiers) {
    if (!style.keyboardSelect || !pressed) return false;
    // Shortcuts are tried first, so a tied key loses its usual meaning on this screen. If its
    // button cannot be pressed, the key does nothing at all.
    for (const MenuShortcut& s : Buttons.shortcut) {
        if (s.key < 0 || s.key != keyIndex) continue;
        if (!InRange(s.button) || !Pressable(Buttons.button[s.button])) return false;
        Buttons.keyboardInControl = true;
        Buttons.selected = s.button;
        Buttons.activated = s.button;
        return true;
    }
    const bool shown = Buttons.keyboardInControl && InRange(Buttons.selected);
    const bool back = (keyIndex == KeyTab && (modifiers & ModifierShift)) || keyIndex == KeyUp;
    const bool forth = (keyIndex == KeyTab && !(modifiers & ModifierShift)) || keyIndex == KeyDown;
    // Return clicks only a selection that was already showing. Otherwise it just brings one up, so
    // the player sees what the next Return will press.
    if (keyIndex == KeyReturnAlt || keyIndex == KeyReturn || keyIndex == KeySelect) {
        if (shown && Pressable(Buttons.button[Buttons.selected])) {
            Buttons.activated = Buttons.selected;
            return true;
        }
        if (shown) return false;
        Buttons.keyboardInControl = true;
        if (!InRange(Buttons.selected)) MoveSelection(1);
        return false;
    }
    if (!back && !forth) return false;
    Buttons.keyboardInControl = true;
    MoveSelection(back ? -1 : 1);
    return false;
}

// The key is handled before drawing, so a moved selection shows in the same frame. No modifiers
// are passed on, so Tab given here moves forward.
int16_t UpdateButtonsWith(const ButtonStyle& style, int px, int py, int keyIndex, bool pressed) {
    if (keyIndex >= 0) ButtonSelectionKey(style, keyIndex, pressed);
    int16_t result = -1;
    for (int i = 0; i < MenuButtonCount; ++i) {
        const MenuButton& b = Buttons.button[i];
        if (!b.active) continue;
        // DrawButton stands first in the condition because it must run for every active button. A
        // later hot button overwrites the result; it is also drawn later, over the earlier one.
        if (DrawButton(i, style, px, py) && !(b.flags & (ButtonLabel | ButtonHidden))) result = static_cast<int16_t>(i);
    }
    return result;
}

int16_t UpdateButtonsStyled(const ButtonStyle& style) {
    const int px = PointerX(), py = PointerY();
    // A pointer that moves or presses takes control back from the keyboard.
    if (px != Buttons.lastPointerX || py != Buttons.lastPointerY || Input.buttonDown[0]) ButtonsPointerTakesControl();
    Buttons.lastPointerX = static_cast<int16_t>(px);
    Buttons.lastPointerY = static_cast<int16_t>(py);
    // With the keyboard in control a menu always shows a selection: on a new screen,
    // and when the selected button became a label or was hidden.
    if (style.keyboardSelect && Buttons.keyboardInControl &&
        (!InRange(Buttons.selected) || !Selectable(Buttons.button[Buttons.selected]))) {
        // Clearing first matters when nothing is selectable: MoveSelection then returns early, and
        // the old button would otherwise stay selected.
        Buttons.selected = MenuButtonNone;
        MoveSelection(1);
    }
    // Takes one event per frame, and one that is not a press is dropped. It is handled here with
    // its modifiers, so UpdateButtonsWith gets -1 and does not handle it again.
    const InputEvent ev = PopKeyEvent();
    if (ev.type == InputPress) ButtonSelectionKey(style, ev.code, true, ev.modifiers);
    return UpdateButtonsWith(style, px, py, -1, false);
}

int ButtonPressed(int hot, const InputEvent& pointerEvent) {
    // Taken and cleared at once, so one key press gives one click. It wins over the pointer event.
    const int keyed = Buttons.activated;
    Buttons.activated = MenuButtonNone;
    if (InRange(keyed)) return keyed;
    if (pointerEvent.code != 0 || (pointerEvent.type != InputPress && pointerEvent.type != InputRelease)) return -1;
    // A press that opened this screen ends over it without pressing what lies there.
    const bool earlier = Buttons.pressBefore;
    // The first press or release ends the wait. A stylus held since the last screen gives -1 on
    // release, and the next press and release count. If a new press arrives first, it clears the
    // flag and its own release counts.
    Buttons.pressBefore = false;
    return pointerEvent.type == InputRelease && !earlier ? hot : -1;
}
