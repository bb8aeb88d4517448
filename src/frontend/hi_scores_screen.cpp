// The Hi-Scores screen: the top fifteen entries, and resetting the table after a confirmation.
#include <cstdio>

#include "core/game_files.h"
#include "frontend/frontend.h"
#include "frontend/frontend_internal.h"
#include "core/messages.h"

namespace {

bool confirming = false;

// The table's columns: names from x 45, scores from x 180, a few pixels apart at least.
constexpr int ScoresNameX = 45;
constexpr int ScoresScoreX = 180;
constexpr int ScoresColumnGap = 6;

enum : int {
    ScoresButtonMenu = 0,
    ScoresButtonReset = 2,
    ScoresButtonYes = 3,  // the reset's question
    ScoresButtonNo = 4,
};

}  // namespace

static bool HiScoresEnter(uint8_t) {
    confirming = false;
    SetMenuButton(ScoresButtonReset, 165, 290, 7, MsgText(MsgResetScores), ButtonPlain);
    SetMenuButton(ScoresButtonMenu, 70, 290, 4, MsgText(MsgMenu), ButtonPlain);
    SetMenuButton(ScoresButtonYes, 75, 160, 4, MsgText(MsgYes), ButtonPlain);
    SetMenuButton(ScoresButtonNo, 165, 160, 4, MsgText(MsgNo), ButtonPlain);
    return true;
}

static void HiScoresRun() {
    // While the question is up, only "Yes" and "No!" can be pressed.
    SetButtonFlags(ScoresButtonMenu, confirming ? ButtonPlain | ButtonLabel : ButtonPlain);
    SetButtonFlags(ScoresButtonReset, confirming ? ButtonPlain | ButtonLabel : ButtonPlain);
    SetButtonFlags(ScoresButtonYes, confirming ? ButtonPlain : ButtonHidden);
    SetButtonFlags(ScoresButtonNo, confirming ? ButtonPlain : ButtonHidden);
    // Escape answers the question with "No!", or goes back to the title.
    SetButtonShortcut(KeyEscape, confirming ? ScoresButtonNo : ScoresButtonMenu);

    FrontEndBackground();
    const uint8_t centred = TextCentre | TextShadow;
    TextDraw(120, 10, MsgText(MsgHighScoresHeading), centred, ColourWhite, -1);
    const Colour panel = ColourFromRGB(20, 20, 100);
    DrawMessagePanel(14, 12, panel, 7);

    char text[32];
    char name[HighScoreTextLength];
    for (int i = 0; i < 15; ++i) {
        const int y = 35 + 15 * i;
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
    default:
        break;
    }
}

void HiScoresScreenRegister() { RegisterScreen(ScreenHiScores, {"Hi-Scores", HiScoresEnter, HiScoresRun}); }
