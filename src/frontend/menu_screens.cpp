// The menu screens: the shared animated background, Title, Choose Level and Instructions.
#include "frontend/frontend.h"

#include <cstdio>
#include <cstring>

#include "core/version.h"
#include "frontend/frontend_internal.h"
#include "core/messages.h"

namespace {

// Drifting focus of the background, the logo bounce and the instructions animation;
// all of it carries on between visits.
struct FrontEndState {
    // Height of the logo above its rest line in pixels: TitleRun subtracts it from y 30, so larger
    // values draw the logo higher.
    float logoPosition = 0.0f;
    float logoVelocity = 2.5f;
    // The focus as an offset from the screen's centre. It is kept in floats because the velocity
    // changes by 0.1 a frame, which whole pixels would lose.
    float offsetX = 0.0f, offsetY = 0.0f;
    float velocityX = 0.0f, velocityY = 0.0f;
    int32_t directionX = 1, directionY = 1;
    // Shift into BackgroundPattern, kept within 0 to 7 so that the sum taken modulo 8 never gives
    // a negative index.
    int32_t phase = 0;
    // Pixels the blocks have moved since the last phase change, 0 to 23, as one block is 24 pixels
    // wide.
    int32_t frame = 0;
    // Zero-based, and set back to 0 by InstructionsEnter, so unlike the rest of this state it does
    // not outlast a visit.
    int16_t instructionsPage = 0;
    int32_t instructionsFrame = 0;
};
FrontEndState fe;

// Block colours of the background, [column][row].
const uint8_t BackgroundPattern[8][8] = {
    {0, 3, 5, 3, 4, 2, 0, 3}, {5, 6, 4, 6, 5, 3, 2, 2}, {4, 3, 2, 1, 5, 1, 5, 5}, {3, 2, 3, 0, 1, 0, 1, 6},
    {4, 0, 2, 0, 4, 2, 6, 1}, {6, 5, 3, 4, 1, 3, 2, 2}, {4, 6, 3, 1, 2, 6, 4, 3}, {1, 4, 2, 6, 5, 5, 3, 2},
};

constexpr int VersionRightMargin = 17;  // from the screen's right edge to the version's last letter

// The layers of the front end that stand still over its moving blocks.
constexpr int FrontEndLayerRim = 0;
constexpr int FrontEndLayerButtons = 1;

const MsgId TitleMenuTexts[5] = {MsgPlayGame, MsgHighScores, MsgOptions, MsgInstructions, MsgExit};

// One axis of the focus swing: accelerate towards the current direction up to the
// speed limit and turn round past the turning point.
void SwingAxis(float& position, float& velocity, int32_t& direction, float limit, float turn) {
    // The position moves by the old velocity before that changes. Turning round only reverses the
    // acceleration, so the focus coasts on past the turning point: at speed 2.5 it needs about 25
    // frames to stop, which carries it some 30 pixels further.
    position += velocity;
    if (direction < 1) {
        if (velocity > -limit) velocity -= 0.1f;
        if (position < -turn) direction = 1;
    } else {
        if (velocity < limit) velocity += 0.1f;
        if (position > turn) direction = -1;
    }
}

}  // namespace

void FrontEndBackground() {
    const int W = UiWidth(), H = UiHeight(), S = UiScale();
    SwingAxis(fe.offsetY, fe.velocityY, fe.directionY, 2.5f, 30.0f);
    SwingAxis(fe.offsetX, fe.velocityX, fe.directionX, 3.0f, 40.0f);
    const int fx = int(float(W / 2) + fe.offsetX);
    const int fy = int(float(H / 2) + fe.offsetY);

    for (int r = 0; r < H / 24 + 2; ++r) {
        for (int c = 0; c < W / 24 + 2; ++c) {
            const int k = BackgroundPattern[(c + fe.phase) % 8][(r + fe.phase) % 8];
            const int x = 24 * c + fe.frame - 24, y = 24 * r + fe.frame - 24;
            const int d = FastDistance(fx, fy, x + 12, y + 12);
            const int v = Clamp((int(float(d) / (float(S) * 0.85f)) - 15) / 12, 0, 15);
            const int slot = v == 0 ? SceneImageBox + 1 + k : MenuImageHaze + 7 * (v - 1) + k;
            DrawImage(slot, x, y, DrawOpaque, ColourBlack, -1);
        }
    }
    if (fe.frame >= 23) {
        fe.frame = 0;
        fe.phase = fe.phase == 0 ? 7 : fe.phase - 1;
    } else {
        ++fe.frame;
    }

    // The rim stands still over the moving blocks: one layer, put down by what it does to each pixel.
    DrawLayerBegin(FrontEndLayerRim);
    const Colour rim = ColourFromRGB(170, 230, 255);
    const int frameMode = DrawAlpha | DrawSolid;
    for (int x = 24; x < W - 24; x += 24) {
        DrawImage(MenuImageFrameTop, x, 0, frameMode, rim, -1);
        DrawImage(MenuImageFrameBottom, x, H - 20, frameMode, rim, -1);
    }
    for (int y = 20; y < H - 20; y += 20) {
        DrawImage(MenuImageFrameLeft, 0, y, frameMode, rim, -1);
        DrawImage(MenuImageFrameRight, W - 24, y, frameMode, rim, -1);
    }
    DrawImage(MenuImageFrameTopLeft, 0, 0, frameMode, rim, -1);
    DrawImage(MenuImageFrameTopRight, W - 24, 0, frameMode, rim, -1);
    DrawImage(MenuImageFrameBottomLeft, 0, H - 20, frameMode, rim, -1);
    DrawImage(MenuImageFrameBottomRight, W - 24, H - 20, frameMode, rim, -1);
    DrawLayerEnd();
}

void TextFit(const char* text, int width, uint8_t flags, bool keepEnd, char* out, size_t size) {
    if (size == 0) return;
    if (!text) text = "";
    const size_t n = strlen(text);
    snprintf(out, size, "%s", text);
    if (n < size && TextWidth(out, flags) <= width) return;
    // Drop one character at a time, from the end or from the start, until the rest and
    // the dots fit; out may be too small for the whole text, so start from what it holds.
    size_t keep = size < 3 ? 0 : size - 3;
    if (keep > n) keep = n;
    // The cut falls between characters: never inside a letter's UTF-8 bytes.
    auto inside = [](unsigned char c) { return (c & 0xC0) == 0x80; };
    for (;; --keep) {
        if (keepEnd) {
            while (keep > 0 && inside(static_cast<unsigned char>(text[n - keep]))) --keep;
            snprintf(out, size, "..%s", text + (n - keep));
        } else {
            while (keep > 0 && keep < n && inside(static_cast<unsigned char>(text[keep]))) --keep;
            snprintf(out, size, "%.*s..", static_cast<int>(keep), text);
        }
        if (keep == 0 || TextWidth(out, flags) <= width) return;
    }
}

// --- Title -------------------------------------------------------------------

namespace {

// The title's buttons: the menu, or on the first starts the example's offer.
enum : int {
    TitleButtonPlay = 0,  // the menu's five, top to bottom
    TitleButtonScores = 1,
    TitleButtonOptions = 2,
    TitleButtonInstructions = 3,
    TitleButtonExit = 4,
    TitleButtonWatchExample = 6,
    TitleButtonSkipExample = 7,
    TitleButtonStatistics = 8,
};

// The level choice's buttons.
enum : int {
    LevelButtonEasy = 0,  // Easy, Medium, Hard: the difficulty less one
    LevelButtonMedium = 1,
    LevelButtonHard = 2,
    LevelButtonBack = 3,
    LevelButtonContinue = 4,
    LevelButtonExample = 5,
    LevelButtonRelaxing = 6,
    LevelButtonDaily = 7,
    LevelButtonCode = 8,
};

// The instructions' buttons.
enum : int {
    InstructionsButtonPrevious = 0,
    InstructionsButtonMenu = 1,
    InstructionsButtonNext = 2,
    InstructionsButtonExample = 3,
};

// The first example offer's example goes back to no screen of its own.
constexpr int ExampleReturnNone = -1;

// Starts a game in a mode through the Game Intro screen; an example game also tells
// the example player which screen it goes back to (exampleReturn, or -1 for none).
// relaxing is always set, by the title's and the instructions' example buttons too:
// an example started after a Relaxing game must not play without blockers and bombs.
// What the level choice says after a refused code, or -1.
int ChooseLevelMessage = -1;

void StartModeGame(int difficulty, bool relaxing, int exampleReturn, int sound) {
    DailyForget();
    GameModeSet(relaxing                          ? GameModeRelaxing
                : difficulty == DifficultyMedium  ? GameModeMedium
                : difficulty == DifficultyHard    ? GameModeHard
                : difficulty == DifficultyExample ? GameModeExample
                                                  : GameModeEasy);
    // The example player takes charge before the intro starts the game, so that the
    // start knows the game is the computer's and leaves the player's saved game alone.
    if (exampleReturn >= 0) StartExample(exampleReturn);
    FadeToScreen(ScreenGameIntro, 0, sound);
}

}  // namespace

static bool TitleEnter(uint8_t) {
    const int W = UiWidth(), H = UiHeight(), S = UiScale();
    if (FirstRun) {
        SetMenuButton(TitleButtonWatchExample, W / 2, H / 2 - 20 * S, 14, MsgText(MsgWatchExample), ButtonPlain);
        SetMenuButton(TitleButtonSkipExample, W / 2, H / 2 + 15 * S, 12, MsgText(MsgSkipExample), ButtonPlain);
        return true;
    }
    // Six buttons, Statistics (8) above Exit (4), the last.
    const int a = 28 * S;
    int y = H / 2 - 30 * S - a / 2;
    // Six buttons, Statistics above Exit, the last.
    for (int i : {TitleButtonPlay, TitleButtonScores, TitleButtonOptions, TitleButtonInstructions,
                  TitleButtonStatistics, TitleButtonExit}) {
        SetMenuButton(i, W / 2, y, 7, MsgText(i == TitleButtonStatistics ? MsgStatistics : TitleMenuTexts[i]),
                      ButtonPlain);
        y += a;
    }
    return true;
}

static void TitleRun() {
    const int W = UiWidth(), H = UiHeight();
    FrontEndBackground();

    fe.logoPosition += fe.logoVelocity;
    fe.logoVelocity -= 0.25f;
    if (fe.logoPosition < 0.0f) fe.logoVelocity = 2.5f;
    DrawImage(MenuImageLogo, W / 2 - ImageWidth(MenuImageLogo) / 2, 30 - int(fe.logoPosition), DrawAlpha, ColourWhite,
              -1);
    // The footer, the version and the buttons stand still too (a button the pointer is over changes the layer).
    DrawLayerBegin(FrontEndLayerButtons);
    DrawImage(MenuImageFooter, W / 2 - ImageWidth(MenuImageFooter) / 2, H - 19, DrawAlpha | DrawSolid, ColourWhite, 75);

    // The version in its own small letters, its right end kept clear inside the frame's rim.
    auto advance = [](char c) { return c == '.' ? 4 : 6; };
    int x = W - VersionRightMargin - ImageWidth(MenuImageVersionV);
    for (const char* p = VersionTitleText; p[0] && p[1]; ++p) x -= advance(*p);
    for (const char* p = VersionTitleText; *p; ++p) {
        const int slot = *p == 'v'   ? MenuImageVersionV
                         : *p == '.' ? MenuImageVersionDot
                                     : MenuImageVersionDigits + (*p - '0');
        DrawImage(slot, x, 8, DrawBlend, ColourWhite, -1);
        x += advance(*p);
    }

    const int pressed = UpdateButtonsPressed();
    DrawLayerEnd();
    switch (pressed) {
    case TitleButtonPlay:
        FadeToScreen(ScreenChooseLevel, 0, GameSoundMenu);
        break;
    case TitleButtonScores:
        FadeToScreen(ScreenHighScores, 0, GameSoundMenu);
        break;
    case TitleButtonOptions:
        FadeToScreen(ScreenOptions, 0, GameSoundMenu);
        break;
    case TitleButtonInstructions:
        FadeToScreen(ScreenInstructions, 0, GameSoundMenu);
        break;
    case TitleButtonExit:
        RequestFade();
        RequestQuit();
        break;
    case TitleButtonWatchExample:
        StartModeGame(DifficultyExample, false, ExampleReturnTitle, GameSoundClick);
        break;
    case TitleButtonSkipExample:
        FirstRun = false;
        FadeToScreen(ScreenTitle, 0, GameSoundMenu);
        break;
    case TitleButtonStatistics:
        FadeToScreen(ScreenStatistics, 0, GameSoundMenu);
        break;
    default:
        break;
    }
}

// --- Choose Level ------------------------------------------------------------

static bool ChooseLevelEnter(uint8_t) {
    const int W = UiWidth(), H = UiHeight(), S = UiScale();
    int b = 52;
    if (SavedGameAvailable()) {
        SetMenuButton(LevelButtonContinue, W / 2, 42 * S, 10, MsgText(MsgContinueLastGame), ButtonPlain);
        b = 68;
    }
    SetMenuButton(LevelButtonEasy, W / 2, b * S, 10, MsgText(MsgNewEasyGame), ButtonPlain);
    SetMenuButton(LevelButtonMedium, W / 2, (b + 21) * S, 10, MsgText(MsgNewMediumGame), ButtonPlain);
    SetMenuButton(LevelButtonHard, W / 2, (b + 42) * S, 10, MsgText(MsgNewHardGame), ButtonPlain);
    SetMenuButton(LevelButtonRelaxing, W / 2, (b + 63) * S, 10, MsgText(MsgNewRelaxingGame), ButtonPlain);
    SetMenuButton(LevelButtonExample, W / 2, (b + 92) * S, 11, MsgText(MsgWatchExampleGame), ButtonPlain);
    // Today's game and a game by its code share the row above "Back".
    SetMenuButton(LevelButtonDaily, W / 2 - 56 * S, H - 60 * S, 6, MsgText(MsgDailyGame), ButtonPlain);
    SetMenuButton(LevelButtonCode, W / 2 + 56 * S, H - 60 * S, 6, MsgText(MsgPlayACode), ButtonPlain);
    SetMenuButton(LevelButtonBack, W / 2, H - 35 * S, 4, MsgText(MsgBack), ButtonPlain);
    SetButtonShortcut(KeyEscape, LevelButtonBack);
    return true;
}

static void ChooseLevelRun() {
    const int W = UiWidth(), S = UiScale();
    FrontEndBackground();
    TextDrawFitted(W / 2, 20 * S, W - 40 * S, MsgText(MsgPlayAGame), TextCentre | TextShadow, ColourWhite, -1);
    // One line on each mode, under the buttons, on a dark panel over the moving blocks; after a
    // refused code, what was wrong with it instead.
    static const MsgId modeLines[] = {MsgModeEasy, MsgModeMedium, MsgModeHard, MsgModeRelaxing};
    const int top = (Buttons.button[4].active ? 68 + 118 : 52 + 118) * S;
    DrawPanelTiles(8 * S, top - 6 * S, (W - 16 * S) / 16, 4 * S, ColourBlack);
    if (ChooseLevelMessage >= 0)
        TextDrawFitted(W / 2, top + 19 * S, W - 24 * S, MsgText(static_cast<MsgId>(ChooseLevelMessage)),
                       TextCentre | TextShadow, ColourWhite, -1);
    else {
        // The four lines in one size: all in the smaller one when any needs it.
        bool allFit = true;
        for (MsgId line : modeLines) allFit = allFit && TextWidth(MsgText(line), TextShadow) <= W - 24 * S;
        const uint32_t font = FontCurrent();
        if (!allFit && FontFallback() >= 0) FontSelect(uint32_t(FontFallback()));
        const int lower = FontCurrent() != font ? 1 : 0;  // as TextDrawFitted sets the smaller letters
        for (int i = 0; i < 4; ++i)
            TextDrawFitted(W / 2, top + 13 * S * i + lower, W - 24 * S, MsgText(modeLines[i]), TextCentre | TextShadow,
                           ColourWhite, -1);
        FontSelect(font);
    }
    const int pressed = UpdateButtonsPressed();
    if (pressed >= 0) ChooseLevelMessage = -1;
    switch (pressed) {
    case LevelButtonCode:
        DailyForget();
        FadeToScreen(ScreenPlayCode, 0, GameSoundMenu);
        break;
    case LevelButtonEasy:
    case LevelButtonMedium:
    case LevelButtonHard:
        StartModeGame(pressed - LevelButtonEasy + DifficultyEasy, false, ExampleReturnNone, GameSoundMenu);
        break;
    case LevelButtonRelaxing:
        StartModeGame(DifficultyHard, true, ExampleReturnNone, GameSoundMenu);
        break;
    case LevelButtonExample:
        StartModeGame(DifficultyExample, false, ExampleReturnChooseLevel, GameSoundNone);
        break;
    case LevelButtonContinue:
        DailyForget();
        FadeToScreen(ScreenInGame, 1, GameSoundMenu);
        FrontEndGameContinued();
        break;
    case LevelButtonDaily:
        DailyStart(DailyToday());
        break;
    case LevelButtonBack:
        FadeToScreen(ScreenTitle, 0, GameSoundClick);
        break;
    default:
        break;
    }
}

// --- Instructions ------------------------------------------------------------

// The four pages of the game's rules, a fifth of what costs points and a sixth of the
// desktop's controls.
constexpr int InstructionsPages = 6;
constexpr int InstructionsPointsPage = 4;
constexpr int InstructionsControlsPage = 5;

static bool InstructionsEnter(uint8_t) {
    const int W = UiWidth(), H = UiHeight(), S = UiScale();
    fe.instructionsPage = 0;
    SetMenuButton(InstructionsButtonPrevious, 30 * S, 20 * S, 2, "<", ButtonPlain);
    SetMenuButton(InstructionsButtonNext, W - 30 * S, 20 * S, 2, ">", ButtonPlain);
    SetMenuButton(InstructionsButtonMenu, W / 2 + 82 * S, H - 40 * S, 4, MsgText(MsgMenu), ButtonPlain);
    SetMenuButton(InstructionsButtonExample, W / 2 - 32 * S, H - 40 * S, 10, MsgText(MsgWatchExample), ButtonPlain);
    SetButtonFlags(InstructionsButtonPrevious, ButtonPlain | ButtonLabel);
    SetButtonShortcut(KeyEscape, InstructionsButtonMenu);
    SetButtonShortcut(KeyLeft, InstructionsButtonPrevious);
    SetButtonShortcut(KeyRight, InstructionsButtonNext);
    return true;
}

namespace {

// Draws pictures p and p + 1 on either side of the middle. The black tinted copies, 4 units right
// and down, come first so that they lie behind the pictures as shadows.
void DrawPicturePair(int p) {
    const int W = UiWidth(), S = UiScale();
    const int w = ImageWidth(MenuImagePictures);
    DrawImage(p, W / 2 - 6 * S - w, 4 * S + 150, DrawTint | DrawOpaque, ColourBlack, -1);
    DrawImage(p + 1, W / 2 + 14 * S, 4 * S + 150, DrawTint | DrawOpaque, ColourBlack, -1);
    DrawImage(p, W / 2 - 10 * S - w, 150, DrawOpaque, ColourBlack, -1);
    DrawImage(p + 1, W / 2 + 10 * S, 150, DrawOpaque, ColourBlack, -1);
}

// The desktop's controls: the mouse, the keys and a gamepad, each under its
// own heading, in the wrapped white text of the other pages.
void DrawControlsPage() {
    const int W = UiWidth(), S = UiScale();
    const int flags = TextCentre | TextShadow;
    const Colour heading = ColourFromRGB(170, 230, 255);
    struct Block {
        MsgId title;
        MsgId text;
    };
    static const Block blocks[] = {
        {MsgControlsMouse, MsgControlsMouseText},
        {MsgControlsKeys, MsgControlsKeysText},
        {MsgControlsGamepad, MsgControlsGamepadText},
    };
    // A dark panel behind the text keeps it readable over the moving blocks.
    DrawPanelTiles(8 * S, 42 * S, (W - 16 * S) / 16, 14 * S, ColourBlack);
    const uint16_t width = static_cast<uint16_t>(W - 16 * S);
    // The three blocks in the panel, in the font's smaller size when a language needs more lines.
    auto height = [&]() {
        int h = 0;
        for (const Block& b : blocks)
            h += 16 * S + TextDrawWrapped(0, 0, width, MsgText(b.text), flags | TextMeasureOnly, ColourWhite, -1) + 10 * S;
        return h;
    };
    const int room = 14 * 16 * S - 8 * S;
    const uint32_t saved = FontCurrent();
    if (height() > room && FontFallback() >= 0) FontSelect(uint32_t(FontFallback()));
    if (height() > room) {
        FontSelect(saved);
        TextNoteOverflow(MsgText(blocks[0].text), height(), room);
    }
    int y = 50 * S;
    for (const Block& b : blocks) {
        TextDraw(static_cast<uint16_t>(W / 2), static_cast<uint16_t>(y), MsgText(b.title), flags | TextCopyTint,
                 heading, 100);
        y += 16 * S;
        y += TextDrawWrapped(8 * S, static_cast<uint16_t>(y), width, MsgText(b.text), flags, ColourWhite, -1);
        y += 10 * S;
    }
    FontSelect(saved);
}

void DrawInstructionsPage(int page) {
    const int W = UiWidth(), S = UiScale();
    const int flags = TextCentre | TextShadow;
    const Colour outlineColour = ColourFromRGB(10, 20, 60);
    // White text over the moving blocks, with a dark outline one pixel round it, so
    // that bright blocks behind it do not wash it out. The lines break as before. Each text
    // has the room down to what the page draws below it; a language that needs more takes
    // the font's smaller size. Returns the height the text took.
    auto wrapped = [&](int y, const char* text, int room) {
        const uint32_t saved = FontCurrent();
        FontSelect(TextWrappedFont(static_cast<uint16_t>(W - 16 * S), static_cast<uint16_t>(room), text, flags));
        const int outline[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
        for (const auto& d : outline)
            TextDrawWrapped(static_cast<uint16_t>(8 * S + d[0]), static_cast<uint16_t>(y + d[1]), W - 16 * S, text,
                            TextCentre | TextSolid, outlineColour, -1);
        const int height = TextDrawWrapped(8 * S, y, W - 16 * S, text, flags, ColourWhite, -1);
        FontSelect(saved);
        return height;
    };
    switch (page) {
    case InstructionsButtonPrevious:
        wrapped(50 * S, MsgText(MsgRulesShapes), 100);
        DrawPicturePair(MenuImagePictures);
        break;
    case InstructionsButtonMenu:
        wrapped(50 * S, MsgText(MsgRulesLines), 100);
        DrawPicturePair(MenuImagePictures + 2);
        break;
    case 2: {
        wrapped(50 * S, MsgText(MsgRulesBlockers), 35);
        const int bw = ImageWidth(SceneImageBox + 1);
        const int x0 = W / 2 - int(float(bw) * 3.5f);
        for (int i = 0; i < 7; ++i) {
            DrawImage(SceneImageShadow, x0 + i * bw - 4, 90 * S - 5, DrawAlpha | DrawSolid, ColourBlack, -1);
            const int block = SceneImageBox + (i == 3 ? CellBlocker : i < 3 ? 1 + i : i);
            DrawImage(block, x0 + i * bw, 90 * S, DrawAlpha, ColourWhite, -1);
        }
        wrapped(140, MsgText(MsgRulesBombs), 55);
        const int n = fe.instructionsFrame;
        const Colour glow = ColourFromRGB(n / 2 * 60 + 135, n / 3 * 70 + 115, n / 3 * 80 + 95);
        const int half = int(float(bw) * 0.5f);
        DrawImage(SceneImageShadow, W / 2 - half - 4, 195, DrawAlpha | DrawSolid, glow, -1);
        DrawImage(SceneImageBomb + n / 2, W / 2 - half, 200, DrawAlpha, ColourWhite, -1);
        break;
    }
    case InstructionsPointsPage: {
        static const MsgId paragraphs[] = {MsgRulesPointsScore, MsgRulesPointsBlocker, MsgRulesPointsUndo};
        wrapped(50 * S, MsgText(MsgRulesPointsTitle), 24 * S);
        // The paragraphs share the room down to the buttons.
        const int bottom = UiHeight() - 50 * S;
        int y = 74 * S;
        for (MsgId text : paragraphs) y += wrapped(y, MsgText(text), bottom - y) + 10 * S;
        if (y - 10 * S > bottom) TextNoteOverflow(MsgText(paragraphs[0]), y - 10 * S - 74 * S, bottom - 74 * S);
        break;
    }
    case InstructionsControlsPage:
        DrawControlsPage();
        break;
    default:
        wrapped(50 * S, MsgText(MsgRulesRelaxingTitle), 30);
        wrapped(80 * S, MsgText(MsgRulesRelaxing), 190);
        break;
    }
}

}  // namespace

static void InstructionsRun() {
    const int W = UiWidth(), S = UiScale();
    FrontEndBackground();
    char heading[96];
    snprintf(heading, sizeof heading, MsgText(MsgInstructionsHeading), fe.instructionsPage + 1, InstructionsPages);
    // Between the page buttons.
    TextDrawFitted(W / 2, 25 * S, W - 100 * S, heading, TextCentre | TextShadow, ColourWhite, -1);
    fe.instructionsFrame = fe.instructionsFrame >= 5 ? 0 : fe.instructionsFrame + 1;
    DrawInstructionsPage(fe.instructionsPage);

    switch (UpdateButtonsPressed()) {
    case InstructionsButtonPrevious:
        if (fe.instructionsPage == 0) break;
        RequestFade();
        if (--fe.instructionsPage == 0) SetButtonFlags(InstructionsButtonPrevious, ButtonPlain | ButtonLabel);
        SetButtonFlags(InstructionsButtonNext, ButtonPlain);
        PlayEffect(GameSoundClick, 0);
        break;
    case InstructionsButtonNext:
        if (fe.instructionsPage == InstructionsPages - 1) break;
        RequestFade();
        if (++fe.instructionsPage == InstructionsPages - 1)
            SetButtonFlags(InstructionsButtonNext, ButtonPlain | ButtonLabel);
        SetButtonFlags(InstructionsButtonPrevious, ButtonPlain);
        PlayEffect(GameSoundClick, 0);
        break;
    case InstructionsButtonMenu:
        FadeToScreen(ScreenTitle, 0, GameSoundClick);
        break;
    case InstructionsButtonExample:
        StartModeGame(DifficultyExample, false, ExampleReturnInstructions, GameSoundClick);
        break;
    default:
        break;
    }
}

void MenuScreensRegister() {
    RegisterScreen(ScreenTitle, {"Title", TitleEnter, TitleRun});
    RegisterScreen(ScreenChooseLevel, {"Choose Level", ChooseLevelEnter, ChooseLevelRun});
    RegisterScreen(ScreenInstructions, {"Instructions", InstructionsEnter, InstructionsRun});
}

void ChooseLevelSay(int msgId) { ChooseLevelMessage = msgId; }
