// The Play a Code screen: a game code typed on a keypad (tapped, or walked with the arrows and
// Return), typed on a keyboard or pasted with Ctrl+V; a good code starts the game it names.
#include <cstdio>
#include <cstring>

#include "core/messages.h"
#include "frontend/frontend.h"
#include "frontend/frontend_internal.h"
#include "rules/game_code.h"
#include "rules/game_start.h"
#include "scene/in_game_screens.h"

namespace {

// Six rows of six: the code's 32 characters, then the dash, delete, OK and Back.
const char* const Keys[36] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B",
                              "C", "D", "E", "F", "G", "H", "J", "K", "M", "N", "P", "Q",
                              "R", "S", "T", "V", "W", "X", "Y", "Z", "-", "<<", nullptr, nullptr};
// Indexes into Keys: 0 to 31 are the code characters, and the four named keys fill the rest of the
// last row.
constexpr int KeyDash = 32, KeyDelete = 33, KeyOk = 34, KeyBack = 35;
// Six columns of 36 from x 12 end at 228, which centres the keypad on x 120, where the heading and
// the field are drawn.
constexpr int Columns = 6, KeyW = 36, KeyH = 24, KeysLeft = 12, KeysTop = 100;
constexpr int TypedMax = 24;

struct CodeEntry {
    char typed[TypedMax + 1] = "";
    // Runs from 0 to 35; the arrow steps wrap modulo 36 to keep it there.
    int cursor = KeyOk;  // the key the arrows are on: OK, so Return plays what was typed
    int pressed = -1;
    int pressCountdown = 0;
} entry;

// OK and Back are null in Keys, so their labels must come from the message table before Keys is
// read.
const char* KeyLabel(int k) {
    if (k == KeyOk) return MsgText(MsgKeyOk);
    if (k == KeyBack) return MsgText(MsgBack);
    return Keys[k];
}

// The one way into the field for keypad, keyboard and paste: lower case is raised, and other
// characters, or any past the limit, are dropped silently.
void Type(char c) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    const bool wanted = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == '-';
    const size_t n = strlen(entry.typed);
    if (wanted && n < TypedMax) {
        // With n at most 23, the terminator lands at index 24 at the latest, the last byte of
        // typed.
        entry.typed[n] = c;
        entry.typed[n + 1] = 0;
    }
}

void Delete() {
    const size_t n = strlen(entry.typed);
    if (n) entry.typed[n - 1] = 0;
}

// Pasted text: its code characters, up to the field's end.
void Paste(const char* text) {
    // The 256 counts skipped characters too, so it bounds the scan, not the number of characters
    // typed.
    for (size_t i = 0; text[i] && i < 256; ++i)
        if (text[i] != ' ' && text[i] != '\n' && text[i] != '\r' && text[i] != '\t') Type(text[i]);
}

// Leaves the screen either way: a code that can't be read goes back to the level choice with a
// message, a good one hands over its mode and seed before the fade to the intro.
void Play() {
    GameMode mode = GameModeEasy;
    uint32_t seed = 0;
    const GameCodeResult result = GameCodeRead(entry.typed, sizeof entry.typed, &mode, &seed);
    if (result != GameCodeOk) {
        ChooseLevelSay(result == GameCodeOtherVersion ? MsgCodeOtherVersion : MsgCodeNotACode);
        FadeToScreen(ScreenChooseLevel, 0, 11);
        return;
    }
    GameModeSet(mode);
    StopExample();
    InGameQueueSeed(seed);
    FadeToScreen(ScreenGameIntro, 0, 10);
}

void Press(int k) {
    entry.pressed = k;
    // PlayCodeRun counts this down before it draws, so a press made in that same run shows for
    // five runs: 6 becomes 5 at once, and at 0 the key is released.
    entry.pressCountdown = 6;
    PlayEffect(11, 16);
    if (k == KeyBack) {
        FadeToScreen(ScreenChooseLevel, 0, 11);
    } else if (k == KeyOk) {
        Play();
    } else if (k == KeyDelete) {
        Delete();
    } else if (k == KeyDash) {
        Type('-');
    } else {
        Type(Keys[k][0]);
    }
}

bool PlayCodeEnter(uint8_t) {
    // Starts from an empty field with the cursor on OK, and drops characters queued before the
    // screen opened.
    entry = CodeEntry{};
    ClearCharEvents();
    return true;
}

void PlayCodeRun() {
    FrontEndBackground();
    const uint8_t centred = TextCentre | TextShadow;
    TextDraw(120, 20, MsgText(MsgTypeACode), centred, ColourWhite, -1);
    DrawMessagePanel(13, 2, ColourFromRGB(20, 20, 100), 64);
    const bool caret = strlen(entry.typed) < size_t(TypedMax) && (NowSeconds() & 1);
    char field[TypedMax + 4];
    // The space stands in for the hidden caret, so the centred text has the same number of
    // characters in both phases.
    snprintf(field, sizeof field, caret ? "%s_" : "%s ", entry.typed);
    TextDraw(120, 62, field, centred, ColourWhite, -1);

    // Keys: arrows walk, Return (a pad's A) presses, Escape (B) goes back, Ctrl+V pastes.
    for (InputEvent e = PopKeyEvent(); e.type != InputNone; e = PopKeyEvent()) {
        if (e.type != InputPress) continue;
        if ((e.modifiers & ModifierControl) && e.code == KeyLetterA + ('V' - 'A')) {
            char text[256];
            if (Platform().ClipboardGet(text, sizeof text)) Paste(text);
            continue;
        }
        switch (e.code) {
        case KeyLeft:
            // Adding 35 is a step back that never goes negative: 0 becomes 35.
            entry.cursor = (entry.cursor + 35) % 36;
            break;
        case KeyRight:
            entry.cursor = (entry.cursor + 1) % 36;
            break;
        case KeyUp:
            // Keeps the column while wrapping: from 2, (2 + 36 - 6) % 36 is 32, in the bottom row.
            entry.cursor = (entry.cursor + 36 - Columns) % 36;
            break;
        case KeyDown:
            entry.cursor = (entry.cursor + Columns) % 36;
            break;
        case KeySelect:
        case KeyReturn:
        case KeyReturnAlt:
            Press(entry.cursor);
            // OK and Back can change the screen; the rest of this run must then not act or draw.
            if (Screens.currentScreen != ScreenPlayCode) return;
            break;
        case KeyEscape:
            Press(KeyBack);
            return;
        default:
            break;
        }
    }
    // Typed characters (Return is the key under the cursor, OK at first); Backspace deletes.
    for (uint8_t c = PopChar(); c != 0; c = PopChar()) {
        // Return was already handled as a key press above.
        if (c == 13) continue;
        if (c == 8)
            Delete();
        else if (c < 128)
            Type(static_cast<char>(c));
    }
    const InputEvent p = PopPointerEvent();
    if (p.type == InputRelease && p.code == 0) {
        const int col = (p.x - KeysLeft) / KeyW, row = (p.y - KeysTop) / KeyH;
        // Division rounds toward zero, so a point just left of or above the keypad would give
        // column or row 0; the first two tests keep it out.
        if (p.x >= KeysLeft && p.y >= KeysTop && col < Columns && row < 6) {
            entry.cursor = row * Columns + col;
            Press(entry.cursor);
            if (Screens.currentScreen != ScreenPlayCode) return;
        }
    }
    if (entry.pressCountdown > 0 && --entry.pressCountdown == 0) entry.pressed = -1;
    for (int k = 0; k < 36; ++k) {
        const int x = KeysLeft + (k % Columns) * KeyW, y = KeysTop + (k / Columns) * KeyH;
        const int o = k == entry.pressed ? 1 : 0;
        FillRect(static_cast<int16_t>(x + 2 + o), static_cast<int16_t>(y + 2 + o), static_cast<int16_t>(x + KeyW - 3 + o),
                 static_cast<int16_t>(y + KeyH - 3 + o), ColourFromRGB(40, 60, 160), DrawSolid, 30);
        TextDraw(static_cast<uint16_t>(x + KeyW / 2 + o), static_cast<uint16_t>(y + 4 + o), KeyLabel(k), centred,
                 ColourWhite, -1);
        // The frame stays put while a pressed key shifts by one pixel.
        if (k == entry.cursor) FrameRect(x + 1, y + 1, x + KeyW - 2, y + KeyH - 2, 1, ColourWhite, DrawSolid, -1);
    }
}

}  // namespace

void PlayCodeScreenRegister() { RegisterScreen(ScreenPlayCode, {"Play a Code", PlayCodeEnter, PlayCodeRun}); }

// Points at the live field, so the text changes with later typing.
const char* PlayCodeTyped() { return entry.typed; }

void PlayCodePaste(const char* text) {
    if (text && Screens.currentScreen == ScreenPlayCode) Paste(text);
}

namespace {
uint32_t CopiedAt = 0;
// Needed because CopiedAt starts at 0, which would look like a fresh copy during the first 1500
// ms.
bool Copied = false;
char Shown[GameCodeSize] = "";
uint32_t ShownAt = 0;
bool CopyHeld = false;
}  // namespace

// Must be called repeatedly while a code is visible: CodeOnShow forgets it after 250 ms, and the
// Ctrl+C check happens only here. Null shows nothing.
void ShowCode(const char* code) {
    snprintf(Shown, sizeof Shown, "%s", code ? code : "");
    ShownAt = NowMs();
    // Ctrl+C: the moment both keys are down copies the code, where the system has a clipboard.
    const bool both = Input.keyDown[KeyControl] && Input.keyDown[KeyLetterA + ('C' - 'A')];
    if (both && !CopyHeld && Shown[0] && Platform().ClipboardSet(Shown)) CopiedAt = NowMs(), Copied = true;
    // Remembered on every call, so holding the keys copies once and a failed copy isn't retried
    // until one is let go.
    CopyHeld = both;
}

const char* CodeOnShow() { return NowMs() - ShownAt < 250 ? Shown : ""; }

bool CodeCopiedNow() { return Copied && NowMs() - CopiedAt < 1500; }
