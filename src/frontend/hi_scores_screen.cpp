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

}  // namespace

static bool HiScoresEnter(uint8_t) {
    confirming = false;
    SetMenuButton(2, 165, 290, 7, MsgText(MsgResetScores), 1);
    SetMenuButton(0, 70, 290, 4, MsgText(MsgMenu), 1);
    SetMenuButton(3, 75, 160, 4, MsgText(MsgYes), 1);
    SetMenuButton(4, 165, 160, 4, MsgText(MsgNo), 1);
    return true;
}

static void HiScoresRun() {
    // While the question is up, only "Yes" and "No!" can be pressed.
    SetButtonFlags(0, confirming ? 3 : 1);
    SetButtonFlags(2, confirming ? 3 : 1);
    SetButtonFlags(3, confirming ? 1 : ButtonHidden);
    SetButtonFlags(4, confirming ? 1 : ButtonHidden);
    // Escape answers the question with "No!", or goes back to the title.
    SetButtonShortcut(KeyEscape, confirming ? 4 : 0);

    FrontEndBackground();
    const uint8_t centred = TextCentre | TextShadow;
    TextDrawFitted(120, 10, 200, MsgText(MsgHighScoresHeading), centred, ColourWhite, -1);
    const Colour panel = ColourFromRGB(20, 20, 100);
    DrawMessagePanel(14, 12, panel, 7);

    char text[32];
    char name[HighScoreTextLength];
    for (int i = 0; i < 15; ++i) {
        const int y = 35 + 15 * i;
        snprintf(text, sizeof text, "%2d.", i + 1);
        TextDraw(30, y, text, centred, ColourWhite, -1);
        // A long name is cut short of the score column, so that the score stays readable.
        TextFit(HighScoreName(i), ScoresScoreX - ScoresNameX - ScoresColumnGap, TextShadow, false, name,
                sizeof name);
        TextDraw(ScoresNameX, y, name, TextShadow, ColourWhite, -1);
        snprintf(text, sizeof text, "%d", HighScoreValue(i, 0));
        TextDraw(ScoresScoreX, y, text, TextShadow, ColourWhite, -1);
    }
    if (confirming) {
        DrawMessagePanel(13, 7, panel, 7);
        DrawMessagePanel(11, 5, panel, 7);
        TextDrawFitted(120, 120, 13 * 16 - 16, MsgText(MsgResetAllHighScores), centred, ColourWhite, -1);
        TextDrawFitted(120, 135, 11 * 16 - 16, MsgText(MsgAreYouSure), centred, ColourWhite, -1);
    }

    switch (UpdateButtonsPressed()) {
    case 0:
        FadeToScreen(ScreenTitle, 0, 11);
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
