// The High Scores screen ("Hi-Scores" to the screen manager): the top fifteen entries, and resetting the table after a confirmation.
#include <cstdio>
#include <cstring>

#include "core/game_files.h"
#include "frontend/frontend.h"
#include "frontend/frontend_internal.h"
#include "core/messages.h"

namespace {

bool confirming = false;
int filter = ScoreModeAll;        // the mode shown
int32_t highlightId = -1;         // the new entry's id, -1 for none
int chosen = 0;                 // the row Watch plays: tapped, or picked with the arrows beside Watch
bool stylusWasDown = false;
uint32_t noReplayUntil = 0;     // "No replay of this game" shows until then
constexpr int WatchButton = 5;
constexpr int EarlierButton = 6;  // the row above
constexpr int LaterButton = 7;    // the row below
constexpr int RowsTop = 35;       // the first row, 15 pixels a row
constexpr int RowsShown = 15;

const MsgId FilterTexts[ScoreModeCount] = {MsgScoresAllModes, MsgScoresEasy, MsgScoresMedium, MsgScoresHard,
                                           MsgScoresRelaxing};

}  // namespace

int HighScoresShownEntry(int row);

namespace {

// Watches the game of the chosen row's entry, when its replay was kept and reads back.
void WatchChosen() {
    const int entry = HighScoresShownEntry(chosen);
    char name[40];
    const char* reason = nullptr;
    GameRecording& replay = ReplayScratch();
    if (entry >= 0 && HighScoreReplayName(HighScores.entries[entry], name, sizeof name) &&
        ReplayLoad(name, true, &replay, &reason) && replay.finalScore == HighScoreValue(entry, 0)) {
        WatchSetReplay(&replay, ScreenHighScores);
        RequestFade();
        SwitchScreen(ScreenWatch, 0, true);
        if (Screens.currentScreen == ScreenWatch) return;
    }
    noReplayUntil = NowMs() + 2000;
}

// The table's columns: names from x 45, scores from x 180, a few pixels apart at least.
constexpr int ScoresNameX = 45;
constexpr int ScoresScoreX = 180;
constexpr int ScoresColumnGap = 6;

enum : int {
    ScoresButtonMenu = 0,
    ScoresButtonReset = 2,
    ScoresButtonYes = 3,  // the reset's question
    ScoresButtonNo = 4,
    ScoresButtonFilter = 8,  // the mode shown (5, 6 and 7 are Watch and its arrows)
};

}  // namespace

const char* ScoreModeStoredName(int mode) {
    static const char* const names[ScoreModeCount] = {"", "Easy", "Medium", "Hard", "Relaxing"};
    return mode > 0 && mode < ScoreModeCount ? names[mode] : "";
}

int ScoreModeOfGame() {
    const GameSession& g = Game;
    if (g.relaxing) return ScoreModeRelaxing;
    return g.difficulty == DifficultyMedium ? ScoreModeMedium : g.difficulty == DifficultyHard ? ScoreModeHard
                                                                                               : ScoreModeEasy;
}

int HighScoresShownEntry(int row) {
    // The first fifteen entries of the mode shown, in the table's order.
    const char* mode = ScoreModeStoredName(filter);
    int entry = -1;
    for (int r = 0; r <= row; ++r) {
        ++entry;
        while (filter != ScoreModeAll && entry < HighScores.size && strcmp(HighScoreText(entry, 1), mode) != 0) ++entry;
        if (entry >= HighScores.size) return -1;
    }
    return entry;
}

bool HighScoresHighlighted(int entry) {
    return entry >= 0 && entry < HighScores.size && highlightId >= 0 && HighScores.entries[entry].id == highlightId;
}

int HighScoresShownMode() { return filter; }

void ShowHighScores(int mode, int32_t id) {
    RequestFade();
    SwitchScreen(ScreenHighScores, 1, false);
    filter = mode >= 0 && mode < ScoreModeCount ? mode : ScoreModeAll;
    highlightId = id;
}

static bool HighScoresEnter(uint8_t argument) {
    confirming = false;
    // Opened from the menus: every mode, nothing highlighted; ShowHighScores sets both after.
    // Back from watching an entry the table stays as it was, with that entry chosen.
    if (argument != 1 && Screens.previousScreen != ScreenWatch) {
        filter = ScoreModeAll;
        highlightId = -1;
    }
    // "Menu", the mode filter and "Reset Scores" share the bottom row.
    SetMenuButton(ScoresButtonReset, 190, 290, 6, MsgText(MsgResetScores), ButtonPlain);
    SetMenuButton(ScoresButtonMenu, 40, 290, 4, MsgText(MsgMenu), ButtonPlain);
    SetMenuButton(ScoresButtonFilter, 110, 290, 4, MsgText(FilterTexts[ScoreModeAll]), ButtonPlain);
    noReplayUntil = 0;
    if (chosen < 0 || chosen >= RowsShown) chosen = 0;
    SetMenuButton(WatchButton, 120, 262, 5, MsgText(MsgWatch), ButtonPlain);
    SetMenuButton(EarlierButton, 45, 262, 2, "<", ButtonPlain);
    SetMenuButton(LaterButton, 195, 262, 2, ">", ButtonPlain);
    // The keyboard starts on "Menu" (Tab goes on along the row), and comes back to it.
    Buttons.preferred = ScoresButtonMenu;
    SetMenuButton(ScoresButtonYes, 75, 160, 4, MsgText(MsgYes), ButtonPlain);
    SetMenuButton(ScoresButtonNo, 165, 160, 4, MsgText(MsgNo), ButtonPlain);
    return true;
}

static void HighScoresRun() {
    // While the question is up, only "Yes" and "No!" can be pressed.
    SetButtonFlags(ScoresButtonMenu, confirming ? ButtonPlain | ButtonLabel : ButtonPlain);
    SetButtonFlags(ScoresButtonReset, confirming ? ButtonPlain | ButtonLabel : ButtonPlain);
    SetButtonFlags(ScoresButtonFilter, confirming ? ButtonPlain | ButtonLabel : ButtonPlain);
    SetButtonText(ScoresButtonFilter, MsgText(FilterTexts[filter]));
    SetButtonFlags(WatchButton, confirming ? ButtonPlain | ButtonLabel : ButtonPlain);
    SetButtonFlags(EarlierButton, confirming ? ButtonPlain | ButtonLabel : ButtonPlain);
    SetButtonFlags(LaterButton, confirming ? ButtonPlain | ButtonLabel : ButtonPlain);
    SetButtonFlags(ScoresButtonYes, confirming ? ButtonPlain : ButtonHidden);
    SetButtonFlags(ScoresButtonNo, confirming ? ButtonPlain : ButtonHidden);
    // Escape answers the question with "No!", or goes back to the title.
    SetButtonShortcut(KeyEscape, confirming ? ScoresButtonNo : ScoresButtonMenu);

    FrontEndBackground();
    const uint8_t centred = TextCentre | TextShadow;
    TextDrawFitted(120, 10, 200, MsgText(MsgHighScoresHeading), centred, ColourWhite, -1);
    const Colour panel = ColourFromRGB(20, 20, 100);
    DrawMessagePanel(14, 12, panel, 7);

    char text[64];
    char name[HighScoreTextLength];
    const Colour highlight = ColourFromRGB(255, 230, 90);
    // The row Watch plays, marked; a tap on a row or the arrows beside Watch choose it.
    if (!confirming)
        FrameRect(22, RowsTop + 15 * chosen - 2, 218, RowsTop + 15 * chosen + 13, 1, ColourWhite, DrawSolid, -1);
    for (int i = 0; i < RowsShown; ++i) {
        const int shown = HighScoresShownEntry(i);
        const int k = shown >= 0 ? shown : HighScores.size;  // past the end: an empty row
        const int y = RowsTop + 15 * i;
        const bool isNew = HighScoresHighlighted(shown);
        const Colour colour = isNew ? highlight : ColourWhite;
        const uint8_t tint = isNew ? TextCopyTint : 0;
        if (isNew) FillRect(20, y - 2, 219, y + 12, ColourFromRGB(90, 70, 10), DrawTint, 40);
        snprintf(text, sizeof text, "%2d.", i + 1);
        TextDraw(30, y, text, centred | tint, colour, isNew ? 100 : -1);
        if (shown < 0 && filter != ScoreModeAll) continue;  // fewer entries of this mode than rows
        // A long name is cut short of the score column, so that the score stays readable.
        TextFit(HighScoreName(k), ScoresScoreX - ScoresNameX - ScoresColumnGap, TextShadow, false, name,
                sizeof name);
        TextDraw(ScoresNameX, y, name, TextShadow | tint, colour, isNew ? 100 : -1);
        snprintf(text, sizeof text, "%d", HighScoreValue(k, 0));
        TextDraw(ScoresScoreX, y, text, TextShadow | tint, colour, isNew ? 100 : -1);
    }
    if (confirming) {
        DrawMessagePanel(13, 7, panel, 7);
        DrawMessagePanel(11, 5, panel, 7);
        TextDrawFitted(120, 120, 13 * 16 - 16, MsgText(MsgResetAllHighScores), centred, ColourWhite, -1);
        TextDrawFitted(120, 135, 11 * 16 - 16, MsgText(MsgAreYouSure), centred, ColourWhite, -1);
    }

    // Under the table: the chosen entry's code (Ctrl+C copies it), or why Watch did nothing.
    const int chosenEntry = HighScoresShownEntry(chosen);
    const char* code = chosenEntry >= 0 ? HighScoreText(chosenEntry, 2) : "";
    if (!confirming && code && code[0]) {
        ShowCode(code);
        snprintf(text, sizeof text, MsgText(MsgGameCode), code);
    } else {
        text[0] = 0;
    }
    if (static_cast<int32_t>(noReplayUntil - NowMs()) > 0)
        TextDraw(120, 244, MsgText(MsgWatchNoReplay), centred, ColourWhite, -1);
    else if (text[0])
        TextDraw(120, 244, CodeCopiedNow() ? MsgText(MsgCodeCopied) : text, centred, ColourWhite, -1);

    // A stylus lifted over a row chooses that row.
    const bool down = Input.buttonDown[0];
    const int px = PointerX(), py = PointerY();
    if (stylusWasDown && !down && !confirming && py >= RowsTop - 1 && py < RowsTop - 1 + 15 * RowsShown && px >= 22 &&
        px <= 218)
        chosen = (py - RowsTop + 1) / 15;
    stylusWasDown = down;

    switch (UpdateButtonsPressed()) {
    case ScoresButtonMenu:
        FadeToScreen(ScreenTitle, 0, GameSoundClick);
        break;
    case ScoresButtonReset:
        confirming = true;
        SetSelectedButton(ScoresButtonNo);  // a keyboard player starts on the safe answer
        break;
    case ScoresButtonYes: {
        static HighScoreReplayNames before;
        HighScoreReplayNamesTake(&before);
        HighScoresClear();
        HighScoresFillDefaults(250, 600);
        HighScoresSave(GameFileName(GameFileScores));
        HighScoreReplaysPrune(before);
        confirming = false;
        break;
    }
    case ScoresButtonNo:
        confirming = false;
        break;
    case WatchButton:
        PlayEffect(GameSoundClick, 0);
        WatchChosen();
        break;
    case EarlierButton:
        PlayEffect(GameSoundClick, 0);
        chosen = (chosen + RowsShown - 1) % RowsShown;
        break;
    case LaterButton:
        PlayEffect(GameSoundClick, 0);
        chosen = (chosen + 1) % RowsShown;
        break;
    case ScoresButtonFilter:
        filter = (filter + 1) % ScoreModeCount;
        PlayEffect(GameSoundClick, 0);
        break;
    default:
        break;
    }
}

void HighScoresScreenRegister() { RegisterScreen(ScreenHighScores, {"Hi-Scores", HighScoresEnter, HighScoresRun}); }
