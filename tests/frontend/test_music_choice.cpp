// Which piece goes with which screen: the title's around the menus, the game's by its level (a
// Relaxing game and the start of any other calm, the later levels livelier), the scores' after a
// game; a replay watched follows the level of the game it plays.
#include <gtest/gtest.h>

#include "frontend/frontend.h"
#include "rules/board.h"
#include "scene/screen_ids.h"
#include "sound/music.h"

TEST(MusicChoice, ThePieceFollowsTheScreenAndTheLevel) {
    struct Case {
        int screen;
        int level;
        bool relaxing;
        int piece;
    };
    const Case cases[] = {
        {ScreenTitle, 1, false, MusicTitle},       {ScreenOptions, 9, false, MusicTitle},
        {ScreenChooseLevel, 9, false, MusicTitle}, {ScreenInstructions, 1, false, MusicTitle},
        {ScreenGameIntro, 1, false, MusicCalm},    {ScreenInGame, 6, false, MusicCalm},
        {ScreenInGame, 7, false, MusicLively},     {ScreenPaused, 15, false, MusicLively},
        {ScreenInGameMenu, 8, false, MusicLively}, {ScreenInGame, 12, true, MusicCalm},
        {ScreenWatch, 10, false, MusicLively},     {ScreenWatch, 2, false, MusicCalm},
        {ScreenGameOver, 10, false, MusicScores},  {ScreenHighScores, 1, false, MusicScores},
    };
    const GameSession before = Game;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "screen " << c.screen << ", level " << c.level);
        Game.level = static_cast<int16_t>(c.level);
        Game.relaxing = c.relaxing;
        EXPECT_EQ(MusicPieceForScreen(c.screen), c.piece);
    }
    Game = before;
}
