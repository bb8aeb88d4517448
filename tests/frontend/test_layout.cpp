// Layout: every screen and every text in every shipped language, drawn by the real start-up on the
// built data, with no text outside its box (the fitting operations note each one that is).
#include <unistd.h>

#include <algorithm>
#include <string>

#include "core/catalogue.h"
#include "frontend/statistics.h"
#include "core/language.h"
#include "core/messages.h"
#include "front_end_fixture.h"
#include "frontend/statistics.h"
#include "rules/info_tips.h"
#include "scene/game_scene.h"
#include "scene/in_game_screens.h"
#include "scene/screen_ids.h"
#include "scene/undo_feedback.h"
#include "scene/watch_screen.h"

namespace {

class Layout : public FrontEndTest {
  protected:
    void TearDown() override {
        CatalogueClear();
        FrontEndTest::TearDown();
    }

    void Use(int language) {
        OptionValues[OptionLanguage] = language + 1;
        ApplyLanguageOption();
        ASSERT_EQ(LanguageCurrent(), language) << Languages[language].code << ": its catalogue did not load";
    }

    // Virtual-key codes of the keys the name entry is walked with.
    void Key(uint32_t vk) {
        OnKeyDown(vk);
        Frames(1);
        OnKeyUp(vk);
        Frames(1);
    }

    // Taps a button of the screen on show `times` times, a few frames apart.
    void Press(int x, int y, int times = 1) {
        for (int i = 0; i < times; ++i) {
            Tap(x, y);
            Frames(2);
        }
    }

    // Every screen the front end and the game show, with every value of every option, both
    // pages of the name keyboard, every closing message and every panel text.
    void VisitEverything() {
        // The title's offer, then its menu.
        FirstRun = true;
        SwitchScreen(ScreenTitle, 0, false);
        Frames(20);
        FirstRun = false;
        SwitchScreen(ScreenTitle, 0, false);
        Frames(20);
        ASSERT_EQ(Current(), ScreenTitle);
        // Options: the first page through all its values, then the second (but Language).
        Press(120, 185);
        ASSERT_EQ(Current(), ScreenOptions);
        Press(120, 62, 2);
        Press(120, 86, 2);
        Press(120, 110, 3);
        Press(120, 154);
        const int rows[][2] = {{0, 2}, {1, 2}, {2, 2}, {3, 5}, {4, 5}, {6, 2}};
        for (const auto& r : rows) Press(120, 62 + 24 * r[0], r[1]);
        Frames(4);
        Press(120, 290);
        Press(120, 290);
        ASSERT_EQ(Current(), ScreenTitle);
        // The five pages of instructions.
        Press(120, 218);
        ASSERT_EQ(Current(), ScreenInstructions);
        for (int page = 0; page < 5; ++page) {
            Frames(8);
            Press(210, 25);
        }
        Press(202, 285);
        // The high scores and their question.
        Press(120, 154);
        ASSERT_EQ(Current(), ScreenHighScores);
        Press(110, 295, 5);  // the mode filter through every mode
        Press(190, 295);
        Frames(4);
        Press(165, 165);
        Press(40, 295);
        ASSERT_EQ(Current(), ScreenTitle);
        // A game: its intro, play, the pause, the menu and a save.
        Press(120, 122);
        ASSERT_EQ(Current(), ScreenChooseLevel);
        Press(120, 60);
        Frames(120);
        ASSERT_EQ(Current(), ScreenInGame);
        Key(0x50);  // P
        Frames(6);
        Key(0x50);
        Key(0x1B);  // Escape
        Frames(6);
        ASSERT_EQ(Current(), ScreenInGameMenu);
        Press(120, 140);  // Save
        Frames(120);
        ASSERT_EQ(Current(), ScreenTitle);
        // The level choice with the saved game, continued and quit to the game-over screen.
        Press(120, 122);
        Frames(4);
        Press(120, 48);
        Frames(10);
        ASSERT_EQ(Current(), ScreenInGame);
        Key(0x1B);
        Press(120, 212);  // Quit
        Frames(120);
        ASSERT_EQ(Current(), ScreenGameOver);
        Frames(6);
        Press(170, 290);  // End
        // The example game, ended by a tap.
        Press(120, 122);
        Press(120, 152);
        Frames(200);
        Tap(120, 160);
        Frames(20);
        // A new high score: the name entry with both pages of the keyboard.
        Game = GameSession{};
        Game.playerControlled = true;
        Game.score = 2000000000;
        std::snprintf(Game.endMessage, sizeof Game.endMessage, "%s", MsgText(MsgEndGameOver));
        SwitchScreen(ScreenGameOver, 0, false);
        Frames(6);
        Key(0x28);  // Down: shows the walked key
        for (int i = 0; i < 3; ++i) Key(0x28);
        Key(0x25);  // Left: round to the row's last key, the page key where there is one
        Key(0x0D);  // Return presses it
        Frames(6);
        // The code keypad, then the level choice's word on a code that is none and on one of
        // another version.
        SwitchScreen(ScreenPlayCode, 0, false);
        Frames(20);
        for (MsgId said : {MsgCodeNotACode, MsgCodeOtherVersion}) {
            ChooseLevelSay(said);
            SwitchScreen(ScreenChooseLevel, 0, false);
            Frames(4);
        }
        // The statistics and the calendar with a day played (its result line, the share
        // buttons' words), and the copied notice.
        Game = GameSession{};
        Game.playerControlled = true;
        Game.score = 123456;
        Game.shapesPlaced = 40;
        StatsCountGame(Game, StatsEndFinished, StatsDailyToday, DailyToday());
        for (int screen : {ScreenStatistics, ScreenCalendar}) {
            SwitchScreen(uint8_t(screen), 0, false);
            Frames(20);
        }
        // A daily game's end, counted and then as practice, with the Share notice; the calendar
        // on a counted day with a long score, and on a day before it.
        Stats = PlayerStats{};
        for (int practice = 0; practice < 2; ++practice) {
            DailyStart(DailyToday());
            Frames(4);
            Game = GameSession{};
            Game.playerControlled = true;
            Game.difficulty = DifficultyMedium;
            Game.shapesPlaced = 3;
            Game.ended = true;
            std::snprintf(Game.endMessage, sizeof Game.endMessage, "%s", MsgText(MsgEndGameOver));
            FrontEndGameLeft(InGameLeftFinished);
            SwitchScreen(ScreenGameOver, 0, false);
            Frames(4);
            Press(120, 254);  // Share
        }
        Stats.days[0].score = 45678;
        Stats.days[0].lines = 288;
        SwitchScreen(ScreenCalendar, 0, false);
        Frames(4);
        Press(120, 254);  // Watch, with no replay: nothing
        Press(190, 264);  // Share
        for (int x = 36; x < 230; x += 28) Press(x, 100);  // the days of the first rows
        Stats = PlayerStats{};
        // Watching a new game, quit at once: its bar, paused, at every speed, its end, and a
        // replay that goes out of step.
        SwitchScreen(ScreenTitle, 0, false);
        Frames(20);
        Press(120, 122);
        Press(120, 60);
        Frames(120);
        ASSERT_EQ(Current(), ScreenInGame);
        Key(0x1B);
        Press(120, 212);  // Quit
        Frames(120);
        ASSERT_TRUE(Recording.complete);
        watched = Recording;
        for (bool outOfStep : {false, true}) {
            if (outOfStep) watched.checks[0].check ^= 1;
            WatchSetReplay(&watched, ScreenTitle);
            SwitchScreen(ScreenWatch, 0, true);
            Frames(30);
            for (int control : {0, 0, 2, 2, 2, 3}) Press(48 * control + 24, 8);
            Frames(10);
            Key(0x1B);  // back, with the session as it was
            Frames(10);
            ASSERT_EQ(Current(), ScreenTitle);
        }
        // Every closing message, on the In Game screen.
        for (MsgId m : {MsgEndGameOver, MsgEndExampleOver, MsgEndEnoughExample, MsgEndExampleEnded, MsgEndQuitGame,
                        MsgEndGameSaved}) {
            Game = GameSession{};
            SwitchScreen(ScreenInGame, 0, false);
            EndGame(MsgText(m), false);
            Frames(2);
        }
        // Every panel: the hints, the undo refusals and the deal warning.
        for (int i = 0; i < InfoTipCount; ++i)
            if (InfoTips[i].text) DrawTextPanel(TextPanelColumns(InfoTips[i].text, 13), 60, InfoTips[i].text);
        for (int refusal = 0; refusal < 8; ++refusal)
            if (const char* text = UndoRefusalText(refusal)) DrawTextPanel(TextPanelColumns(text, 13), 60, text);
        DrawTextPanel(TextPanelColumns(MsgText(MsgDealWarning), 13), 60, MsgText(MsgDealWarning));
    }

    GameRecording watched;
};

TEST_F(Layout, EveryTextFitsItsBoxInEveryLanguage) {
    for (int language = 0; language < LanguageCount; ++language) {
        SCOPED_TRACE(Languages[language].code);
        Use(language);
        TextOverflowsClear();
        VisitEverything();
        for (int i = 0; i < TextOverflowCount(); ++i) {
            const TextOverflow* o = TextOverflowAt(i);
            ADD_FAILURE() << Languages[language].code << ": \"" << o->text << "\" is " << o->width << " in room for "
                          << o->room;
        }
    }
}

// The English game draws with its one font: nothing of it needs the smaller size.
TEST_F(Layout, EnglishNeedsNoSmallerLetters) {
    Use(0);
    FontSetFallback(-1);
    TextOverflowsClear();
    VisitEverything();
    EXPECT_EQ(TextOverflowCount(), 0) << (TextOverflowCount() ? TextOverflowAt(0)->text : "");
    FontSetFallback(1);
}

// The letters beyond ASCII and the smaller size are read when a text first needs them, the
// labels' bands when a language other than English comes into use: an English start reads
// none of them; a package gone by then costs one line and those letters only.
TEST_F(Layout, OtherLettersAreReadWhenFirstDrawn) {
    Use(0);
    SwitchScreen(ScreenTitle, 0, false);
    Frames(20);
    EXPECT_EQ(Fonts.fonts[0].extraCount, 0);
    EXPECT_FALSE(Fonts.fonts[1].built);
    EXPECT_EQ(ImageHeight(SceneImageLabels), 0) << "the labels' bands are not read for English";
    Use(LanguageByCode("ru"));
    EXPECT_GT(ImageHeight(SceneImageLabels), 0) << "a language's labels are read as it comes into use";
    SwitchScreen(ScreenTitle, 0, false);
    Frames(2);
    EXPECT_GT(Fonts.fonts[0].extraCount, 300);

    // Another start, whose glyph package is gone before its first letter beyond ASCII.
    TearDown();
    SetUp();
    ASSERT_EQ(unlink((folder + "/data/glyphs-pda.kvp").c_str()), 0);
    testing::internal::CaptureStderr();
    const uint16_t width = TextWidth("\xC3\xA9t\xC3\xA9", 0);
    TextDraw(10, 10, "\xC3\xA9t\xC3\xA9", 0, ColourWhite, -1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GT(width, TextWidth("t", 0));
    EXPECT_NE(said.find("glyphs-pda.kvp"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

}  // namespace
