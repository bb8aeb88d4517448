// The Hi-Scores screen: the top fifteen entries, and resetting the table after a confirmation.
#include <cstdio>

#include "core/game_files.h"
#include "frontend/frontend.h"
#include "frontend/frontend_internal.h"
#include "core/messages.h"

namespace {

bool confirming = false;
int chosen = 0;
bool stylusWasDown = false;                // the entry Watch plays: tapped, or picked with Left and Right
uint32_t noReplayUntil = 0;    // "No replay of this game" shows until then
constexpr int WatchButton = 5;
constexpr int EarlierButton = 6;  // the entry above
constexpr int LaterButton = 7;    // the entry below
constexpr int RowsTop = 35;    // the first entry's row, 15 pixels a row
constexpr int RowsShown = 15;

// Watches the chosen entry's game, when its replay was kept and reads back.
void WatchChosen() {
    char name[40];
    const char* reason = nullptr;
    GameRecording& replay = ReplayScratch();
    if (HighScoreReplayName(HighScores.entries[chosen], name, sizeof name) &&
        ReplayLoad(name, true, &replay, &reason) && replay.finalScore == HighScoreValue(chosen, 0)) {
        WatchSetReplay(&replay, ScreenHiScores);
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

}  // namespace

static bool HiScoresEnter(uint8_t) {
    confirming = false;
    noReplayUntil = 0;
    if (chosen < 0 || chosen >= RowsShown) chosen = 0;
    SetMenuButton(WatchButton, 120, 262, 5, MsgText(MsgWatch), 1);
    SetMenuButton(EarlierButton, 45, 262, 2, "<", 1);
    SetMenuButton(LaterButton, 195, 262, 2, ">", 1);
    SetMenuButton(2, 165, 290, 7, MsgText(MsgResetScores), 1);
    SetMenuButton(0, 70, 290, 4, MsgText(MsgMenu), 1);
    // The keyboard starts on "Menu" (Tab goes on to "Reset Scores"), and comes back to it.
    Buttons.preferred = 0;
    SetMenuButton(3, 75, 160, 4, MsgText(MsgYes), 1);
    SetMenuButton(4, 165, 160, 4, MsgText(MsgNo), 1);
    return true;
}

static void HiScoresRun() {
    // While the question is up, only "Yes" and "No!" can be pressed.
    SetButtonFlags(0, confirming ? 3 : 1);
    SetButtonFlags(2, confirming ? 3 : 1);
    SetButtonFlags(WatchButton, confirming ? 3 : 1);
    SetButtonFlags(EarlierButton, confirming ? 3 : 1);
    SetButtonFlags(LaterButton, confirming ? 3 : 1);
    SetButtonFlags(3, confirming ? 1 : ButtonHidden);
    SetButtonFlags(4, confirming ? 1 : ButtonHidden);
    // Escape answers the question with "No!", or goes back to the title.
    SetButtonShortcut(KeyEscape, confirming ? 4 : 0);

    FrontEndBackground();
    const uint8_t centred = TextCentre | TextShadow;
    TextDraw(120, 10, MsgText(MsgHighScoresHeading), centred, ColourWhite, -1);
    const Colour panel = ColourFromRGB(20, 20, 100);
    DrawMessagePanel(14, 12, panel, 7);

    char text[64];
    char name[HighScoreTextLength];
    // The entry Watch plays, marked; a tap on a row or the arrows beside Watch choose it.
    if (!confirming)
        FrameRect(22, RowsTop + 15 * chosen - 2, 218, RowsTop + 15 * chosen + 13, 1, ColourWhite, DrawSolid, -1);
    for (int i = 0; i < RowsShown; ++i) {
        const int y = RowsTop + 15 * i;
        snprintf(text, sizeof text, "%2d.", i + 1);
        TextDraw(30, y, text, centred, ColourWhite, -1);
        // A long name is cut short of the score column, so that the score stays readable.
        TextFit(HighScoreText(i, 0), ScoresScoreX - ScoresNameX - ScoresColumnGap, TextShadow, false, name,
                sizeof name);
        TextDraw(ScoresNameX, y, name, TextShadow, ColourWhite, -1);
        snprintf(text, sizeof text, "%d", HighScoreValue(i, 0));
        TextDraw(ScoresScoreX, y, text, TextShadow, ColourWhite, -1);
    }
    if (confirming) {
        DrawMessagePanel(13, 7, panel, 7);
        DrawMessagePanel(11, 5, panel, 7);
        TextDraw(120, 120, MsgText(MsgResetAllHighScores), centred, ColourWhite, -1);
        TextDraw(120, 135, MsgText(MsgAreYouSure), centred, ColourWhite, -1);
    }

    // Under the table: the chosen entry's code (Ctrl+C copies it), or why Watch did nothing.
    const char* code = HighScoreText(chosen, 1);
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

    // A stylus lifted over a row chooses that entry.
    const bool down = Input.buttonDown[0];
    const int px = PointerX(), py = PointerY();
    if (stylusWasDown && !down && !confirming && py >= RowsTop - 1 && py < RowsTop - 1 + 15 * RowsShown && px >= 22 &&
        px <= 218)
        chosen = (py - RowsTop + 1) / 15;
    stylusWasDown = down;

    switch (UpdateButtonsPressed()) {
    case 0:
        FadeToScreen(ScreenTitle, 0, 11);
        break;
    case WatchButton:
        WatchChosen();
        break;
    case EarlierButton:
        chosen = (chosen + RowsShown - 1) % RowsShown;
        break;
    case LaterButton:
        chosen = (chosen + 1) % RowsShown;
        break;
    case 2:
        confirming = true;
        SetSelectedButton(4);  // a keyboard player starts on the safe answer
        break;
    case 3: {
        static HighScoreReplayNames before;
        HighScoreReplayNamesTake(&before);
        HighScoresClear();
        HighScoresFillDefaults(250, 600);
        HighScoresSave(GameFileName(GameFileScores));
        HighScoreReplaysPrune(before);
        confirming = false;
        break;
    }
    case 4:
        confirming = false;
        break;
    default:
        break;
    }
}

void HiScoresScreenRegister() { RegisterScreen(ScreenHiScores, {"Hi-Scores", HiScoresEnter, HiScoresRun}); }
