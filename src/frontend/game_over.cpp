// The GameOver screen: the closing statistics and, for a new high score, name entry on an on-screen keyboard.
#include <cstdio>
#include <cstring>

#include "core/game_files.h"
#include "core/messages.h"
#include "core/text_bytes.h"
#include "frontend/frontend.h"
#include "rules/game_code.h"
#include "frontend/frontend_internal.h"
#include "rules/daily.h"

namespace {

// Four rows of fourteen characters; '~' is no key. '<' deletes, '@' is "OK", '_' is shift,
// '^' turns to the other page. A language may give a second page of letters.
constexpr int KeyboardRowLength = 14;
constexpr int KeyboardKeys = 4 * KeyboardRowLength;

struct KeyboardPages {
    uint32_t keys[2][KeyboardKeys];
    int pages = 0;  // 1, or 2 with a second page
};
KeyboardPages keyboard;

// Reads a layout of KeyboardKeys characters into keys; false when it has another length.
bool ReadLayout(const char* text, uint32_t (&keys)[KeyboardKeys]) {
    int n = 0;
    for (int length; *text; text += length) {
        const uint32_t c = Utf8Decode(text, &length);
        if (n == KeyboardKeys) return false;
        keys[n++] = c;
    }
    return n == KeyboardKeys;
}

bool HasPageKey(const uint32_t (&keys)[KeyboardKeys]) {
    for (uint32_t c : keys)
        if (c == '^') return true;
    return false;
}

// The layouts of the current language: its first page, or the English one when it is not
// four rows, and its second page when both pages can reach each other.
void ChooseKeyboardLayout() {
    if (!ReadLayout(MsgText(MsgKeyboardLayout), keyboard.keys[0]))
        ReadLayout(MsgEnglish(MsgKeyboardLayout), keyboard.keys[0]);
    keyboard.pages = 1;
    if (HasPageKey(keyboard.keys[0]) && ReadLayout(MsgText(MsgKeyboardLetters), keyboard.keys[1]) &&
        HasPageKey(keyboard.keys[1]))
        keyboard.pages = 2;
}

constexpr int KeyboardKeyHeight = 17;
constexpr int KeyboardCapWidth = 13;
constexpr int NameFieldSegments = 12;  // the name field's width in key-button tiles
constexpr int NameFieldMargin = 6;     // kept clear inside each rounded end of the field

enum : int {
    OverButtonEnd = 0,
    OverButtonNameField = 1,  // a key button showing the name being typed
    OverButtonRestart = 2,
    OverButtonShare = 3,  // a daily game's result to the clipboard
};

struct NameEntryState {
    bool newHighScore = false;
    int32_t storedId = -1;  // the id of the entry the name went into
    int pressCountdown = 0;
    int pressedKey = -1;  // index into the page's keys
    int cursorKey = -1;   // the key the arrows walk to (index into the page's keys), -1 while hidden
    int page = 0;         // the keyboard's page on show
    bool statsLaidOut = false;
    bool tableOnEnd = false;  // a daily game's name is in: End shows the table with it
    bool shared = false;      // Share was pressed: the copied line shows
};
NameEntryState entry;

// The key at index of a page; '~' (no key) for a page key without a second page.
uint32_t KeyAt(int page, int index) {
    const uint32_t c = keyboard.keys[page][index];
    return c == '^' && keyboard.pages < 2 ? '~' : c;
}

// The label drawn on a key (a buffer of at least 16 bytes).
void KeyLabel(uint32_t c, char* label) {
    switch (c) {
    case '<':
        strcpy(label, "<<");
        return;
    case '@':
        StrCopyBounded(label, 16, MsgText(MsgKeyOk));
        return;
    case '_':
        StrCopyBounded(label, 16, MsgText(MsgKeyShift));
        return;
    case '^':
        StrCopyBounded(label, 16, MsgText(entry.page == 0 ? MsgKeyLetters : MsgKeyFirstPage));
        return;
    case ' ':
        label[0] = 0;
        return;
    default:
        break;
    }
    const bool capitals = KeyboardShift() && KeyboardLabelsFollowShift();
    const int n = Utf8Encode(capitals ? CharUpper(c) : CharLower(c), label);
    label[n] = 0;
}

// The room the keyboard's rows have: the screen inside the frame's rim.
constexpr int KeyboardRoom = 224;
constexpr int SpaceKeyWidth = 39, KeyMinWidth = 15;

int KeyWidth(uint32_t c, const char* label) {
    if (c == ' ') return SpaceKeyWidth;
    return Clamp(TextWidth(label, 0) + 6, KeyMinWidth, SpaceKeyWidth);
}

void KeyClick(int soundId) {
    const int slot = ManagerSound(soundId);
    if (slot >= 0 && SoundIsLoaded(slot)) SoundPlay(slot, 0, 100, 0);
}

// What a tapped key does: returns the character it types for the line editor (0 for shift
// and the page key).
uint32_t PressKey(uint32_t c) {
    switch (c) {
    case '<':
        KeyClick(ManagerSoundDelete);
        return 8;
    case '@':
        KeyClick(ManagerSoundDone);
        SetKeyboardShift(true);
        return 13;
    case '_':
        KeyClick(ManagerSoundShift);
        SetKeyboardShift(!KeyboardShift());
        return 0;
    case '^':
        KeyClick(ManagerSoundShift);
        entry.page = 1 - entry.page;
        return 0;
    case ' ':
        KeyClick(ManagerSoundSpace);
        SetKeyboardShift(true);
        return 32;
    default: {
        KeyClick(ManagerSoundLetter);
        const uint32_t typed = KeyboardShift() ? CharUpper(c) : c;
        SetKeyboardShift(false);
        return typed;
    }
    }
}

void DrawKeyCaps(int x, int y, int width, uint8_t flags) {
    const int first = ManagerImage(ManagerImageKeyboard);
    DrawImage(first, x, y, flags, ColourBlack, -1);
    if (width > 2 * KeyboardCapWidth) DrawImage(first + 1, x + KeyboardCapWidth, y, flags, ColourBlack, -1);
    DrawImage(first + 2, x + width - KeyboardCapWidth, y, flags, ColourBlack, -1);
}

// The key next to key (an index into the page's keys) in a direction: along the row with
// wrapping, or to the nearest key of the row above or below.
int StepKey(int key, int dx, int dy) {
    const int rows = KeyboardKeys / KeyboardRowLength;
    int r = key / KeyboardRowLength, c = key % KeyboardRowLength;
    if (dx != 0) {
        for (int n = 0; n < KeyboardRowLength; ++n) {
            c = (c + dx + KeyboardRowLength) % KeyboardRowLength;
            if (KeyAt(entry.page, r * KeyboardRowLength + c) != '~') return r * KeyboardRowLength + c;
        }
        return key;
    }
    r = (r + dy + rows) % rows;
    for (int d = 0; d < KeyboardRowLength; ++d)
        for (int side = c - d; side <= c + d; side += d > 0 ? 2 * d : 1)
            if (side >= 0 && side < KeyboardRowLength && KeyAt(entry.page, r * KeyboardRowLength + side) != '~')
                return r * KeyboardRowLength + side;
    return key;
}

// The arrows walk the on-screen keyboard; Return (the pad's A as well) presses the key
// walked to. Returns the key to press this frame, or -1. returnPressedKey tells when the
// hardware Return pressed a key: its own character 13 must then not also finish the name.
int WalkKeyboard(bool* returnPressedKey) {
    // Typing on the hardware keyboard hides the walked key, so its Return finishes the name.
    for (const InputEvent& c : Input.chars.slots)
        if (c.type != InputNone && c.code != 13) entry.cursorKey = -1;
    int press = -1;
    bool returnPressed = false;
    for (InputEvent e = PopKeyEvent(); e.type != InputNone; e = PopKeyEvent()) {
        if (e.type != InputPress) continue;
        int dx = 0, dy = 0;
        switch (e.code) {
        case KeyLeft:
            dx = -1;
            break;
        case KeyRight:
            dx = 1;
            break;
        case KeyUp:
            dy = -1;
            break;
        case KeyDown:
            dy = 1;
            break;
        case KeyReturn:
        case KeyReturnAlt: {
            if (entry.cursorKey >= 0) {
                press = entry.cursorKey;
                returnPressed = true;
                continue;
            }
            // The pad's A types no Return: with nothing walked yet it shows the walked key.
            bool typed = false;
            for (const InputEvent& c : Input.chars.slots) typed |= c.type != InputNone && c.code == 13;
            if (!typed) entry.cursorKey = 0;
            ButtonsKeyboardTakesControl();
            continue;
        }
        default:
            continue;
        }
        entry.cursorKey = entry.cursorKey < 0 ? 0 : StepKey(entry.cursorKey, dx, dy);
        ButtonsKeyboardTakesControl();
    }
    *returnPressedKey = returnPressed;
    return press;
}

// Types the characters the hardware keyboard sent into the name, passing over the first
// Return when skipReturn. False once a Return finished the name (later ones stay queued).
bool TypeQueuedChars(bool skipReturn) {
    for (uint32_t c = PopChar(); c != 0; c = PopChar()) {
        if (c == 13 && skipReturn) {
            skipReturn = false;
            continue;
        }
        if (!EditTextChar(PlayerName, PlayerNameMax, c)) return false;
    }
    return true;
}

// Draws the keyboard and performs the key under a tap, if any, or the key given by index.
// Returns the character the key typed, or 0.
uint32_t RunKeyboard(bool tapped, int tapX, int tapY, int pressKey) {
    uint32_t typed = 0;
    if (entry.pressCountdown > 0) --entry.pressCountdown;
    char labels[KeyboardRowLength][16];
    int widths[KeyboardRowLength];
    // A page key turns the page from the next frame on; this one draws the page it began with.
    const int page = entry.page;
    for (int r = 0; r < 4; ++r) {
        uint32_t row[KeyboardRowLength];
        for (int i = 0; i < KeyboardRowLength; ++i) row[i] = KeyAt(page, r * KeyboardRowLength + i);
        const int top = 230 + 19 * r;
        int total = 0, spaces = 0;
        for (int i = 0; i < KeyboardRowLength; ++i) {
            if (row[i] == '~') continue;
            KeyLabel(row[i], labels[i]);
            widths[i] = KeyWidth(row[i], labels[i]);
            total += widths[i] + 1;
            if (row[i] == ' ') ++spaces;
        }
        // A row of many keys narrows its space bar to keep inside the rim.
        if (total > KeyboardRoom && spaces > 0) {
            const int over = total - KeyboardRoom, cut = (over + spaces - 1) / spaces;
            const int space = MaxOf(KeyMinWidth, SpaceKeyWidth - cut);
            for (int i = 0; i < KeyboardRowLength; ++i)
                if (row[i] == ' ') {
                    total -= widths[i] - space;
                    widths[i] = space;
                }
        }
        // A row wider than the room (a layout with too many keys) covers the rim, and is noted.
        if (total > KeyboardRoom) {
            char row_text[4 * KeyboardRowLength + 1] = "";
            size_t n = 0;
            for (int i = 0; i < KeyboardRowLength; ++i) n += size_t(Utf8Encode(row[i], row_text + n));
            row_text[n] = 0;
            TextNoteOverflow(row_text, total, KeyboardRoom);
        }
        int x = (240 - total) / 2;
        for (int i = 0; i < KeyboardRowLength; ++i) {
            if (row[i] == '~') continue;
            const int key = r * KeyboardRowLength + i;
            const int w = widths[i];
            if ((tapped && tapX > x && tapX < x + w && tapY > top && tapY < top + KeyboardKeyHeight) ||
                key == pressKey) {
                entry.pressCountdown = 5;
                entry.pressedKey = key;
                typed = PressKey(row[i]);
                if (entry.page == page) KeyLabel(row[i], labels[i]);  // shift may have changed the label
            }
            const int o = key == entry.pressedKey ? entry.pressCountdown / 2 : 0;
            DrawKeyCaps(x + 3 - o, top + 3 - o, w, DrawTint);
            DrawKeyCaps(x + o, top + o, w, 0);
            TextDrawFitted(x + w / 2 + o, top + 1 + o, w - 4, labels[i], TextCentre, ColourWhite, -1);
            if (key == entry.cursorKey)
                FrameRect(x - 1, top - 1, x + w + 1, top + KeyboardKeyHeight, 2, ColourWhite, DrawSolid, -1);
            x += w + 1;
        }
    }
    return typed;
}

// Drops a leading or trailing space: the settings file would not keep it.
void TrimName(char* name) {
    size_t start = 0, n = strlen(name);
    while (start < n && name[start] == ' ') ++start;
    while (n > start && name[n - 1] == ' ') --n;
    memmove(name, name + start, n - start);
    name[n - start] = 0;
}

// Enters the game's score under the player's name and saves the table.
void RecordEntry() {
    const GameSession& g = Game;
    TrimName(PlayerName);
    HighScoresBeginEntry();
    // Text 1 keeps the mode, so the table can be shown by mode; text 2 the game's code. A name
    // beyond ASCII goes in as its ASCII form in text 0, which older versions show, and whole in
    // text 3.
    char code[GameCodeSize];
    if (!g.playerControlled || !GameCodeMake(GameModeNow(), g.seed, code)) code[0] = 0;
    char ascii[HighScoreTextLength], full[HighScoreTextLength];
    HighScoreNameTexts(PlayerName, ascii, full);
    const char* texts[HighScoreTexts] = {ascii, ScoreModeStoredName(ScoreModeOfGame()), code, full, ""};
    HighScoresSetTexts(texts);
    const int32_t values[HighScoreValues] = {g.score, g.level, g.boxesCleared, g.shapesPlaced,
                                             int32_t(uint32_t(g.playTicks) / 650)};
    HighScoresSetValues(values);
    const int32_t id = HighScores.entries[HighScores.size].id;
    static HighScoreReplayNames before;
    HighScoreReplayNamesTake(&before);
    HighScoresInsert();
    HighScoresSave(GameFileName(GameFileScores));
    // The entry's replay beside the table, while it stays in it; the one that
    // left the table takes its replay with it.
    const GameRecording& r = Recording;
    for (int i = 0; i < HighScores.size; ++i) {
        const HighScoreEntry& e = HighScores.entries[i];
        char name[40];
        if (e.id == id && e.values[0] == g.score && r.complete && !r.example && r.finalScore == g.score &&
            HighScoreReplayName(e, name, sizeof name))
            ReplaySaveUser(name, r);
    }
    HighScoreReplaysPrune(before);
    entry.newHighScore = false;
    entry.storedId = id;
}

// The name is in: the entry goes into the table, and the table shows it among its mode.
// A daily game's summary comes first, with its Share; its End then shows the table.
void StoreEntry() {
    PlayEffect(GameSoundBlockClear, 0);
    RecordEntry();
    ClearKeyEvents();
    ClearPointerEvents();
    if (DailyPlaying() && DailyShareLine()[0]) {
        ClearCharEvents();
        entry.tableOnEnd = true;
        return;
    }
    ShowHighScores(ScoreModeOfGame(), entry.storedId);
}

// The name field: the name in braces, followed by the caret or a blank. Twenty wide
// letters do not fit in the field; then it shows the end of the name, where the typing
// happens, after "..".
void SetNameFieldText(bool caret) {
    // Measured with the wider of caret and blank, so that the blinking does not shift the name.
    const int edge = MaxOf(TextWidth("{_}", 0), TextWidth("{ }", 0));
    const int inside = ImageWidth(uint32_t(ManagerImage(ManagerImageKeys))) * NameFieldSegments - 2 * NameFieldMargin;
    char shown[PlayerNameBytes + 2];
    TextFit(PlayerName, inside - edge, 0, true, shown, sizeof shown);
    char text[PlayerNameBytes + 8];
    snprintf(text, sizeof text, caret ? "{%s_}" : "{%s }", shown);
    SetButtonText(OverButtonNameField, text);
}

}  // namespace

static bool GameOverEnter(uint8_t) {
    entry.newHighScore = Game.score > HighScoreValue(14, 0);
    // The last finished game can be watched again.
    const GameRecording& r = Recording;
    if (r.complete && !r.example && !Game.endedBySave && r.finalScore == Game.score) ReplaySaveUser(ReplayLastName, r);
    ChooseKeyboardLayout();
    entry.page = 0;
    SetKeyButton(OverButtonNameField, 120, 185, NameFieldSegments, "", ButtonPlain | ButtonCaptionRaised);
    ClearCharEvents();
    entry.cursorKey = -1;
    entry.statsLaidOut = false;
    entry.tableOnEnd = false;
    entry.shared = false;
    return true;
}

void GameOverKeepPendingEntry() {
    const GameSession& g = Game;
    const bool entryOpen = Screens.currentScreen == ScreenGameOver && !g.endedBySave && entry.newHighScore;
    // A game that has just ended still shows its closing message on the In Game screen
    // for a moment; the name entry it leads to has not opened yet.
    const bool entryDue = Screens.currentScreen == ScreenInGame && g.ended && !g.endedBySave && g.playerControlled &&
                          g.score > HighScoreValue(14, 0);
    if (entryOpen || entryDue) RecordEntry();
}

static void GameOverRun() {
    const GameSession& g = Game;
    if (keyboard.pages == 0) ChooseKeyboardLayout();
    if (g.endedBySave) {
        RequestFade();
        SwitchScreen(ScreenTitle, 0, false);
        return;
    }
    FrontEndBackground();
    DrawMessagePanel(11, 6, ColourFromRGB(20, 20, 100), 40);

    const uint8_t centred = TextCentre | TextShadow;
    char text[128];
    TextDrawFitted(120, 20, 200, g.endMessage, centred, ColourWhite, -1);
    // A daily game says whose day it was, and a practice game that it did not count.
    const bool daily = DailyPlaying();
    if (daily) {
        char date[16];
        DailyDateText(DailyDayPlayed(), date, sizeof date);
        snprintf(text, sizeof text, MsgText(MsgDailyOfDay), date);
        TextDrawFitted(120, 46, 160, text, centred, ColourFromRGB(255, 230, 120), -1);
        if (DailyPractice()) TextDrawFitted(120, 155, 160, MsgText(MsgPractice), centred, ColourFromRGB(180, 190, 255), -1);
    }
    const struct {
        MsgId format;
        int32_t value;
        int y;
    } lines[5] = {
        {MsgStatScore, g.score, 65},
        {MsgStatBoxesCleared, g.boxesCleared, 80},
        {MsgStatShapesPlaced, g.shapesPlaced, 95},
        {MsgStatLevelReached, g.level, 110},
        {MsgStatMinutesPlayed, int32_t((uint32_t(g.playTicks) + 220) / 610), 125},
    };
    for (const auto& line : lines) {
        snprintf(text, sizeof text, MsgText(line.format), line.value);
        TextDrawFitted(120, line.y, 160, text, centred, ColourWhite, -1);
    }
    // The game's code: the same deals again, here or on a friend's machine.
    char code[GameCodeSize];
    if (g.playerControlled && GameCodeMake(GameModeNow(), g.seed, code)) {
        ShowCode(code);
        snprintf(text, sizeof text, MsgText(MsgGameCode), code);
        TextDraw(120, 140, CodeCopiedNow() ? MsgText(MsgCodeCopied) : text, centred, ColourWhite, -1);
    }

    if (entry.newHighScore) {
        const InputEvent e = PopPointerEvent();
        // A tap puts the on-screen keyboard back in the pointer's hands.
        if (e.type == InputPress) entry.cursorKey = -1;
        bool returnPressedKey = false;
        const int walked = WalkKeyboard(&returnPressedKey);
        const uint32_t typed = RunKeyboard(e.type == 1 && e.code == 0, e.x, e.y, walked);
        // What the hardware keyboard typed comes first, then the on-screen key.
        bool goingOn = TypeQueuedChars(returnPressedKey);
        if (goingOn && typed) goingOn = EditTextChar(PlayerName, PlayerNameMax, typed);
        // The hardware keyboard can type what the on-screen one has no key for.
        FilterPlayerName(PlayerName);
        if (!goingOn) {
            StoreEntry();
            return;
        }
        TextDrawFitted(120, 155, 224, MsgText(MsgNewHighScore), centred, ColourWhite, -1);
        TextDrawFitted(120, 170, 224, MsgText(MsgTypeYourName), centred, ColourWhite, -1);
        const bool caret = Utf8Length(PlayerName) < size_t(PlayerNameMax) && (NowSeconds() & 1);
        SetNameFieldText(caret);
        UpdateButtons();
        return;
    }

    ClearButton(OverButtonNameField);
    const bool sharing = daily && DailyShareLine()[0];
    const int pressed = UpdateButtonsPressed();
    if (!entry.statsLaidOut) {
        // Laid out once, so that a keyboard player's selection is not put back every frame.
        entry.statsLaidOut = true;
        SetMenuButton(OverButtonRestart, 70, 280, 5, MsgText(MsgRestart), ButtonPlain);
        SetMenuButton(OverButtonEnd, 170, 280, 5, MsgText(MsgEnd), ButtonPlain);
        if (sharing) SetMenuButton(OverButtonShare, 120, 244, 5, MsgText(MsgShare), ButtonPlain);
        SetSelectedButton(sharing ? OverButtonShare : OverButtonEnd);
    }
    if (sharing && entry.shared) {
        // What went to the clipboard, as it was copied, on a dark band so that it reads
        // over the board.
        FillRect(12, 169, 227, 219, ColourBlack, DrawTint, 55);
        const uint32_t font = FontCurrent();
        FontSelect(TextWrappedFont(208, 46, DailyShareLine(), TextShadow));
        TextDrawWrapped(16, 172, 208, DailyShareLine(), TextCentre | TextShadow, ColourFromRGB(200, 210, 255), -1);
        FontSelect(font);
        DailyDrawNotice(226);
    }
    if (pressed == OverButtonEnd) {
        if (entry.tableOnEnd) {
            PlayEffect(GameSoundMenu, 0);
            ShowHighScores(ScoreModeOfGame(), entry.storedId);
        } else {
            FadeToScreen(ScreenTitle, 0, GameSoundMenu);
        }
    } else if (pressed == OverButtonRestart) {
        // A daily game starts its day again, as practice once the day has counted.
        if (daily)
            DailyStart(DailyDayPlayed());
        else
            FadeToScreen(ScreenGameIntro, 0, GameSoundMenu);
    } else if (pressed == OverButtonShare) {
        PlayEffect(GameSoundClick, 0);
        DailyShareLast();
        entry.shared = true;
    }
}

void GameOverScreenRegister() { RegisterScreen(ScreenGameOver, {"GameOver", GameOverEnter, GameOverRun}); }
