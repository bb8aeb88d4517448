// The Hi-Scores screen: the top fifteen entries, and resetting the table after a confirmation.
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
constexpr int FilterButton = 5;

const MsgId FilterTexts[ScoreModeCount] = {MsgScoresAllModes, MsgScoresEasy, MsgScoresMedium, MsgScoresHard,
                                           MsgScoresRelaxing};

// The table's columns: names from x 45, scores from x 180, a few pixels apart at least.
constexpr int ScoresNameX = 45;
constexpr int ScoresScoreX = 180;
constexpr int ScoresColumnGap = 6;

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

int HiScoresShownEntry(int row) {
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

bool HiScoresHighlighted(int entry) {
    return entry >= 0 && entry < HighScores.size && highlightId >= 0 && HighScores.entries[entry].id == highlightId;
}

int HiScoresFilter() { return filter; }

void ShowHighScores(int mode, int32_t id) {
    RequestFade();
    SwitchScreen(ScreenHiScores, 1, false);
    filter = mode >= 0 && mode < ScoreModeCount ? mode : ScoreModeAll;
    highlightId = id;
}

static bool HiScoresEnter(uint8_t argument) {
    confirming = false;
    // Opened from the menus: every mode, nothing highlighted; ShowHighScores sets both after.
    if (argument != 1) {
        filter = ScoreModeAll;
        highlightId = -1;
    }
    // "Menu", the mode filter and "Reset Scores" share the bottom row.
    SetMenuButton(2, 190, 290, 6, MsgText(MsgResetScores), 1);
    SetMenuButton(0, 40, 290, 4, MsgText(MsgMenu), 1);
    SetMenuButton(FilterButton, 110, 290, 4, MsgText(FilterTexts[ScoreModeAll]), 1);
    SetMenuButton(3, 75, 160, 4, MsgText(MsgYes), 1);
    SetMenuButton(4, 165, 160, 4, MsgText(MsgNo), 1);
    return true;
}

static void HiScoresRun() {
    // While the question is up, only "Yes" and "No!" can be pressed.
    SetButtonFlags(0, confirming ? 3 : 1);
    SetButtonFlags(2, confirming ? 3 : 1);
    SetButtonFlags(FilterButton, confirming ? 3 : 1);
    SetButtonText(FilterButton, MsgText(FilterTexts[filter]));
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
    const Colour highlight = ColourFromRGB(255, 230, 90);
    for (int i = 0; i < 15; ++i) {
        const int shown = HiScoresShownEntry(i);
        const int k = shown >= 0 ? shown : HighScores.size;  // past the end: an empty row
        const int y = 35 + 15 * i;
        const bool isNew = HiScoresHighlighted(shown);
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
    case FilterButton:
        filter = (filter + 1) % ScoreModeCount;
        PlayEffect(11, 0);
        break;
    default:
        break;
    }
}

void HiScoresScreenRegister() { RegisterScreen(ScreenHiScores, {"Hi-Scores", HiScoresEnter, HiScoresRun}); }
