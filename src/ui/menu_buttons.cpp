// Menu buttons: laying out, drawing with the sinking shadow, hit-testing and the keyboard selection.
#include "ui/menu_buttons.h"

#include <cstring>

#include "graphics/draw.h"
#include "graphics/font.h"
#include "graphics/image_table.h"
#include "shell/input.h"

MenuButtons Buttons = {{}, MenuButtonNone};

namespace {

constexpr Colour LabelColour = 0;

bool InRange(int index) { return index >= 0 && index < MenuButtonCount; }

void CopyCaption(char* out, const char* text) {
    size_t n = 0;
    if (text)
        for (; text[n] && n < sizeof(MenuButton::text) - 1; ++n) out[n] = text[n];
    out[n] = 0;
}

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

bool Selectable(const MenuButton& b) { return b.active && !(b.flags & (ButtonLabel | ButtonHidden)); }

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
    const int left = b.x - (W * N) / 2;
    bool hot = ButtonHot(b, W, H, px, py);
    if (!key && Buttons.selected == index) hot = true;
    const bool label = !key && (b.flags & ButtonLabel);
    const int h = (hot || label) ? 1 : 0;
    const bool glow = !key && style.keyboardSelect && Buttons.selected == index;
    const int D = S * ((key ? 5 : 3) - h);
    for (int s = 0; s < N; ++s) {
        const uint32_t tile = s == 0 ? image : (s == N - 1 ? image + 2 : image + 1);
        const int tx = left + W * s;
        if (label) {
            DrawImage(tile, tx + S, b.y + S, DrawBlend, LabelColour, 75);
            continue;
        }
        DrawImage(tile, tx + D, b.y + D, DrawAlpha | DrawSolid, ColourBlack, 50);
        DrawImage(tile, tx + S * h, b.y + S * h, DrawAlpha, ColourWhite, 100);
        if (glow) DrawImage(tile, tx + S * h, b.y + S * h, DrawAlpha | DrawSolid, ColourWhite, 30);
    }
    const uint32_t savedFont = FontCurrent();
    if (key) FontSelect(b.font);
    const int raised = (b.flags & ButtonCaptionRaised) ? 2 * S : 0;
    const int textY = b.y + S * h + (H - TextLineHeight()) / 2 - raised;
    const uint8_t textFlags = label ? (TextCentre | TextBlend) : (TextCentre | TextShadow);
    TextDraw(static_cast<uint16_t>(b.x + S * h), static_cast<uint16_t>(textY), b.text, textFlags, ColourWhite, -1);
    if (key) FontSelect(savedFont);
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

void ClearAllButtons() {
    for (int i = 0; i < MenuButtonCount; ++i) ClearButton(i);
    Buttons.selected = MenuButtonNone;
}

bool ButtonHot(const MenuButton& b, int tileWidth, int tileHeight, int px, int py) {
    const int width = tileWidth * b.segments;
    const int left = b.x - width / 2;
    return left < px && px < left + width && b.y < py && py < b.y + tileHeight;
}

bool ButtonSelectionKey(const ButtonStyle& style, int keyIndex, bool pressed) {
    if (!style.keyboardSelect || !pressed) return false;
    int& selected = Buttons.selected;
    if (keyIndex == KeyReturnAlt || keyIndex == KeyReturn) return InRange(selected);
    if (keyIndex != KeyUp && keyIndex != KeyDown) return false;
    const int start = InRange(selected) ? selected : MenuButtonNone;
    int candidate = start;
    for (int step = 0; step < MenuButtonCount; ++step) {
        if (keyIndex == KeyUp)
            candidate = (candidate + MenuButtonCount - 1) % MenuButtonCount;
        else
            candidate = candidate >= MenuButtonCount - 1 ? 0 : candidate + 1;
        if (candidate == start) break;
        if (Selectable(Buttons.button[candidate])) {
            selected = candidate;
            break;
        }
    }
    return false;
}

int16_t UpdateButtonsWith(const ButtonStyle& style, int px, int py, int keyIndex, bool pressed) {
    if (keyIndex >= 0 && ButtonSelectionKey(style, keyIndex, pressed)) SynthesizeClick(0, 0, 0);
    int16_t result = -1;
    for (int i = 0; i < MenuButtonCount; ++i) {
        const MenuButton& b = Buttons.button[i];
        if (!b.active) continue;
        if (DrawButton(i, style, px, py) && !(b.flags & (ButtonLabel | ButtonHidden))) result = static_cast<int16_t>(i);
    }
    return result;
}
