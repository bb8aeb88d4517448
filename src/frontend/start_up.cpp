// Start-up loading (settings, hints, screens, art, font, sounds, scores) and the exit handler.
#include "frontend/frontend.h"
#include "frontend/statistics.h"

#include <cstdint>
#include <cstdio>

#include "core/game_files.h"
#include "core/language.h"
#include "frontend/frontend_internal.h"
#include "scene/in_game_screens.h"
#include "shell/display.h"
#include "graphics/glyph_set.h"
#include "graphics/image_cut.h"
#include "graphics/package.h"

namespace {

constexpr uint32_t SheetLoadSlot = ImageSlotFirst(SlotSheet);  // every package is loaded here and cut from here
constexpr uint8_t PackageLoadFlags = 16;
constexpr int CutCornerRadius = 10;

bool Cut(uint32_t dst, int x, int y, int w, int h, uint8_t flags = 0) {
    return ImageCut(dst, SheetLoadSlot, uint16_t(x), uint16_t(y), uint16_t(w), uint16_t(h), flags, CutCornerRadius,
                    ColourBlack);
}
bool CutAlpha(uint32_t dst, int x, int y, int w, int h) { return Cut(dst, x, y, w, h, CutAlphaFromBrightness); }
// A sprite that is drawn through an alpha plane made from its own brightness.
void CutLit(uint32_t dst, int x, int y, int w, int h) {
    Cut(dst, x, y, w, h);
    CutAlpha(dst, x, y, w, h);
}

}  // namespace

namespace {

// The sprites of the main sheet, in the order they are needed to be cut.
void CutMainSheet() {
    CutAlpha(SceneImageShadow, 179, 92, 35, 36);
    CutAlpha(MenuImageFooter, 0, 50, 224, 14);
    for (int i = 0; i < 12; ++i) Cut(MenuImageVersionV + i, 240 + 8 * i, 140, 7, 11);
    for (int i = 0; i < 9; ++i) CutAlpha(SceneImagePanel + i, 384, 16 * i, 16, 16);
    if (Screens.optionFlags & ScreenOptionKeyImages) {
        for (int i = 0; i < 3; ++i) Cut(MenuImageKeyboardKeys + i, 14 * i, 133, 13, 18);
        SetManagerImage(ManagerImageKeyboard, MenuImageKeyboardKeys);
    }
    for (int i = 0; i < 9; ++i) Cut(SceneImageSmallBox + i, 42 + 8 * i, 133, 8, 8);  // the small boxes, then bombs
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) CutAlpha(MenuImageFrameTopLeft + 3 * r + c, 52 + 26 * c, 69 + 22 * r, 24, 20);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 7; ++c) {
            const uint32_t slot = SceneImageBox + 1 + 7 * r + c;
            Cut(slot, 24 * c, 24 * r, 24, 24);
            if (slot >= SceneImageSeamRight && slot <= SceneImageSeamDown) CutAlpha(slot, 24 * c, 24 * r, 24, 24);
        }
    }
    BuildFadedBlocks();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) CutLit(SceneImageSparkle + 3 * r + c, 192 + 16 * c, 15 * r, 16, 15);
    for (int i = 0; i < 12; ++i) CutLit(SceneImageRemoval + i, 32 * i, 151, 32, 32);
    Cut(SceneImagePointer, 384, 144, 41, 39);
    for (int i = 0; i < 3; ++i) {
        Cut(MenuImageButtons + i, 1 + 17 * i, 69, 16, 21);
        Cut(MenuImageKeyButtons + i, 1 + 17 * i, 92, 16, 21);
        CutAlpha(MenuImageButtons + i, 179 + 16 * i, 129, 16, 21);
        CutAlpha(MenuImageKeyButtons + i, 189 + 16 * i, 70, 16, 21);
    }
    SetManagerImage(ManagerImageButtons, MenuImageButtons);
    SetManagerImage(ManagerImageKeys, MenuImageKeyButtons);
    for (int i = 0; i < 2; ++i) Cut(MenuImagePictures + i, 240 + 72 * i, 0, 72, 70);
    for (int i = 0; i < 2; ++i) Cut(MenuImagePictures + 2 + i, 240 + 72 * i, 70, 72, 70);
    // The Box Marks art, in the rows below: boxes, dispenser boxes, pictures.
    for (int c = 0; c < 6; ++c) Cut(BoxMarksSlotMarked + c, 24 * c, 184, 24, 24);
    for (int c = 0; c < 6; ++c) Cut(BoxMarksSlotMarked + 6 + c, 144 + 8 * c, 184, 8, 8);
    for (int i = 0; i < 4; ++i) Cut(BoxMarksSlotMarked + 12 + i, 72 * i, 208, 72, 70);
    BoxMarksKeepPlain();
}

// Why start-up stopped: "FILE: REASON" of the package that could not be read.
char startUpFailure[320] = "";

bool LoadPackage(uint32_t slot, GameFile file) {
    if (PackageLoad(slot, GameFileName(file), PackageLoadFlags)) return true;
    const char* why = PackageLoadProblem();
    std::snprintf(startUpFailure, sizeof startUpFailure, "%s: %s", GameFileName(file), why ? why : "cannot be read");
    return false;
}

bool CheckPackage(GameFile file) {
    if (PackageCheck(GameFileName(file))) return true;
    const char* why = PackageLoadProblem();
    std::snprintf(startUpFailure, sizeof startUpFailure, "%s: %s", GameFileName(file), why ? why : "cannot be read");
    return false;
}

// A package read after the start-up (its letters, when first needed): one line when it
// cannot be read, and the texts go on without those letters.
bool LoadLater(GameFile file) {
    if (PackageLoad(SheetLoadSlot, GameFileName(file), PackageLoadFlags)) return true;
    const char* why = PackageLoadProblem();
    FileReport(GameFileName(file), why ? why : "cannot be read", "its letters are not drawn");
    return false;
}

// Font 0's letters beyond ASCII, in the same cells as its own.
bool BuildExtraGlyphs() {
    if (!LoadLater(GameFileGlyphs)) return false;
    const bool built = FontBuildExtra(SheetLoadSlot, 0, 0, 14, 16, GlyphSheetColumns, GlyphSet.codes, GlyphSetCount,
                                      GlyphReplacement, FontImageExtraGlyphs, 0, CutCornerRadius, ColourBlack);
    ImageRelease(SheetLoadSlot);
    return built;
}

// Font 1, the smaller size: ASCII in its first rows, the glyph set from its seventh.
bool BuildSmallFont() {
    if (!LoadLater(GameFileSmallFont)) return false;
    FontBuild(SheetLoadSlot, 0, 0, 14, 13, 18, 33, 126, 0, CutCornerRadius, ColourBlack);
    const bool built = FontBuildExtra(SheetLoadSlot, 0, 6 * 13, 14, 13, GlyphSheetColumns, GlyphSet.codes,
                                      GlyphSetCount, GlyphReplacement, FontImageExtraGlyphsSmall, 0, CutCornerRadius,
                                      ColourBlack);
    ImageRelease(SheetLoadSlot);
    return built;
}

bool labelsChecked = false;  // the start-up found the labels' package sound
bool labelsRead = false;     // and it has been read (or tried) since

int32_t BestScore() { return HighScoreValue(0, 0); }
const GameRecording* WatchAtStart = nullptr;
// The end of an example game takes the example offer off the title.
void ExampleEnded() { FirstRun = false; }
// The first three starts of the program, the ones that offer the example.
bool Newcomer() { return StartCounter < 5; }

}  // namespace

void RegisterGameScreens() {
    InGameScreensRegister();
    MenuScreensRegister();
    HighScoresScreenRegister();
    GameOverScreenRegister();
    OptionsScreenRegister();
    WatchScreenRegister();
    PlayCodeScreenRegister();
    DailyScreensRegister();
}

const char* StartUpFailure() { return startUpFailure[0] ? startUpFailure : nullptr; }

void StartUpLanguagePictures() {
    if (!labelsChecked || labelsRead || LanguageCurrent() == 0) return;
    labelsRead = true;
    if (PackageLoad(SceneImageLabels, GameFileName(GameFileLabels), PackageLoadFlags)) return;
    const char* why = PackageLoadProblem();
    FileReport(GameFileName(GameFileLabels), why ? why : "cannot be read", "the score labels stay in English");
}

bool StartUpLoading() {
    labelsChecked = labelsRead = false;
    LoadSettings();
    ApplyLanguageOption();
    DisplaySetFill(OptionScalingFills());
    ResetTips();
    RegisterGameTips();
    LoadTipCounts();
    Seed(int32_t(NowMs()));
    InGameScreensInstall({BestScore, ExampleEnded, Newcomer, FrontEndGameLeft, DailyIntroLines});
    RegisterGameScreens();

    SetColourKey(ColourKeyRed, ColourKeyGreen, ColourKeyBlue);
    if (!LoadPackage(SheetLoadSlot, GameFileMainSheet)) return false;
    SetRenderTarget(0);
    CutMainSheet();
    ApplyBoxMarks();
    ImageRelease(SheetLoadSlot);

    if (!LoadPackage(SheetLoadSlot, GameFileTextures)) return false;
    for (int i = 0; i < 16; ++i) {
        Cut(SceneImageTileBase + 2 + 2 * i, 24 * i, 0, 24, 24);
        Cut(SceneImageTileBase + 3 + 2 * i, 24 * i, 24, 24, 24);
    }

    if (!LoadPackage(SheetLoadSlot, GameFileLogo)) return false;
    Cut(MenuImageLogo, 0, 0, 200, 64);
    CutAlpha(MenuImageLogo, 0, 64, 200, 64);

    if (!LoadPackage(SheetLoadSlot, GameFileFont)) return false;
    FontSelect(0);
    FontBuild(SheetLoadSlot, 0, 0, 14, 16, 18, 33, 126, 0, CutCornerRadius, ColourBlack);
    ImageRelease(SheetLoadSlot);
    // The letters beyond ASCII (for the languages and the names) and the font's smaller size
    // (font 1, for texts a language makes too long for their room) are built when a text
    // first needs them, which an English game never does: here their packages are only
    // checked, so that a missing or refused one still ends the start-up with its line.
    if (!CheckPackage(GameFileGlyphs) || !CheckPackage(GameFileSmallFont)) return false;
    FontSetLoader(0, BuildExtraGlyphs);
    FontSetLoader(1, BuildSmallFont);
    FontSetFallback(1);

    if (!LoadPackage(SceneImageFrame, GameFileDesktop)) return false;
    // The score wells' labels in every language, drawn over the frame's English ones: read
    // once a language other than English is in use (an English game never draws them).
    if (!CheckPackage(GameFileLabels)) return false;
    labelsChecked = true;
    StartUpLanguagePictures();

    ImageCreate(SceneImageScratch, 24, 24, 16);
    SetManagerImage(ManagerImageFade, ImageSlotFirst(SlotFade));

    SoundLoadGameSounds();
    SetManagerSound(ManagerSoundShift, GameSoundRotate);
    SetManagerSound(ManagerSoundDelete, GameSoundBad);
    SetManagerSound(ManagerSoundSpace, GameSoundPick);
    SetManagerSound(ManagerSoundLetter, GameSoundSwap);

    HighScoresSetSize(30);
    HighScoresClear();
    const char* scores = GameFileName(GameFileScores);
    // A table that does not load has been kept aside (or, unreadable, held back) and
    // said so; the invented one takes its place in memory.
    if (!HighScoresLoad(scores).ok) HighScoresFillDefaults(250, 600);
    // A held-back file's load line has said it is not written: no second line here.
    if (!FileHeldBack(scores)) HighScoresSave(scores);

    StatsLoad();

    if (StartCounter < INT32_MAX) ++StartCounter;  // a hand-edited count may already be at the top
    if (!FileHeldBack(GameFileName(GameFileSettings))) SaveSettings();
    FirstRun = StartCounter < 5;

    // A replay given on the command line is watched first, then the title comes.
    if (WatchAtStart) {
        WatchSetReplay(WatchAtStart, ScreenTitle);
        SwitchScreen(ScreenWatch, 0, true);
        if (Screens.currentScreen == ScreenWatch) return true;
    }
    SwitchScreen(ScreenTitle, 0, false);
    return true;
}

void StartUpWatch(const GameRecording* replay) { WatchAtStart = replay; }

namespace {

// Whether the screen shown at exit belongs to a game still in play: the game itself,
// its pause, its menu, and the options opened from that menu. Closing the window from
// any of them keeps the game for "Continue Last Game", not only from the In Game
// screen: a player who pauses and then closes the window expects the game kept.
bool GameScreenShown() {
    switch (Screens.currentScreen) {
    case ScreenInGame:
    case ScreenPaused:
    case ScreenInGameMenu:
        return true;
    case ScreenOptions:
        return Screens.previousScreen == ScreenInGameMenu;
    default:
        return false;
    }
}

}  // namespace

bool ExitHandler() {
    // Only a game the player is still playing is worth continuing later; an ended
    // one has already settled its saved game.
    if (Game.playerControlled && !Game.ended && GameScreenShown() && SaveGame()) FrontEndGameLeft(InGameLeftSaved);
    // A new high score whose name was not finished is entered under the name so far.
    GameOverKeepPendingEntry();
    SaveTipCounts();
    SaveSettings();
    return true;
}

void KeepGameForLater() {
    if (Game.playerControlled && !Game.ended && GameScreenShown()) SaveGame();
    SaveTipCounts();
    SaveSettings();
}
