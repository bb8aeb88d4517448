// Which music plays: the piece that goes with the current screen and the game's level, its volume, and the pause.
#include "frontend/frontend.h"
#include "rules/board.h"
#include "scene/screen_ids.h"
#include "scene/watch_screen.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "ui/screen_manager.h"

namespace {

// From this level on a game plays the livelier piece.
constexpr int LivelyFromLevel = 7;

int PieceFor(int screen) {
    switch (screen) {
    case ScreenInGame:
    case ScreenPaused:
    case ScreenInGameMenu:
    case ScreenGameIntro:
    case ScreenWatch:  // a replay plays in the game session, level and all
        // Relaxing stays calm whatever its level.
        return Game.relaxing || Game.level < LivelyFromLevel ? MusicCalm : MusicLively;
    case ScreenHighScores:
    case ScreenGameOver:
        return MusicScores;
    default:
        return MusicTitle;
    }
}

}  // namespace

int MusicPieceForScreen(int screen) { return PieceFor(screen); }

int MusicOptionVolume() {
    const int volume = EffectVolume(OptionValues[OptionMusic]);  // the Sound option's steps
    return volume < 0 ? 0 : volume;
}

void MusicFollowScreens() {
    MusicSetVolume(MusicOptionVolume());
    const int screen = Screens.currentScreen;
    MusicSelect(PieceFor(screen));
    MusicSetPaused(screen == ScreenPaused || (screen == ScreenWatch && WatchNow().paused));
}
