// The front-end screens driven frame by frame on the real art: layouts, buttons, options, scores reset, name entry, exit.
#include <cstring>
#include <string>
#include <vector>

#include "frontend/front_end_fixture.h"
#include "frontend/frontend_internal.h"
#include "rules/example_player.h"
#include "rules/fits.h"
#include "rules/game_code.h"
#include "rules/game_resume.h"
#include "rules/game_play.h"
#include "rules/replay.h"
#include "rules/saved_game.h"
#include "scene/watch_screen.h"

namespace {

using FrontEndScreens = FrontEndTest;

class FirstStart : public FrontEndTest {
    std::string StartSettings() const override { return ""; }
};

class CountAtTheTop : public FrontEndTest {
    std::string StartSettings() const override { return "\t<Plays>2147483647</Plays>\n"; }
};

}  // namespace

TEST_F(FrontEndScreens, EveryScreenIsRegisteredUnderItsNumberAndName) {
    // The names are what the state dump reports and what the e2e and browser tests wait for.
    const std::pair<int, const char*> screens[] = {
        {ScreenInGame, "In Game"},           {ScreenPaused, "Paused Mode"}, {ScreenInGameMenu, "In-Game Menu"},
        {ScreenChooseLevel, "Choose Level"}, {ScreenTitle, "Title"},        {ScreenGameIntro, "Game Intro"},
        {ScreenHighScores, "Hi-Scores"},       {ScreenGameOver, "GameOver"},  {ScreenInstructions, "Instructions"},
        {ScreenOptions, "Options"},
    };
    for (const auto& [id, name] : screens) {
        EXPECT_STREQ(ScreenName(id), name);
        EXPECT_EQ(ScreenNamed(name), id);
    }
    EXPECT_STREQ(ScreenName(5), "");
}

TEST_F(FrontEndScreens, TitleMenuRowsAndFirstRunOffer) {
    ASSERT_EQ(Current(), ScreenTitle);
    EXPECT_FALSE(FirstRun);
    // Play, High Scores, Options, Instructions, Statistics (button 8) and Exit, 28 apart.
    const int buttons[6] = {0, 1, 2, 3, 8, 4};
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(Button(buttons[i]).active);
        EXPECT_EQ(Button(buttons[i]).y, 116 + 28 * i);
        EXPECT_EQ(Button(buttons[i]).x, 120);
    }
    EXPECT_STREQ(Button(4).text, "Exit");
    EXPECT_STREQ(Button(8).text, "Statistics");
    EXPECT_FALSE(Button(6).active);
}

TEST_F(FirstStart, OfferUntilSkipped) {
    EXPECT_EQ(StartCounter, 2);
    ASSERT_TRUE(FirstRun);
    EXPECT_TRUE(Button(6).active);
    EXPECT_EQ(Button(6).y, 140);
    EXPECT_EQ(Button(7).y, 175);
    EXPECT_FALSE(Button(0).active);
    Tap(120, 185);
    EXPECT_FALSE(FirstRun);
    EXPECT_EQ(Current(), ScreenTitle);
    EXPECT_TRUE(Button(0).active);
    EXPECT_FALSE(Button(6).active);
}

TEST_F(FirstStart, ExampleAfterARelaxingGameIsTheExampleMode) {
    Game.relaxing = true;  // the game before was a Relaxing one
    Tap(120, 150);         // "Watch Example"
    EXPECT_EQ(Current(), ScreenGameIntro);
    EXPECT_EQ(Game.difficulty, 4);
    EXPECT_FALSE(Game.relaxing);
    EXPECT_FALSE(Game.playerControlled);

    SwitchScreen(ScreenInstructions, 0, false);
    Game.relaxing = true;
    Tap(88, 290);  // the instructions' "Watch Example"
    EXPECT_EQ(Current(), ScreenGameIntro);
    EXPECT_FALSE(Game.relaxing);
}

TEST_F(CountAtTheTop, StartCounterStopsAtItsLargestValue) {
    EXPECT_EQ(StartCounter, INT32_MAX);
    EXPECT_FALSE(FirstRun);
    EXPECT_NE(ReadFile("config.xml").find("<Plays>2147483647</Plays>"), std::string::npos);
}

TEST_F(FrontEndScreens, ReleaseOverAnotherButtonActsOnThatOne) {
    OnPointerMove(120, 120, false, false);  // "Play Game"
    OnPointerDown(0);
    Frames(1);
    OnPointerMove(120, 150, false, false);  // "High Scores"
    OnPointerUp(0);
    Frames(2);
    EXPECT_EQ(Current(), ScreenHighScores);
}

TEST_F(FrontEndScreens, ChooseLevelStartsEachMode) {
    struct {
        int y;
        int difficulty;
        bool relaxing;
    } const modes[] = {{58, 1, false}, {79, 2, false}, {100, 3, false}, {121, 3, true}, {150, 4, false}};
    for (const auto& m : modes) {
        SwitchScreen(ScreenChooseLevel, 0, false);
        EXPECT_FALSE(Button(4).active);  // no saved game
        EXPECT_EQ(Button(0).y, 52);
        Game.relaxing = !m.relaxing;
        Tap(120, m.y);
        EXPECT_EQ(Current(), ScreenGameIntro) << m.y;
        EXPECT_EQ(Game.difficulty, m.difficulty) << m.y;
        EXPECT_EQ(Game.relaxing, m.relaxing) << m.y;
        EXPECT_EQ(Game.playerControlled, m.difficulty != 4) << m.y;
    }
}

TEST_F(FrontEndScreens, ContinueLastGameOnlyWithASavedGame) {
    Game.difficulty = 1;
    SwitchScreen(ScreenInGame, 0, false);
    Frames(5);
    ASSERT_TRUE(SaveGame());
    SwitchScreen(ScreenChooseLevel, 0, false);
    ASSERT_TRUE(Button(4).active);
    EXPECT_STREQ(Button(4).text, "Continue Last Game");
    EXPECT_EQ(Button(4).y, 42);
    EXPECT_EQ(Button(0).y, 68);
    EXPECT_EQ(Button(5).y, 160);
    Tap(120, 48);
    EXPECT_EQ(Current(), ScreenInGame);
}

TEST_F(FrontEndScreens, InstructionsPagesStopAtBothEnds) {
    SwitchScreen(ScreenInstructions, 0, false);
    EXPECT_EQ(Button(0).flags, 3);  // "<" is a label on the first page
    EXPECT_EQ(Button(2).flags, 1);
    Tap(30, 25);  // "<" on the first page does nothing
    EXPECT_EQ(Button(0).flags, 3);
    for (int i = 0; i < 6; ++i) Tap(210, 25);  // ">" five times to the controls page, then once more there
    EXPECT_EQ(Current(), ScreenInstructions);
    EXPECT_EQ(Button(2).flags, 3);
    EXPECT_EQ(Button(0).flags, 1);
    Tap(30, 25);
    EXPECT_EQ(Button(2).flags, 1);
    Tap(202, 285);  // "Menu"
    EXPECT_EQ(Current(), ScreenTitle);
    SwitchScreen(ScreenInstructions, 0, false);  // back on the first page
    EXPECT_EQ(Button(0).flags, 3);
    EXPECT_EQ(Button(2).flags, 1);
}

TEST_F(FrontEndScreens, OptionButtonsStepTheirValuesAndBackSaves) {
    Tap(120, 185);
    ASSERT_EQ(Current(), ScreenOptions);
    EXPECT_STREQ(Button(2).text, "Sound: Normal");
    EXPECT_STREQ(Button(3).text, "Effects: Full");
    EXPECT_STREQ(Button(4).text, "Bad Shapes Glow: Easy");
    EXPECT_FALSE(Button(1).active);  // Display and Game Hints have no button here
    EXPECT_FALSE(Button(5).active);

    Tap(120, 62);
    EXPECT_STREQ(Button(2).text, "Sound: Off");
    Tap(120, 62);
    EXPECT_STREQ(Button(2).text, "Sound: Normal");
    OptionValues[OptionSound] = 0;  // Loud becomes Normal too
    Tap(120, 62);
    EXPECT_EQ(OptionValues[OptionSound], 1);
    for (int i = 0; i < 2; ++i) Tap(120, 86);
    EXPECT_EQ(OptionValues[OptionEffects], 0);
    Tap(120, 86);
    EXPECT_STREQ(Button(3).text, "Effects: Reduced");
    Tap(120, 110);
    Tap(120, 110);
    EXPECT_STREQ(Button(4).text, "Bad Shapes Glow: Yes");

    Tap(120, 286);
    EXPECT_EQ(Current(), ScreenTitle);
    const std::string config = ReadFile("config.xml");
    EXPECT_NE(config.find("<EffectsLevel>Reduced</EffectsLevel>"), std::string::npos);
    EXPECT_NE(config.find("<BadShapeGlow>Yes</BadShapeGlow>"), std::string::npos);
    // Leaving applies the Game Hints option: "Reset Hints" turns into "Auto Hints".
    EXPECT_EQ(OptionValues[OptionGameHints], 1);
}

TEST_F(FrontEndScreens, SecondOptionsPageHoldsTheDesktopOptions) {
    Tap(120, 185);
    ASSERT_EQ(Current(), ScreenOptions);
    EXPECT_STREQ(Button(6).text, "More Options");
    EXPECT_STREQ(Button(2).text, "Sound: Normal");  // the first page as it always was
    EXPECT_EQ(Button(2).y, 56);
    EXPECT_EQ(Button(4).y, 104);

    Tap(120, 154);
    EXPECT_EQ(Current(), ScreenOptions);
    EXPECT_STRNE(Button(6).text, "More Options");  // the second page's rows are buttons 1 and on
    EXPECT_STREQ(Button(1).text, "Mouse: Click Places");
    EXPECT_STREQ(Button(2).text, "Preview: On");
    EXPECT_STREQ(Button(3).text, "Box Marks: Off");
    EXPECT_STREQ(Button(4).text, "Volume: Normal");
    Tap(120, 62);
    Tap(120, 86);
    Tap(120, 110);
    EXPECT_STREQ(Button(1).text, "Mouse: Tap Turns");
    EXPECT_STREQ(Button(2).text, "Preview: Off");
    EXPECT_STREQ(Button(3).text, "Box Marks: On");
    // Volume steps upwards and round: from Normal to Loud, then Off, Quiet, Lower, Normal.
    const char* volumes[] = {"Volume: Loud", "Volume: Off", "Volume: Quiet", "Volume: Lower", "Volume: Normal"};
    for (const char* want : volumes) {
        Tap(120, 134);
        EXPECT_STREQ(Button(4).text, want);
    }

    // The volume keys step one way and stop at the ends; the page shows it.
    auto key = [&](int index, int16_t modifiers = 0) {
        InputEvent e;
        e.type = InputRelease;
        e.code = index;
        e.modifiers = modifiers;
        EventQueuePush(&Input.keys, e);
        Frames(1);
    };
    for (int i = 0; i < 3; ++i) key(114);  // minus: Lower, Quiet, Off
    EXPECT_STREQ(Button(4).text, "Volume: Off");
    key(114);
    EXPECT_EQ(OptionValues[OptionSound], 4);
    for (int i = 0; i < 5; ++i) key(77);  // numeric pad add, up to Loud
    EXPECT_STREQ(Button(4).text, "Volume: Loud");
    key(79);  // numeric pad subtract
    EXPECT_EQ(OptionValues[OptionSound], 1);
    // With Shift they step the music instead, from its own default.
    EXPECT_STREQ(Button(5).text, "Music: Quiet");
    key(114, ModifierShift);
    EXPECT_STREQ(Button(5).text, "Music: Off");
    key(115, ModifierShift);
    key(115, ModifierShift);
    EXPECT_STREQ(Button(5).text, "Music: Lower");
    EXPECT_EQ(OptionValues[OptionSound], 1);

    key(77);  // Loud

    Tap(120, 286);  // Back: the first page again, its Sound button showing the same volume
    EXPECT_EQ(Current(), ScreenOptions);
    EXPECT_STREQ(Button(2).text, "Sound: Loud");
    Tap(120, 62);  // and keeping its two values: from Loud to Normal, then Off
    EXPECT_STREQ(Button(2).text, "Sound: Normal");
    Tap(120, 62);
    EXPECT_STREQ(Button(2).text, "Sound: Off");
    Tap(120, 62);
    EXPECT_STREQ(Button(2).text, "Sound: Normal");
    EXPECT_FALSE(Button(1).active);
    Tap(120, 286);  // Back: leaves and saves
    EXPECT_EQ(Current(), ScreenTitle);
    const std::string config = ReadFile("config.xml");
    EXPECT_NE(config.find("<MousePlacing>Tap Turns</MousePlacing>"), std::string::npos);
    EXPECT_NE(config.find("<LandingPreview>Off</LandingPreview>"), std::string::npos);
    EXPECT_NE(config.find("<BoxMarks>On</BoxMarks>"), std::string::npos);
    EXPECT_NE(config.find("<MusicVolume>Lower</MusicVolume>"), std::string::npos);
}

TEST_F(FrontEndScreens, ResetScoresAsksFirst) {
    Tap(120, 150);
    ASSERT_EQ(Current(), ScreenHighScores);
    const std::string before = ReadFile("scores.khs");
    EXPECT_EQ(Button(3).flags, ButtonHidden);

    Tap(165, 295);  // "Reset Scores"
    EXPECT_EQ(Button(0).flags, 3);
    EXPECT_EQ(Button(2).flags, 3);
    EXPECT_EQ(Button(3).flags, 1);
    Tap(70, 295);  // "Menu" is only a label now
    EXPECT_EQ(Current(), ScreenHighScores);
    Tap(165, 165);  // "No!"
    EXPECT_EQ(Button(3).flags, ButtonHidden);
    EXPECT_EQ(ReadFile("scores.khs"), before);

    HighScores.entries[0].values[0] = 99999;  // so that a reset shows
    Tap(165, 295);
    Tap(75, 165);  // "Yes"
    EXPECT_EQ(Button(3).flags, ButtonHidden);
    EXPECT_LE(HighScoreValue(0, 0), 600);
    EXPECT_NE(ReadFile("scores.khs"), before);
    Tap(70, 295);
    EXPECT_EQ(Current(), ScreenTitle);
}

// --- Game over and name entry -------------------------------------------------

namespace {

class NameEntry : public FrontEndTest {
protected:
    // Where the game draws the key for layout character c, for the present shift state.
    static void KeyCentre(char c, int* cx, int* cy) {
        static const char layout[] = "1234567890-=<~qwertyuiop()'~asdfghjkl;.@~~_zxcvbnm /~~~~";
        const bool capitals = Screens.keyboardState[0] && Screens.keyboardState[1];
        for (int r = 0; r < 4; ++r) {
            int widths[14], total = 0;
            for (int i = 0; i < 14; ++i) {
                const char k = layout[14 * r + i];
                if (k == '~') continue;
                char label[4] = {k, 0};
                if (k == '<') strcpy(label, "<<");
                if (k == '@') strcpy(label, "OK");
                if (k == '_') strcpy(label, "Sh");
                if (k >= 'a' && k <= 'z' && capitals) label[0] = char(k - 32);
                widths[i] = k == ' ' ? 39 : std::min(39, std::max(15, TextWidth(label, 0) + 6));
                total += widths[i] + 1;
            }
            int x = (240 - total) / 2;
            for (int i = 0; i < 14; ++i) {
                const char k = layout[14 * r + i];
                if (k == '~') continue;
                if (k == c) {
                    *cx = x + widths[i] / 2;
                    *cy = 230 + 19 * r + 8;
                    return;
                }
                x += widths[i] + 1;
            }
        }
        FAIL() << "no key " << c;
    }

    void Press(char c) {
        int x = 0, y = 0;
        KeyCentre(c, &x, &y);
        Tap(x, y);
    }

    void EndWithScore(int32_t score) {
        Game.score = score;
        Game.level = 4;
        Game.boxesCleared = 33;
        Game.shapesPlaced = 21;
        Game.playTicks = 1400;
        Game.ended = true;
        Game.endedBySave = false;
        SwitchScreen(ScreenGameOver, 0, false);
        Frames(2);
    }

    static bool AskingName() { return Buttons.button[1].active && !Buttons.button[0].active; }
};

}  // namespace

TEST_F(NameEntry, OnlyAScoreAboveTheFifteenthAsksForAName) {
    const int32_t fifteenth = HighScoreValue(14, 0);
    EndWithScore(fifteenth);
    EXPECT_FALSE(AskingName());
    EXPECT_STREQ(Button(2).text, "Restart");
    EXPECT_STREQ(Button(0).text, "End");
    Tap(170, 290);
    EXPECT_EQ(Current(), ScreenTitle);

    EndWithScore(fifteenth + 1);
    EXPECT_TRUE(AskingName());
}

TEST_F(NameEntry, KeyboardShiftDeleteAndOk) {
    EndWithScore(5000);
    ASSERT_TRUE(AskingName());
    for (char c : std::string("ab=x")) Press(c);  // shift starts on: "A", then "b", '=' deletes it
    EXPECT_STREQ(PlayerName, "Ax");
    Press('<');
    Press('_');
    Press('q');  // "Sh" turned shift on again
    Press(' ');
    Press('r');  // a space turns it on too
    Press('2');
    EXPECT_STREQ(PlayerName, "AQ R2");
    OnChar('<');  // typed characters no key has are dropped
    OnChar('z');
    Frames(1);
    EXPECT_STREQ(PlayerName, "AQ R2z");
    Press('@');
    EXPECT_FALSE(AskingName());
    EXPECT_STREQ(HighScoreText(0, 0), "AQ R2z");
    EXPECT_EQ(HighScoreValue(0, 0), 5000);
    EXPECT_EQ(HighScoreValue(0, 1), 4);
    EXPECT_EQ(HighScoreValue(0, 4), 1400 / 650);
    EXPECT_TRUE(Screens.keyboardState[0]);  // "OK" leaves shift on for the next game

    // The next game's name entry starts with this name.
    EndWithScore(5001);
    EXPECT_STREQ(PlayerName, "AQ R2z");
}

TEST_F(NameEntry, FullNameShowsNoCaretAndEmptyNameIsStored) {
    EndWithScore(7000);
    for (int i = 0; i < 22; ++i) {
        OnChar('i');  // narrow, so all twenty fit the field; the character queue holds ten
        if (i % 8 == 7) Frames(1);
    }
    Frames(1);
    EXPECT_EQ(strlen(PlayerName), 20u);
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        EXPECT_EQ(std::string(Button(1).text), "{" + std::string(PlayerName) + " }");
    }
    for (int i = 0; i < 20; ++i) {
        OnChar(8);
        if (i % 8 == 7) Frames(1);
    }
    OnChar(13);
    Frames(2);
    EXPECT_FALSE(AskingName());
    EXPECT_STREQ(HighScoreText(0, 0), "");
    EXPECT_EQ(HighScoreValue(0, 0), 7000);
}

TEST_F(NameEntry, WideNameStaysInsideTheFieldAndTheTable) {
    EndWithScore(7000);
    const char* typed = "WWWWWWWWWWMMMMMMMMMQ";
    for (int i = 0; typed[i]; ++i) {
        OnChar(uint8_t(typed[i]));
        if (i % 8 == 7) Frames(1);
    }
    Frames(1);
    ASSERT_STREQ(PlayerName, typed);
    // The field shows the end of the name, where the typing goes on, inside its rounded ends.
    const int field = ImageWidth(uint32_t(Screens.imageIds[ManagerImageKeys])) * Buttons.button[1].segments;
    const std::string shown = Button(1).text;
    EXPECT_EQ(shown.substr(0, 3), "{..") << shown;
    EXPECT_EQ(shown.substr(shown.size() - 4), "MQ }") << shown;
    EXPECT_LE(TextWidth(shown.c_str(), 0), field - 12) << shown;

    // In the table the name stops short of the score column.
    OnChar(13);
    Frames(2);
    EXPECT_STREQ(HighScoreText(0, 0), typed);
    char cut[64];
    TextFit(typed, 180 - 45 - 6, TextShadow, false, cut, sizeof cut);
    EXPECT_LE(TextWidth(cut, TextShadow), 180 - 45 - 6);
}

TEST_F(FrontEndScreens, TextFitKeepsTheStartOrTheEnd) {
    const int wide = TextWidth("abcdefghij", 0);
    const int dotsAndTwo = TextWidth("..ab", 0);
    struct {
        const char* text;
        int width;
        bool keepEnd;
        size_t size;
        const char* want;
    } const cases[] = {
        {"abcdefghij", wide, false, 32, "abcdefghij"},  // fits as it is
        {"", 0, false, 32, ""},
        {"abcdefghij", dotsAndTwo, false, 32, "ab.."},
        {"abcdefghij", dotsAndTwo, true, 32, "..ij"},
        {"abcdefghij", 0, false, 32, ".."},       // nothing of the text fits
        {"abcdefghij", wide, false, 6, "abc.."},  // the buffer is the limit
        {"abcdefghij", wide, true, 6, "..hij"},
    };
    for (const auto& c : cases) {
        char out[32];
        std::memset(out, 'x', sizeof out);
        TextFit(c.text, c.width, 0, c.keepEnd, out, c.size);
        EXPECT_STREQ(out, c.want) << c.text << " in " << c.width << " px, " << c.size << " bytes";
    }
}

TEST_F(NameEntry, ClosingDuringNameEntryKeepsTheScore) {
    EndWithScore(8000);
    for (char c : std::string("jo")) Press(c);
    ASSERT_TRUE(AskingName());
    EXPECT_TRUE(ExitHandler());
    HighScoresClear();
    ASSERT_TRUE(HighScoresLoad("scores.khs"));
    EXPECT_STREQ(HighScoreText(0, 0), "Jo");
    EXPECT_EQ(HighScoreValue(0, 0), 8000);
    EXPECT_NE(ReadFile("config.xml").find("<LastNameEntry>Jo</LastNameEntry>"), std::string::npos);

    // Once it is in, closing again enters nothing more.
    ExitHandler();
    HighScoresClear();
    ASSERT_TRUE(HighScoresLoad("scores.khs"));
    EXPECT_NE(HighScoreValue(1, 0), 8000) << "the score was entered twice";

    // Closed during the closing message of a game that ended level with the fifteenth score: no
    // entry was due, so the table stays as it is.
    auto table = [] {
        std::vector<std::pair<std::string, int32_t>> rows;
        for (int i = 0; i < 30; ++i) rows.emplace_back(HighScoreText(i, 0), HighScoreValue(i, 0));
        return rows;
    };
    const auto before = table();
    Game.score = HighScoreValue(14, 0);
    Game.ended = true;
    Game.playerControlled = true;
    SetCurrentScreen(ScreenInGame);
    ExitHandler();
    HighScoresClear();
    ASSERT_TRUE(HighScoresLoad("scores.khs"));
    EXPECT_EQ(before, table());

    // Closed during the closing message of a game that ended with a high score.
    Game.score = 9000;
    Game.ended = true;
    Game.playerControlled = true;
    SetCurrentScreen(ScreenInGame);
    ExitHandler();
    HighScoresClear();
    ASSERT_TRUE(HighScoresLoad("scores.khs"));
    EXPECT_EQ(HighScoreValue(0, 0), 9000);
    EXPECT_STREQ(HighScoreText(0, 0), "Jo");
}

TEST_F(NameEntry, SavedGamePassesStraightToTheTitle) {
    Game.ended = true;
    Game.endedBySave = true;
    Game.score = 100000;
    SwitchScreen(ScreenGameOver, 0, false);
    Frames(1);
    EXPECT_EQ(Current(), ScreenTitle);
}

// --- Exit ---------------------------------------------------------------------

TEST_F(FrontEndScreens, ExitSavesOnlyThePlayersGameInPlay) {
    // The screens the window is closed from, reached through the game's own switches.
    struct {
        bool example;
        std::vector<int> then;  // screens switched to after the In Game screen
        bool saved;
    } const cases[] = {
        {false, {}, true},
        {true, {}, false},
        {false, {ScreenPaused}, true},
        {true, {ScreenPaused}, false},
        {false, {ScreenInGameMenu}, true},
        {false, {ScreenInGameMenu, ScreenOptions}, true},
        {false, {ScreenTitle, ScreenOptions}, false},
    };
    for (const auto& c : cases) {
        SwitchScreen(ScreenTitle, 0, false);
        EraseSavedGame();
        Game.difficulty = c.example ? 4 : 2;
        Game.relaxing = false;
        SwitchScreen(ScreenGameIntro, 0, false);
        if (c.example) StartExample(0);
        SwitchScreen(ScreenInGame, 0, false);
        Frames(3);
        for (int screen : c.then) SwitchScreen(screen, 0, true);
        ASSERT_EQ(Current(), c.then.empty() ? ScreenInGame : c.then.back());
        EXPECT_TRUE(ExitHandler());
        EXPECT_EQ(SavedGameAvailable(), c.saved) << c.example << " " << Current();
        Game.playerControlled = true;
    }
    // An ended game is never kept, whatever screen is up.
    EraseSavedGame();
    Game.ended = true;
    SwitchScreen(ScreenPaused, 0, true);
    ExitHandler();
    EXPECT_FALSE(SavedGameAvailable());
    EXPECT_NE(ReadFile("config.xml").find("<Plays>8</Plays>"), std::string::npos);
}

TEST_F(NameEntry, AHighScoreKeepsItsReplayToWatchWhileItStaysInTheTable) {
    HighScoresClear();
    HighScoresFillDefaults(0, 0);
    // A short game, recorded as it is played.
    Game = GameSession{};
    GameBegin(GameModeEasy, 2718);
    for (int round = 0; round < 3; ++round) {
        platform.now += 700;
        for (int k = 0; k < DispenserCount && !Game.held.present; ++k) GamePlayMove(GameMove{MoveDispenser, int8_t(k), 0});
        platform.now += 500;
        for (int y = 0; y < 9 && Game.held.present; ++y)
            for (int x = 0; x < 9 && Game.held.present; ++x)
                if (ShapeFitsAt(Game.held, x, y)) GamePlayMove(GameMove{MovePlace, int8_t(x), int8_t(y)});
    }
    platform.now += 500;
    GamePlayMove(GameMove{MoveQuit, 0, 0});
    platform.now += 2100;
    GameAdvance(NowMs());
    RecordFinish();
    const int32_t score = Game.score;
    ASSERT_GT(score, 0);

    EndWithScore(score);
    ASSERT_TRUE(AskingName());
    Press('a');
    Press('@');
    int row = -1;
    for (int i = 0; i < 15 && row < 0; ++i)
        if (HighScoreValue(i, 0) == score && HighScores.entries[i].id > 0) row = i;
    ASSERT_GE(row, 0);
    char name[40];
    ASSERT_TRUE(HighScoreReplayName(HighScores.entries[row], name, sizeof name));
    const char* reason = nullptr;
    ASSERT_TRUE(ReplayLoad(name, true, &ReplayScratch(), &reason)) << name << ": " << reason;
    EXPECT_TRUE(ReplayVerify(ReplayScratch()).ok);
    EXPECT_FALSE(ReadFile(ReplayLastName).empty()) << "the last game's replay is kept too";
    char code[GameCodeSize];
    ASSERT_TRUE(GameCodeMake(GameModeEasy, 2718, code));
    EXPECT_STREQ(code, HighScoreText(row, 2)) << "the entry keeps its game's code";

    // The name entered, the table shows the game's mode: Watch plays the new entry, and Back
    // comes back to the same table.
    Frames(16);
    ASSERT_EQ(Current(), ScreenHighScores);
    EXPECT_EQ(HighScoresShownMode(), ScoreModeEasy);
    Tap(120, 266);  // "Watch"
    ASSERT_EQ(Current(), ScreenWatch);
    Tap(216, 8);  // "Back"
    Frames(16);
    ASSERT_EQ(Current(), ScreenHighScores);
    EXPECT_EQ(HighScoresShownMode(), ScoreModeEasy);

    // Chosen on the high-score screen and watched to its end: the table's score.
    SwitchScreen(ScreenHighScores, 0, false);
    Frames(2);
    Tap(120, 35 + 15 * row + 5);
    Tap(120, 266);  // "Watch"
    ASSERT_EQ(Current(), ScreenWatch);
    for (int i = 0; i < 2000 && !WatchNow().over; ++i) Frames(1);
    EXPECT_TRUE(WatchNow().over);
    EXPECT_FALSE(WatchNow().outOfStep);
    EXPECT_EQ(score, Game.score);
    Tap(216, 8);  // "Back"
    Frames(16);
    EXPECT_EQ(Current(), ScreenHighScores);

    // An entry without a replay says so and stays.
    int invented = row == 0 ? 1 : 0;
    Tap(120, 35 + 15 * invented + 5);
    Tap(120, 266);
    EXPECT_EQ(Current(), ScreenHighScores);

    // The entry leaves the table (a reset): its replay goes with it.
    HighScoreReplayNames before;
    HighScoreReplayNamesTake(&before);
    HighScoresClear();
    HighScoresFillDefaults(250, 600);
    HighScoreReplaysPrune(before);
    EXPECT_FALSE(ReplayLoad(name, true, &ReplayScratch(), &reason));
    EXPECT_STREQ("no such file", reason);
}
