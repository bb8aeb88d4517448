// Watch screen: a replay played again, at the speed chosen, with its controls over the frame's top bar.
#include "scene/watch_screen.h"

#include <cstdio>

#include "core/messages.h"
#include "rules/replay.h"
#include "scene/game_scene.h"
#include "scene/game_feedback.h"
#include "scene/scene_links.h"

namespace {

// The controls, left to right over the top bar.
enum : int {
    // These values do triple duty: slot position in the bar, touch region offset and index into
    // the labels in DrawControls, so a reordering must be made there too.
    ControlPause = 0,
    ControlStep = 1,
    ControlSpeed = 2,
    ControlSkip = 3,
    ControlBack = 4,
    ControlCount = 5,
};
constexpr int ControlWidth = 48;
constexpr int ControlHeight = 18;
constexpr int ControlRegion = 0;  // touch regions 0..4
constexpr uint32_t FrameCapMs = 100;  // at most this much wall time a frame (a stall does not jump ahead)

// The replay is borrowed, not owned. It and returnScreen are set before the screen is entered and
// outlast it; WatchEnter starts the other fields afresh.
struct Watching {
    const GameRecording* replay = nullptr;
    uint8_t returnScreen = ScreenTitle;
    ReplayRun run;
    uint32_t lastFrame = 0;
    WatchState state;
};
Watching W;

void RegisterControls() {
    for (int i = 0; i < ControlCount; ++i) DefineTouchRegion(ControlRegion + i, i * ControlWidth, 0, ControlWidth, ControlHeight);
}

// Clears watching, which is how callers learn that the run has ended: they must return at once
// instead of advancing or drawing it.
void Leave() {
    ReplayRunEnd(&W.run);
    W.state.watching = false;
    RequestFade();
    SwitchScreen(W.returnScreen, 0, false);
}

// Copies the run's progress into the state that drawing and WatchNow read. Once set, outOfStep
// stays set until WatchEnter makes a fresh state.
void NoteRun() {
    W.state.time = W.run.time;
    if (W.run.outOfStep) {
        W.state.outOfStep = true;
        W.state.badMove = W.run.badMove;
    }
    W.state.over = W.run.finished || W.run.outOfStep;
}

// Back works at any time; the other controls do nothing once the replay is over.
void Use(int control) {
    if (control == ControlBack) {
        Leave();
        return;
    }
    if (W.state.over) return;
    // The step is heard by its own move's sounds; the other controls click.
    if (control != ControlStep) PlayEffect(GameSoundClick, 0);
    switch (control) {
    case ControlPause:
        W.state.paused = !W.state.paused;
        break;
    case ControlStep:
        // On to the next move, and wait there.
        W.state.paused = true;
        // Pausing first matters: WatchRun handles input before it advances time, so an unpaused
        // run would move past this point in the same frame.
        ReplayRunTo(&W.run, ReplayNextMoveTime(W.run));
        SceneShowGameEvents(GameEventsLast(), false);
        break;
    case ControlSpeed:
        // Doubles 1, 2, 4, 8 and then wraps to 1.
        W.state.speed = W.state.speed >= 8 ? 1 : W.state.speed * 2;
        break;
    case ControlSkip: {
        // Straight to the end, without the sounds of every move on the way.
        ReplayRunTo(&W.run, W.replay->endTime);
        break;
    }
    default:
        break;
    }
    // A paused run skips the NoteRun in WatchRun, so the result of a step or skip has to be noted
    // here.
    NoteRun();
}

void DrawControls() {
    FillRect(0, 0, 239, ControlHeight, ColourBlack, DrawSolid, 50);
    // The labels array points into this buffer, so it must live until the loop below has drawn
    // them.
    char speed[16];
    std::snprintf(speed, sizeof speed, MsgText(MsgWatchSpeed), W.state.speed);
    const char* labels[ControlCount] = {MsgText(W.state.paused ? MsgWatchPlay : MsgWatchPause), MsgText(MsgWatchStep),
                                        speed, MsgText(MsgWatchSkip), MsgText(MsgBack)};
    for (int i = 0; i < ControlCount; ++i) {
        const int x = i * ControlWidth;
        const Colour colour = W.state.over && i != ControlBack ? ColourFromRGB(140, 140, 140) : ColourWhite;
        TextDrawFitted(static_cast<uint16_t>(x + ControlWidth / 2), 3, ControlWidth - 4, labels[i],
                       TextCentre | TextShadow, colour, -1);
        if (i == W.state.focus) FrameRect(x + 1, 0, x + ControlWidth - 2, ControlHeight, 1, ColourWhite, DrawSolid, -1);
    }
}

void DrawEnd() {
    DrawMessagePanel(12, 4, ColourBlack, 0);
    char text[64];
    const uint8_t centred = TextCentre | TextShadow;
    if (W.state.outOfStep) {
        std::snprintf(text, sizeof text, MsgText(MsgWatchOutOfStep), static_cast<int>(W.state.badMove));
        TextDraw(120, 144, MsgText(MsgWatchOver), centred, ColourWhite, -1);
        TextDraw(120, 162, text, centred, ColourWhite, -1);
        return;
    }
    std::snprintf(text, sizeof text, MsgText(MsgWatchFinalScore), static_cast<int>(Game.score));
    TextDraw(120, 144, MsgText(MsgWatchOver), centred, ColourWhite, -1);
    TextDraw(120, 162, text, centred, ColourWhite, -1);
}

}  // namespace

void WatchSetReplay(const GameRecording* replay, uint8_t returnScreen) {
    W.replay = replay;
    W.returnScreen = returnScreen;
}

// Refuses a missing or incomplete replay before it changes any state. The run begins before the
// ornaments are seeded, because they take their seed from the Game that the run sets up.
bool WatchEnter(uint8_t) {
    if (!W.replay || !W.replay->complete) return false;
    W.state = WatchState{};
    W.state.watching = true;
    ReplayRunBegin(&W.run, W.replay);
    SceneSeedOrnaments(Game.rng);
    W.lastFrame = NowMs();
    RegisterControls();
    return true;
}

// Each frame takes input, then advances the replay, then draws.
void WatchRun() {
    if (!W.state.watching) return;
    // Empties the key queue; presses are dropped and only releases act.
    for (InputEvent e = PopKeyEvent(); e.type != InputNone; e = PopKeyEvent()) {
        if (e.type != InputRelease) continue;
        switch (e.code) {
        case KeyEscape:
            Leave();
            return;
        case KeyLeft:
            // Adding ControlCount - 1 steps left without going negative: from 0, (0 + 5 - 1) % 5
            // gives 4.
            W.state.focus = (W.state.focus + ControlCount - 1) % ControlCount;
            break;
        case KeyRight:
            W.state.focus = (W.state.focus + 1) % ControlCount;
            break;
        case KeyReturn:
        case KeyReturnAlt:
        case KeySelect:
            Use(W.state.focus);
            if (!W.state.watching) return;
            break;
        case KeyLetterA + ('P' - 'A'):
            Use(ControlPause);
            break;
        default:
            break;
        }
    }
    ClearCharEvents();
    const InputEvent pointer = PopPointerEvent();
    if (pointer.type == InputRelease && pointer.code == 0) {
        const int region = HitTouchRegion(pointer.x, pointer.y, false);
        if (region >= ControlRegion && region < ControlRegion + ControlCount) {
            // A tap also moves the focus, so Return afterwards repeats the tapped control.
            W.state.focus = region - ControlRegion;
            Use(W.state.focus);
            if (!W.state.watching) return;
        } else if (W.state.over) {
            // Once the replay is over, a release anywhere outside the bar leaves too.
            Leave();
            return;
        }
    }

    const uint32_t now = NowMs();
    uint32_t elapsed = now - W.lastFrame;
    // Updated even while paused, so the paused time is not added on resuming.
    W.lastFrame = now;
    if (elapsed > FrameCapMs) elapsed = FrameCapMs;
    if (!W.state.paused && !W.state.over) {
        // Summed in 64 bits so that it cannot wrap before being clamped to endTime. A 16 ms frame
        // at speed 4 adds 64 ms; the cap limits a frame to 800 ms at speed 8.
        const uint64_t to = uint64_t{W.run.time} + uint64_t{elapsed} * static_cast<uint64_t>(W.state.speed);
        ReplayRunTo(&W.run, to > W.replay->endTime ? W.replay->endTime : static_cast<uint32_t>(to));
        // Heard, not felt: the buzz is for the player's own moves.
        SceneShowGameEvents(GameEventsLast(), false);
        NoteRun();
    }

    // The game as it stands at the replay's time: the ornaments run on the
    // screen's own clock meanwhile.
    DrawGameScene();
    if (Game.held.present) DrawCarriedShape(120, 240);
    // The game's own end message shows only while the replay still has time to run; after that
    // DrawEnd's panel takes its place.
    if (Game.ended && !W.state.over) {
        DrawMessagePanel(12, 3, ColourBlack, 0);
        TextDraw(120, 152, Game.endMessage, TextCentre | TextShadow, ColourWhite, -1);
    }
    if (W.state.over) DrawEnd();
    DrawControls();
}

void WatchScreenRegister() { RegisterScreen(ScreenWatch, {"Watch", WatchEnter, WatchRun}); }

// Refers to the live state, so the values change as later frames run.
const WatchState& WatchNow() { return W.state; }
