// Game feedback: the rules' events as sounds, buzzes and the fade.
#include "scene/game_feedback.h"

#include "scene/scene_links.h"
#include "platform/host.h"

namespace {

void (*SoundRoute)(int slot, int flags) = nullptr;

// Does nothing while no host is current, so events can be shown without a device to buzz.
void Feel(bool felt, int kind) {
    if (felt && HostCurrent()) HostCurrent()->Feedback(kind);
}

}  // namespace

SceneTurn CarriedTurn;

// Holds one listener at a time: a second call replaces the first.
void SceneSoundsRoute(void (*play)(int slot, int flags)) { SoundRoute = play; }

void ScenePlaySound(int slot, int flags) {
    if (SoundRoute)
        SoundRoute(slot, flags);
    else
        PlayEffect(slot, static_cast<uint32_t>(flags));
}

// Goes through the events in list order, so when several touch the carried shape's turn, the last
// one decides how it is drawn.
void SceneShowGameEvents(const GameEventList& events, bool felt) {
    for (int i = 0; i < events.count; ++i) {
        const GameEvent& e = events.events[i];
        // For a turn, size holds the steps, 1 or 3, from which DrawCarriedShape works out where
        // each box came from. It moves progress on before drawing, by half of what is left: 0 is
        // first drawn at 50, then 75, then 87.
        if (e.kind == GameEventTurned)
            CarriedTurn = SceneTurn{0, e.size};
        else if (e.kind == GameEventTaken || e.kind == GameEventExchanged || e.kind == GameEventPutBack ||
                 e.kind == GameEventPlaced || e.kind == GameEventUndone)
            CarriedTurn = SceneTurn{};
        switch (e.kind) {
        case GameEventTaken:
            ScenePlaySound(GameSoundPick, GameSoundLow);
            break;
        case GameEventExchanged:
            ScenePlaySound(GameSoundSwap, GameSoundLow);
            break;
        case GameEventPutBack:
            ScenePlaySound(GameSoundDrop, GameSoundLow);
            break;
        case GameEventTurned:
            ScenePlaySound(GameSoundRotate, GameSoundLow);
            break;
        case GameEventPlaced:
            ScenePlaySound(GameSoundPlace, GameSoundNormal);
            Feel(felt, HostFeedbackPlaced);
            break;
        case GameEventSquareCleared:
            ScenePlaySound(GameSoundBlockClear, GameSoundHigh);
            Feel(felt, HostFeedbackCleared);
            break;
        case GameEventLinesCleared:
            ScenePlaySound(GameSoundRemove, GameSoundHigh);
            Feel(felt, HostFeedbackCleared);
            break;
        case GameEventBombBlasted:
            ScenePlaySound(GameSoundExplode, GameSoundHigh);
            Feel(felt, HostFeedbackCleared);
            break;
        case GameEventShapeDealt:
            // Relaxing deals without a sound: its shapes come every second or so.
            if (!Game.relaxing) ScenePlaySound(GameSoundAppear, GameSoundNormal);
            break;
        case GameEventBlockerDropped:
            ScenePlaySound(GameSoundBad, GameSoundNormal);
            break;
        case GameEventLevelUp:
            // The board's tiles follow the level; the fade hides the change.
            RequestFade();
            break;
        case GameEventUndone:
            ScenePlaySound(GameSoundOops, GameSoundNormal);
            break;
        // Here size is the kind of move refused: a refused placement buzzes, other refusals pass
        // without sound or buzz.
        case GameEventRefused:
            if (e.size == MovePlace) Feel(felt, HostFeedbackRefused);
            break;
        case GameEventGameOver:
            if (e.size == GameOverNoRoom) ScenePlaySound(GameSoundBad, GameSoundNormal);
            if (e.size == GameOverExampleEnded) ScenePlaySound(GameSoundBlockClear, GameSoundNormal);
            break;
        default:
            break;
        }
    }
}

// The events are shown even when nothing changed, or a refused placement would give no buzz.
bool ScenePlayMove(GameMove move) {
    const bool changed = GamePlayMove(move);
    SceneShowGameEvents(GameEventsLast(), Game.playerControlled);
    return changed;
}

GameMove PendingMove;

// The move names the board cell of the shape's own cell (0, 0), not of its pivot: with the pivot
// at 1, board column 4 gives 3 and column 0 gives -1. Nothing is checked against the board here.
GameMove ScenePlaceAt(int cellX, int cellY) {
    const Shape& held = Game.held;
    return GameMove{MovePlace, static_cast<int8_t>(cellX - held.pivotX), static_cast<int8_t>(cellY - held.pivotY)};
}

bool ScenePlayPending() {
    const GameMove move = PendingMove;
    // Cleared whatever the outcome, so a refused move is not tried again next frame.
    PendingMove = GameMove{};
    // The order matters: the move is played before its kind is compared, so a turn or a take is
    // still carried out though the result is false.
    return move.kind != MoveNone && ScenePlayMove(move) && move.kind == MovePlace;
}

// DrawPausedBoard calls this too, so events that come up while paused are also shown.
void SceneAdvance(uint32_t now) {
    GameAdvance(now);
    SceneShowGameEvents(GameEventsLast(), Game.playerControlled);
}
