// In-game screens: intro count-down, the play frame, pause, the in-game menu and the game step.
#include "scene/in_game_screens.h"

#include <cstdio>
#include <cstring>

#include "scene/carried_shape.h"
#include "scene/deal_indicator.h"
#include "scene/game_feedback.h"
#include "scene/game_scene.h"
#include "scene/keyboard_play.h"
#include "scene/landing_preview.h"
#include "scene/mouse_play.h"
#include "scene/undo_feedback.h"
#include "scene/volume_keys.h"
#include "scene/scene_links.h"
#include "core/messages.h"
#include "platform/host.h"

namespace {

InGameFrontEnd FrontEnd = {};
bool WindowHadFocus = true;  // the focus as the last play frame saw it
// The last play frame made a move after drawing the board: the next frame shows it.
bool ChangedAfterDrawing = false;
// The key that is pausing or resuming the game (1 the pause key, 2 the menu
// key, 0 anything else): its move marks that hint as no longer needed.
int8_t PauseKey = 0;

// The seed of the next new game. The intro chooses it and In Game starts the
// same game again with it, so the intro's board is the game's.
struct SeedChoice {
    bool queued = false;  // a seed given for the next game (a game code)
    uint32_t queuedSeed = 0;
    bool fromIntro = false;  // the intro chose the seed In Game is to use
    uint32_t introSeed = 0;
};
SeedChoice Seeds;

uint32_t TakeNextSeed() {
    if (!Seeds.queued) return InGameFreshSeed();
    Seeds.queued = false;
    return Seeds.queuedSeed;
}

// The best score of the high-score table, as the front end knows it.
int32_t TableBestScore() { return FrontEnd.bestScore ? FrontEnd.bestScore() : 0; }

// Menu buttons of the In-Game Menu.
enum : int {
    MenuQuit = 0,
    MenuContinue = 1,
    MenuSave = 2,
    MenuOptions = 3,
    MenuRestart = 4,
    MenuUndo = 5,  // below the five, only while the last placement can be undone
};

// Key numbers of the handheld's application buttons, and the letter keys used.
enum : int32_t {
    KeyAppButton2 = 4,
    KeyAppButton3 = 11,
    KeyAppButton4 = 26,
    KeyLetterP = KeyLetterA + ('P' - 'A'),
    KeyLetterU = KeyLetterA + ('U' - 'A'),
};

constexpr uint32_t EndMessageMs = 2000;
constexpr int32_t QuickTapMs = 150;

// --- Hints ---------------------------------------------------------------------

struct HintState {
    int showing = -1;       // the tip on show, or -1
    uint32_t shownFor = 0;  // ms of play it has shown
    uint32_t quietFor = 0;  // ms of play since the last hint ended or the game began
    uint32_t lastCall = 0;  // NowMs of the last HintsAdvance
    bool lowPanel = false;  // on show over the bottom of the board
    bool goodScoreNoted = false;
};
HintState Hints;

constexpr uint32_t HintFrameCapMs = 100;  // at most this much play time per frame
constexpr int HintColumns = 13;           // the widest hint panel, inside the board
constexpr int HintTopY = 55;              // the upper panel's top edge, just inside the board
constexpr int HintBottomY = 263;          // the lower panel's bottom edge, above the dispensers
constexpr int GreatClearCells = 16;       // a square, two lines, or a blast of a full area

// The hints that name a control, worded for the keyboard, the pad and a finger; the
// table's own texts are the mouse's. Null keeps the table's text.
struct DeviceHint {
    int tip;
    MsgId keyboard;  // MsgCount: the table's text
    MsgId pad;
    MsgId touch;
};
const DeviceHint DeviceHints[] = {
    {1, MsgCount, MsgTipEscapeMenuPad, MsgTipEscapeMenuTouch},
    {2, MsgTipRotateKeys, MsgTipRotatePad, MsgTipRotateTouch},
    {3, MsgTipPickUpKeys, MsgTipPickUpPad, MsgTipPickUpTouch},
    {5, MsgTipUndoKeys, MsgTipUndoPad, MsgTipUndoTouch},
    {6, MsgCount, MsgTipPausePad, MsgTipPauseTouch},
    {7, MsgTipPlaceKeys, MsgTipPlacePad, MsgTipPlaceTouch},
};

}  // namespace

const char* HintText(int tip, int device) {
    if (tip < 0 || tip >= InfoTipCount) return nullptr;
    const char* text = InfoTips[tip].text;
    if (text == nullptr) return nullptr;
    for (const DeviceHint& h : DeviceHints) {
        if (h.tip != tip) continue;
        const MsgId worded = device == InputDeviceKeyboard ? h.keyboard
                             : device == InputDevicePad    ? h.pad
                             : device == InputDeviceTouch  ? h.touch
                                                           : MsgCount;
        if (worded != MsgCount) return MsgText(worded);
    }
    return text;
}

namespace {

// The hint on show, over the half of the board the carried shape is not in.
void DrawHint(int tip) {
    const char* text = HintText(tip, Input.lastDevice);
    if (text == nullptr) return;
    int columns = TextPanelColumns(text, HintColumns);
    int top = Hints.lowPanel ? HintBottomY - TextPanelHeight(columns, text) : HintTopY;
    DrawTextPanel(columns, top, text);
}

// The hints the in-game screens ask for, once a game step: the good score.
void CheckScoreHints(const GameSession& g) {
    const int32_t best = g.bestScore;
    if (Hints.goodScoreNoted || best <= 0 || g.score <= best / 2) return;
    Hints.goodScoreNoted = true;
    if (g.score <= best) RequestTip(TipGoodScore);
}

int FilledCells(const GameSession& g) {
    int n = 0;
    for (const BoardCell& cell : g.board.cells) n += cell.content != CellEmpty;
    return n;
}

int ShapeBoxes(const Shape& shape) {
    int n = 0;
    for (int8_t cell : shape.cells) n += cell != 0;
    return n;
}

// The screen an example game returns to, by its return code.
int ExampleReturnScreen(int returnCode) {
    switch (returnCode) {
    case ExampleReturnChooseLevel:
        return ScreenChooseLevel;
    case ExampleReturnInstructions:
        return ScreenInstructions;
    default:
        return ScreenTitle;
    }
}

// The room for a line of text in a message panel of that many 16-pixel columns.
constexpr int PanelRoom(int columns) { return 16 * columns - 16; }

// Centred white text with a shadow, in room pixels.
void DrawCaption(int x, int y, const char* text, int room) {
    TextDrawFitted(static_cast<uint16_t>(x), static_cast<uint16_t>(y), static_cast<uint16_t>(room), text,
                   TextCentre | TextShadow, ColourWhite, -1);
}

void DrawEndMessage(const GameSession& g) {
    DrawMessagePanel(12, 3, ColourBlack, 0);
    DrawCaption(120, 152, g.endMessage, PanelRoom(12));
}

bool SaveAllowed(const GameSession& g) { return g.playerControlled && g.restoreCount <= 2; }

// The undo key, for the player's own game while it runs: once the game has
// ended its board is being wiped, and bringing the old board back under the
// closing message would make no sense.
void Undo() {
    GameSession& g = Game;
    if (!g.playerControlled || g.ended) return;
    UndoWithFeedback();
}

// The end of the closing message: the game-over screen, or back to where an
// example was started.
void FinishEndedGame(GameSession& g) {
    // The score is read now: the recording ends with it.
    RecordFinish();
    if (!g.playerControlled) {
        StopExample();
        if (FrontEnd.exampleEnded) FrontEnd.exampleEnded();
        RequestFade();
        SwitchScreen(static_cast<uint8_t>(ExampleReturnScreen(g.returnScreen)), 0, false);
        return;
    }
    if (FrontEnd.gameLeft)
        FrontEnd.gameLeft(g.endedBySave   ? InGameLeftSaved
                          : g.endedByQuit ? InGameLeftAbandoned
                                          : InGameLeftFinished);
    RequestFade();
    SwitchScreen(ScreenGameOver, 0, false);
}

// The time limit held still: while the player reads a panel over the board (a
// hint, the warning that a blocker is coming, why an undo was refused), and in a
// newcomer's new game until the first placement. The hold is a move of the
// game, so a recording plays it back the same.
bool LimitWaits(const GameSession& g) {
    if (!g.playerControlled || g.ended || g.paused) return false;
    if (HintShowing() >= 0 || DealWarningShowing() || UndoReasonShowing()) return true;
    return !g.placedOnce && FrontEnd.newcomer && FrontEnd.newcomer();
}

void HoldTimeLimit(const GameSession& g) {
    const bool wait = LimitWaits(g);
    if (wait != g.limitHeld) ScenePlayMove(GameMove{MoveHoldLimit, static_cast<int8_t>(wait ? 1 : 0), 0});
}

// Carries out the pending move. For the example game the pointer first
// travels to the move's target; false while it is still on its way.
bool RunPendingAction(GameSession& g) {
    if (!g.playerControlled) {
        int tx = 0;
        int ty = 0;
        ExampleMoveTarget(PendingMove, ScenePointer, &tx, &ty);
        if (!MovePointerTowards(&ScenePointer, tx, ty)) return false;
    }
    // Boxes that would be on the board if the move cleared nothing.
    const bool placing = PendingMove.kind == MovePlace;
    const int kept = FilledCells(g) + (placing ? ShapeBoxes(g.held) : 0);
    if (!ScenePlayPending()) return true;
    if (g.playerControlled && kept - FilledCells(g) >= GreatClearCells) RequestTip(TipGreat);
    return true;
}

// The example game while no move is pending: a tap ends it, otherwise the
// example player thinks when its delay has passed.
void RunExamplePlayer() {
    const InputEvent event = PopPointerEvent();
    if (KeyboardPlayTakeExampleEnd() || event.type == InputRelease) {
        ScenePlayMove(GameMove{MoveEndExample, 0, 0});
        return;
    }
    if (ExampleThinkDue() && ScenePlayMove(GameMove{MoveThink, 0, 0})) PendingMove = ExampleMoveChosen();
}

// Puts the carried shape at (x, y) of the board cell under the stylus.
void AskPlace(const GameSession& g, int cellX, int cellY) {
    if (!g.held.present) return;
    PendingMove = ScenePlaceAt(cellX, cellY);
}

}  // namespace

ExamplePointer ScenePointer;

// --- Installation -------------------------------------------------------------

uint32_t InGameFreshSeed() {
    // Two draws of the process-wide generator, which start-up seeds from the
    // clock: every seed of the game's range can come up.
    const uint32_t low = RandomBelow(uint32_t{RngSeedIjCount});
    const uint32_t high = RandomBelow(uint32_t{RngSeedKlCount});
    return high * uint32_t{RngSeedIjCount} + low;
}

void InGameQueueSeed(uint32_t seed) {
    Seeds.queued = true;
    Seeds.queuedSeed = seed % GameSeedCount;
}

void InGameScreensInstall(const InGameFrontEnd& frontEnd) {
    FrontEnd = frontEnd;
}

void InGameScreensRegister() {
    ScreenRecord inGame{"In Game", InGameEnter, InGameRun};
    inGame.quiet = InGameQuietUntil;
    inGame.skipped = InGameSkippedFrame;
    RegisterScreen(ScreenInGame, inGame);
    ScreenRecord paused{"Paused Mode", PausedEnter, PausedRun};
    paused.quiet = PausedQuietUntil;
    paused.skipped = PausedSkippedFrame;
    RegisterScreen(ScreenPaused, paused);
    ScreenRecord menu{"In-Game Menu", InGameMenuEnter, InGameMenuRun};
    menu.quiet = InGameMenuQuietUntil;
    menu.skipped = InGameMenuSkippedFrame;
    RegisterScreen(ScreenInGameMenu, menu);
    ScreenRecord intro{"Game Intro", GameIntroEnter, GameIntroRun};
    intro.quiet = GameIntroQuietUntil;
    intro.skipped = GameIntroSkippedFrame;
    RegisterScreen(ScreenGameIntro, intro);
}

// --- Game control -----------------------------------------------------------

void RegisterInGameTouchRegions() {
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) DefineTouchRegion(9 * y + x, SceneCellLeft(x), SceneCellTop(y), 24, 24);
    for (int k = 0; k < 5; ++k) DefineTouchRegion(InGameRegionDispenser + k, 21 + 41 * k, 276, 35, 35);
    DefineTouchRegion(InGameRegionScoreBar, 5, 5, 230, 40);
}

void EndGame(const char* message, bool bySave) {
    GameEnd(message, bySave);
    Hints.showing = -1;  // the closing message takes the board
}

void PauseBegin() {
    ScenePlayMove(GameMove{MovePause, PauseKey, 0});
    PauseKey = 0;
    ScenePauseCoverReset();
}

void PauseEnd() {
    ScenePlayMove(GameMove{MoveResume, PauseKey, 0});
    PauseKey = 0;
    RegisterInGameTouchRegions();
    SetCurrentScreen(ScreenInGame);
}

void GameStep() {
    GameSession& g = Game;
    if (!g.paused && !g.ended && g.playerControlled) CheckScoreHints(g);
    GameStepNow();
    SceneOrnamentsFollow();
}

void HandleGameKeys() {
    GameSession& g = Game;
    // A pad unplugged while the game is paused or in its menu has nothing left to pause.
    if (SceneCurrentScreen() != ScreenInGame) KeyboardPlayPadRemoved();
    for (;;) {
        InputEvent event = PopKeyEvent();
        if (event.type == InputNone) break;
        if (KeyboardPlayKey(event)) continue;
        if (event.type != InputRelease) continue;
        switch (event.code) {
        case KeyAppButton2:
        case KeyLetterU:
            Undo();
            break;
        case KeyAppButton3:
        case KeyLetterP:
            // During the closing message there is no game left to pause.
            if (g.ended) break;
            PauseKey = 1;  // the pause hint: marked by the move
            SwitchScreen(ScreenPaused, 0, true);
            break;
        case KeyEscape:
        case KeyAppButton4:
        case KeyF1:
            if (g.ended) break;
            PauseKey = 2;  // the menu hint: marked by the move
            SwitchScreen(ScreenInGameMenu, 0, true);
            break;
        case KeyLeft:
        case KeyDown:
            if (g.playerControlled && !g.ended) ScenePlayMove(GameMove{MoveTurnCounterClockwise, 0, 0});
            break;
        case KeyUp:
        case KeyRight:
            if (g.playerControlled && !g.ended) ScenePlayMove(GameMove{MoveTurnClockwise, 0, 0});
            break;
        default:
            VolumeKeyStep(event.code, event.modifiers);
            break;
        }
    }
    // Backspace has no key number; it arrives as a typed character.
    for (uint32_t c = PopChar(); c != 0; c = PopChar())
        if (c == 8 && !KeyboardPlayChar(c)) Undo();
}

void HandleStylus() {
    GameSession& g = Game;
    InputEvent event = PopPointerEvent();
    if (MousePlayTakes(event)) {
        MousePlayEvent(event);
        return;
    }
    bool fromPress = false;
    int button = event.code;
    if (event.type == InputPress) {
        // Touching with nothing carried acts at once, so a shape is picked up
        // on touch. Only the stylus (and the middle button standing in for it)
        // does this: the right button and the wheel are the turning buttons,
        // and a wheel click over the score bar or a dispenser would otherwise
        // open the menu or take a shape.
        if (g.held.present || (button != 0 && button != 2)) return;
        fromPress = true;
        button = 0;
    } else if (event.type != InputRelease) {
        return;
    }

    // A quick tap turns the carried shape; a longer touch places or exchanges.
    // Only the stylus (and the middle button standing in for it) is timed: the
    // wheel's clicks are always quick, and timing them would turn wheel-down
    // clockwise instead of counter-clockwise.
    bool stylus = button == 0 || button == 2;
    bool quickTaps = (Screens.optionFlags & ScreenOptionKeyImages) != 0;
    if (!fromPress && stylus && quickTaps && g.held.present && event.duration < QuickTapMs) {
        PendingMove = GameMove{MoveTurnClockwise, 0, 0};
        return;
    }
    if (button == 1 || button == 5) {
        PendingMove = GameMove{MoveTurnClockwise, 0, 0};
        return;
    }
    if (button == 6) {
        PendingMove = GameMove{MoveTurnCounterClockwise, 0, 0};
        return;
    }
    if (!stylus) return;

    int region = HitTouchRegion(event.x, event.y, false);
    // A carried shape is drawn above the finger and lands where it is drawn; the
    // dispensers stay under the finger, so a shape can be put back.
    const bool toDispenser = region >= InGameRegionDispenser && region < InGameRegionDispenser + 5;
    if (g.held.present && !toDispenser && (event.modifiers & ModifierMouse) == 0)
        region = HitTouchRegion(event.x, event.y - CarryTouchLiftAt(event.y), false);
    if (region < 0) return;
    if (region <= 80) {
        AskPlace(g, region % 9, region / 9);
    } else if (region >= InGameRegionDispenser && region < InGameRegionDispenser + 5) {
        int k = region - InGameRegionDispenser;
        if (g.held.present || g.dispensers[k].present) {
            PendingMove = GameMove{MoveDispenser, static_cast<int8_t>(k), 0};
        } else if (!fromPress) {
            ScenePlayMove(GameMove{MoveAskShape, static_cast<int8_t>(k), 0});
        }
    } else if (region == InGameRegionScoreBar) {
        if (!g.held.present) SwitchScreen(ScreenInGameMenu, 0, true);
    }
}

// --- Hints -------------------------------------------------------------------

void HintsReset() {
    const GameSession& g = Game;
    Hints = HintState{};
    Hints.lastCall = NowMs();
    const int32_t best = g.bestScore;
    Hints.goodScoreNoted = best > 0 && g.score > best / 2;
}

int HintsAdvance(uint32_t now) {
    enum { HintsOff = 3 };
    uint32_t elapsed = now - Hints.lastCall;
    if (elapsed > HintFrameCapMs) elapsed = HintFrameCapMs;
    Hints.lastCall = now;
    if (Hints.showing >= 0) {
        Hints.shownFor += elapsed;
        if (Hints.shownFor < HintShowMs && OptionValues[OptionGameHints] != HintsOff) return Hints.showing;
        Hints.showing = -1;
        Hints.quietFor = 0;
        return -1;
    }
    if (Hints.quietFor < HintGapMs) Hints.quietFor += elapsed;
    if (Hints.quietFor < HintGapMs || OptionValues[OptionGameHints] == HintsOff) return -1;
    for (int n = 0; n < InfoTipCount; ++n) {
        InfoTip& tip = InfoTips[n];
        if (!tip.pending) continue;
        tip.pending = false;
        if (tip.text == nullptr || tip.shown >= tip.limit) continue;
        tip.shown++;
        tip.doneThisGame = true;
        Hints.showing = n;
        Hints.shownFor = 0;
        // Away from the carried shape: the pointer's, or the keyboard cursor's.
        Hints.lowPanel = CarryInUpperHalf();
        return n;
    }
    return -1;
}

int HintShowing() { return Hints.showing; }

// --- Game Intro ---------------------------------------------------------------

namespace {
// The intro's count: 4 "Get Ready...", then 3, 2, 1; the example's note counts too.
struct IntroState {
    int16_t count = 0;
    uint32_t lastTick = 0;
};
IntroState Intro;
}  // namespace

int GameIntroCount() { return Intro.count; }

bool GameIntroEnter(uint8_t) {
    GameSession& g = Game;
    // A move left pending by the last game does not carry into this one, and a
    // restarted example begins with a fresh example player.
    PendingMove = GameMove{};
    if (!g.playerControlled) StartExample(g.returnScreen);
    Seeds.introSeed = TakeNextSeed();
    Seeds.fromIntro = true;
    GameSetBestScore(TableBestScore());
    StartNewGame(GameModeNow(), Seeds.introSeed);
    RegisterInGameTouchRegions();
    SceneSeedOrnaments(g.rng);
    Intro = IntroState{4, NowMs()};
    return true;
}

namespace {

// The count-down's step length: a second in two for the player, longer for the example.
uint32_t IntroStepMs() { return Game.playerControlled ? 500 : 900; }

// The count-down steps on once its step length has passed since the last step.
void IntroStep(uint32_t now) {
    if (now - Intro.lastTick < IntroStepMs()) return;
    const int before = Intro.count--;
    Intro.lastTick = now;
    if (Game.playerControlled && before >= 2) ScenePlaySound(GameSoundRemove, GameSoundHigh);
}

}  // namespace

void GameIntroRun() {
    GameSession& g = Game;
    DrawGameScene();
    PopPointerEvent();
    if (Intro.count < 1) {
        SwitchScreen(ScreenInGame, 0, false);
        ScenePlaySound(GameSoundAppear, GameSoundNormal);
        if (!g.playerControlled) {
            SetManagerImage(ManagerImagePointer, -1);
            ScenePointer = ExamplePointer{static_cast<int16_t>(PointerX()), static_cast<int16_t>(PointerY()), 0};
        }
        return;
    }
    uint32_t now = NowMs();
    if (g.playerControlled) {
        // The front end's lines (a daily game's day) above the count, on a panel that holds them.
        const char* lines[2] = {nullptr, nullptr};
        const int extra = FrontEnd.introLines ? FrontEnd.introLines(lines) : 0;
        const int columns = extra > 0 ? 12 : 9;
        DrawMessagePanel(columns, extra > 1 ? 4 : 3, ColourBlack, 0);
        const int top = 152 - 7 * extra;
        for (int i = 0; i < extra; ++i) DrawCaption(120, top + 14 * i, lines[i], PanelRoom(columns));
        if (Intro.count > 3) {
            DrawCaption(120, top + 14 * extra, MsgText(MsgGetReady), PanelRoom(columns));
        } else {
            char text[96];
            std::snprintf(text, sizeof text, MsgText(MsgGetReadyCount), static_cast<int>(Intro.count));
            DrawCaption(120, top + 14 * extra, text, PanelRoom(columns));
        }
    } else {
        DrawMessagePanel(12, 3, ColourBlack, 0);
        DrawCaption(120, 146, MsgText(MsgExampleTapToEnd), PanelRoom(12));
        DrawCaption(120, 160, MsgText(MsgExampleAnyTime), PanelRoom(12));
    }
    IntroStep(now);
    ClearPointerEvents();
}

bool GameIntroQuietUntil(uint32_t* tick) {
    if (SceneCurrentScreen() != ScreenGameIntro || Intro.count < 1 || Shell.frameLength <= 0) return false;
    // A step of the count-down this frame shows in the next one.
    if (static_cast<int32_t>(Intro.lastTick - Shell.frameStart) >= 0) return false;
    // The board is empty: no sparkle comes; nothing but the count-down changes.
    uint32_t sparkleAt = 0;
    if (Ornaments.sparkleX >= 0 || CountSparkleBoxes() > 0 || !SceneSparkleDue(&sparkleAt)) return false;
    // The frame that steps draws the count before the step: the next one shows it.
    *tick = Intro.lastTick + IntroStepMs() + static_cast<uint32_t>(Shell.frameLength);
    return true;
}

bool GameIntroSkippedFrame(uint32_t at) {
    if (SceneCurrentScreen() != ScreenGameIntro) return true;
    const int before = Intro.count;
    IntroStep(at);
    return Intro.count != before;
}

// --- In Game ------------------------------------------------------------------

bool InGameEnter(uint8_t argument) {
    GameSession& g = Game;
    // A move left pending when the last game ended does not carry into this one.
    PendingMove = GameMove{};
    CarriedTurn = SceneTurn{};
    GameSetBestScore(TableBestScore());
    if (argument == 1) {
        // A save made before the generator was kept goes on with a fresh one;
        // so does a new game started because the save could not be continued.
        GameSeed(InGameFreshSeed());
        GameResume();
    } else {
        const uint32_t seed = Seeds.fromIntro ? Seeds.introSeed : TakeNextSeed();
        GameBegin(GameModeNow(), seed);
    }
    SceneShowGameEvents(GameEventsLast(), false);
    RegisterInGameTouchRegions();
    SceneSeedOrnaments(g.rng);
    Seeds.fromIntro = false;
    HintsReset();
    CarryReset();
    MousePlayReset();
    DealIndicatorReset();
    UndoFeedbackReset();
    KeyboardPlayReset();
    return true;
}

void InGameRun() {
    GameSession& g = Game;
    ChangedAfterDrawing = false;
    KeyboardPlayFrame();
    HandleGameKeys();
    // A window that loses the focus pauses the player's game, so the time
    // limit does not run on while the player is elsewhere. Only the moment of
    // the loss counts: a game resumed without the focus plays on. An unplugged
    // game pad pauses it the same way.
    bool focusLost = WindowHadFocus && !Shell.focus;
    WindowHadFocus = Shell.focus;
    if (KeyboardPlayPadRemoved()) focusLost = true;
    if (focusLost && g.playerControlled && !g.ended && SceneCurrentScreen() == ScreenInGame)
        SwitchScreen(ScreenPaused, 0, true);
    if (SceneCurrentScreen() != ScreenInGame) {
        // Paused or opened the menu: this frame shows the covered board already.
        return;
    }
    HoldTimeLimit(g);
    SceneAdvance(NowMs());
    // A blocker the time limit drops shows over the carried shape for a moment.
    const GameEventList& events = GameEventsLast();
    for (int i = 0; i < events.count; ++i) {
        const GameEvent& e = events.events[i];
        if (e.kind == GameEventBlockerDropped && e.x >= 0) CarryNoteBlocker(e.x, e.y);
    }
    if (g.ended)
        Hints.showing = -1;  // the closing message takes the board
    else if (g.playerControlled)
        CheckScoreHints(g);
    DrawGameScene();
    if (g.ended) {
        DrawEndMessage(g);
        if (NowMs() - g.endTime > EndMessageMs) FinishEndedGame(g);
        return;
    }

    DrawDealIndicator(HintShowing() >= 0);
    DrawUndoFeedback();
    if (g.playerControlled) {
        const CarryPoint carry = CarryPointNow();
        DrawLandingPreview(carry.landX, carry.landY);
        DrawHint(HintsAdvance(NowMs()));
        DrawPlayerCarriedShape(carry);
        KeyboardPlayDrawCursor();
        DrawNewBlocker();
    } else {
        DrawLandingPreview(ScenePointer.x, ScenePointer.y);
        DrawCarriedShape(ScenePointer.x, ScenePointer.y);
        DrawExamplePointer(ScenePointer.x, ScenePointer.y);
    }

    if (PendingMove.kind != MoveNone) {
        RunPendingAction(g);
        ChangedAfterDrawing = true;
    } else if (g.playerControlled) {
        HandleStylus();
    } else {
        RunExamplePlayer();
    }
    // A panel that came or went in this frame holds the time limit or lets it
    // go from this frame on, not the next one.
    if (SceneCurrentScreen() == ScreenInGame) HoldTimeLimit(g);
}

// --- Standing still -------------------------------------------------------------

namespace {

// The longest a still game sleeps at once: a wrong guess costs no more.
constexpr uint32_t QuietLongestMs = 5000;
// The game step comes at this interval while nothing else happens.
constexpr uint32_t StepPeriodMs = GameStepMs + 1;

bool HasBomb(const Shape& shape) {
    if (!shape.present) return false;
    for (int8_t cell : shape.cells)
        if (cell == CellBomb) return true;
    return false;
}

// Whether the next game step changes the picture: the glow of shapes that fit
// nowhere pulses, a shape fades in, bombs change frame, a sparkle runs, points
// count up, or the good-score hint is asked for.
bool StepShows(const GameSession& g) {
    // Points that count down a score of 0 leave it at 0.
    if (Ornaments.sparkleX >= 0 || g.pendingPoints > 0 || (g.pendingPoints < 0 && g.score > 0)) return true;
    const bool glow = GlowEnabled();
    auto shows = [glow](const Shape& s) { return s.present && ((glow && s.fits == 0) || s.fade < 100 || HasBomb(s)); };
    if (shows(g.held)) return true;
    for (const Shape& d : g.dispensers)
        if (shows(d)) return true;
    for (const BoardCell& cell : g.board.cells)
        if (cell.content == CellBomb) return true;
    const int32_t best = g.bestScore;
    return !Hints.goodScoreNoted && best > 0 && g.score > best / 2;
}

}  // namespace

bool InGameQuietUntil(uint32_t* tick) {
    const GameSession& g = Game;
    if (ChangedAfterDrawing) return false;
    SceneOrnamentsFollow();
    if (SceneCurrentScreen() != ScreenInGame || !g.playerControlled || g.ended || g.paused || !DispensersShown() ||
        PendingMove.kind != MoveNone || g.newShapeRequested || UndoFeedbackShowing() || Cursor.waitingSwap >= 0)
        return false;
    if (g.timeLimit <= 0 || CountShapesPresent() == 0 || CarryBlockerShowing()) return false;
    // The next frame holds the time limit or lets it go.
    if (LimitWaits(g) != g.limitHeld) return false;
    // Anything that moves from frame to frame (a turn), or whose steps make
    // sounds and change the board (a removal).
    if (g.held.present && CarriedTurn.progress < 100) return false;
    for (const BoardCell& cell : g.board.cells)
        if (cell.removalTimer > 0) return false;
    uint32_t sparkleAt = 0;
    if (Ornaments.sparkleX < 0 && !SceneSparkleDue(&sparkleAt)) return false;

    const uint32_t now = NowMs();
    uint32_t at = now + QuietLongestMs;
    auto earlier = [&at](uint32_t t) {
        if (static_cast<int32_t>(t - at) < 0) at = t;
    };
    // The time limit runs out on the first millisecond past it; a held one never does.
    if (!g.limitHeld) earlier(g.timerStart + static_cast<uint32_t>(g.timeLimit) + 1);
    if (!DealIndicatorStillUntil(now, &at)) return false;
    if (Ornaments.sparkleX < 0 && CountSparkleBoxes() > 0) earlier(sparkleAt);
    if (StepShows(g)) earlier(g.lastStepTime + StepPeriodMs);

    enum { HintsOff = 3 };
    const bool hintsOff = OptionValues[OptionGameHints] == HintsOff;
    if (Hints.showing >= 0) {
        if (hintsOff) return false;
        earlier(Hints.lastCall + (HintShowMs - Hints.shownFor));
    } else if (!hintsOff) {
        const uint32_t gapEnd = Hints.lastCall + (Hints.quietFor < HintGapMs ? HintGapMs - Hints.quietFor : 0);
        bool pending = false;
        for (const InfoTip& tip : InfoTips) pending = pending || tip.pending;
        if (pending) {
            earlier(gapEnd);
        } else if (const int32_t ticks = HintsNextRequestTicks(); ticks >= 0) {
            // The step that asks for it, and the hint on show from then once the gap has passed.
            const uint32_t asked = g.lastStepTime + static_cast<uint32_t>(ticks - g.playTicks) * StepPeriodMs;
            earlier(static_cast<int32_t>(asked - gapEnd) < 0 ? gapEnd : asked);
        }
    }
    *tick = at;
    return true;
}

bool InGameSkippedFrame(uint32_t at) {
    GameSession& g = Game;
    if (SceneCurrentScreen() != ScreenInGame || g.ended) return true;
    // The game's own time runs as a drawn frame would have run it, so that
    // what it holds between two drawn frames is the same.
    const int shapes = CountShapesPresent();
    const int32_t score = g.score;
    SceneAdvance(at);
    if (g.ended || CountShapesPresent() != shapes || g.score != score) return true;
    if (!g.playerControlled) return false;
    CheckScoreHints(g);
    const int before = Hints.showing;
    return HintsAdvance(at) != before;
}

// The board under the pause's covers (Paused Mode and the In-Game Menu) stands still until tick.
static bool PauseCoverQuietUntil(uint32_t* tick) {
    const GameSession& g = Game;
    if (!g.paused || Shell.frameLength <= 0) return false;
    // The board's animations run on while paused until they come to rest.
    for (const BoardCell& cell : g.board.cells)
        if (cell.removalTimer > 0) return false;
    const int8_t fadeEnd = DispensersShown() ? 100 : 0;
    for (const Shape& d : g.dispensers)
        if (d.present && (d.fade != fadeEnd || d.turnProgress != 100)) return false;
    if (g.held.present && g.held.fade != fadeEnd) return false;
    *tick = Shell.frameStart + static_cast<uint32_t>(ScenePausedFramesStill() * Shell.frameLength);
    return true;
}

bool PausedQuietUntil(uint32_t* tick) { return SceneCurrentScreen() == ScreenPaused && PauseCoverQuietUntil(tick); }

bool PausedSkippedFrame(uint32_t at) {
    if (SceneCurrentScreen() != ScreenPaused) return true;
    SceneAdvance(at);
    ScenePausedSkippedFrame();
    return false;
}

// --- Paused Mode --------------------------------------------------------------

bool PausedEnter(uint8_t) {
    ScenePlaySound(GameSoundClick, GameSoundLow);
    int screen = SceneCurrentScreen();
    if (screen == ScreenInGame) {
        PauseBegin();
        return true;
    }
    if (screen == ScreenPaused || screen == ScreenInGameMenu) PauseEnd();
    return false;
}

void PausedRun() {
    HandleGameKeys();
    if (SceneCurrentScreen() != ScreenPaused) return;
    DrawPausedBoard();
    InputEvent event = PopPointerEvent();
    if (event.type == InputRelease) SwitchScreen(ScreenPaused, 0, true);
    DrawMessagePanel(9, 3, ColourBlack, 0);
    DrawCaption(120, 152, MsgText(MsgGamePaused), PanelRoom(9));
    DrawCaption(120, 170, MsgText(MsgPausedGoOn), PanelRoom(9));
}

// --- In-Game Menu ---------------------------------------------------------------

namespace {
// Set when "Save" could not write the game: the menu's caption says so until
// the menu is opened again.
bool saveFailed = false;
// Set while the game Save wrote is on its way to the place that keeps it (a
// browser's storage): the menu waits for it, from saveStarted on, before it
// ends the game as saved or says "Not Saved!".
bool saveWaiting = false;
uint32_t saveStarted = 0;
// A store that has not answered after this long has not kept the game.
constexpr uint32_t SaveKeepWaitMs = 5000;

// Once the written game is kept: the game ends as saved. When its keeping
// failed (or took too long) the game goes on and the caption says "Not Saved!".
// False while it is still on its way.
bool SettleSave() {
    const FileKeep kept = SavedGameKept();
    if (kept == FileKeepPending && NowMs() - saveStarted < SaveKeepWaitMs) return false;
    saveWaiting = false;
    if (kept == FileKept) {
        PauseEnd();
        ClearButtons();
        ScenePlayMove(GameMove{MoveSave, 1, 0});
        Hints.showing = -1;
    } else {
        ScenePlayMove(GameMove{MoveSave, 0, 0});
        saveFailed = true;
        SetButtonFlags(MenuSave, 1 | ButtonLabel);
    }
    return true;
}
}  // namespace

bool InGameMenuEnter(uint8_t) {
    GameSession& g = Game;
    saveFailed = false;
    saveWaiting = false;
    ScenePlaySound(GameSoundClick, GameSoundLow);
    int screen = SceneCurrentScreen();
    if (screen == ScreenInGame || screen == ScreenOptions) {
        PauseBegin();
        SetMenuButton(MenuContinue, 120, 110, 6, MsgText(MsgContinue), ButtonPlain);
        SetMenuButton(MenuSave, 120, 134, 6, MsgText(MsgSave), ButtonPlain);
        SetMenuButton(MenuOptions, 120, 158, 6, MsgText(MsgOptions), ButtonPlain);
        SetMenuButton(MenuRestart, 120, 182, 6, MsgText(MsgRestart), ButtonPlain);
        SetMenuButton(MenuQuit, 120, 206, 6, MsgText(MsgQuit), ButtonPlain);
        if (!SaveAllowed(g)) SetButtonFlags(MenuSave, ButtonPlain | ButtonLabel);
        if (g.playerControlled && !g.ended && UndoRefusalNow() == UndoAllowed)
            SetMenuButton(MenuUndo, 120, 238, 6, MsgText(MsgUndo), ButtonPlain);
        return true;
    }
    if (screen == ScreenPaused || screen == ScreenInGameMenu) PauseEnd();
    return false;
}

bool InGameMenuQuietUntil(uint32_t* tick) {
    if (SceneCurrentScreen() != ScreenInGameMenu || saveWaiting || !PauseCoverQuietUntil(tick)) return false;
    // The Undo button goes at the first frame its placement can no longer be undone.
    uint32_t until = 0;
    if (Buttons.button[MenuUndo].active && UndoAllowedUntil(&until) && static_cast<int32_t>(until + 1 - *tick) < 0)
        *tick = until + 1;
    return true;
}

bool InGameMenuSkippedFrame(uint32_t at) {
    if (SceneCurrentScreen() != ScreenInGameMenu) return true;
    SceneAdvance(at);
    ScenePausedSkippedFrame();
    return false;
}

void InGameMenuRun() {
    GameSession& g = Game;
    HandleGameKeys();
    if (SceneCurrentScreen() != ScreenInGameMenu) return;
    DrawPausedBoard();
    DrawMessagePanel(9, 10, ColourBlack, 0);
    DrawCaption(120, 89, MsgText(saveFailed ? MsgNotSaved : MsgGameMenu), PanelRoom(9));
    // Undo's time runs on while the menu is open: the button goes once pressing it
    // would be refused.
    if (Buttons.button[MenuUndo].active && UndoRefusalNow() != UndoAllowed) {
        ClearButton(MenuUndo);
        if (Buttons.selected == MenuUndo) Buttons.selected = MenuQuit;
    }
    if (saveWaiting && !SettleSave()) {
        // A frame or two: the menu takes no presses until the game is kept or not.
        UpdateButtonsPressed();
        return;
    }
    if (SceneCurrentScreen() != ScreenInGameMenu) return;
    switch (UpdateButtonsPressed()) {
    case MenuContinue:
        SwitchScreen(ScreenInGameMenu, 0, true);
        break;
    case MenuQuit:
        PauseEnd();
        ClearButtons();
        ScenePlaySound(GameSoundBad, GameSoundNormal);
        // Quitting the example leaves the player's saved game alone (the move knows).
        ScenePlayMove(GameMove{MoveQuit, 0, 0});
        Hints.showing = -1;
        break;
    case MenuSave:
        if (!SaveAllowed(g)) break;
        ScenePlaySound(GameSoundBad, GameSoundNormal);
        if (!SaveGame()) {
            // Nothing was written: the game goes on rather than end as saved,
            // and the caption says so (standard error has the reason).
            ScenePlayMove(GameMove{MoveSave, 0, 0});
            saveFailed = true;
            SetButtonFlags(MenuSave, ButtonPlain | ButtonLabel);
            break;
        }
        // Written: it ends as saved once it is kept (on the desktop at once).
        saveWaiting = true;
        saveStarted = NowMs();
        SettleSave();
        break;
    case MenuOptions:
        SwitchScreen(ScreenOptions, 0, false);
        ScenePlaySound(GameSoundBad, GameSoundNormal);
        break;
    case MenuUndo:
        // Back to the board, so the undone move is seen; a refusal says why there.
        SwitchScreen(ScreenInGameMenu, 0, true);
        Undo();
        break;
    case MenuRestart:
        // The game walked away from counts as abandoned.
        if (g.playerControlled && !g.ended && FrontEnd.gameLeft) FrontEnd.gameLeft(InGameLeftAbandoned);
        FillRect(0, 0, 239, 319, ColourWhite, DrawSolid, 50);
        RequestFade();
        SwitchScreen(ScreenGameIntro, 0, false);
        break;
    default:
        break;
    }
}
