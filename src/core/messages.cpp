// Messages: the table of the game's texts and their lookup in the current language.
#include "core/messages.h"

#include "core/catalogue.h"

namespace {

// The notes give translators the room a text has, in pixels of the game's font,
// whose letters are 5 to 9 pixels wide.
// The table, in id order (checked below).
constexpr MsgEntry Table[MsgCount] = {
    {MsgPlayGame, nullptr, "Play Game", nullptr, "Title menu button, 100 px."},
    {MsgHighScores, nullptr, "High Scores", nullptr, "Title menu button, 100 px."},
    {MsgOptions, nullptr, "Options", nullptr, "Title and in-game menu button, 84 px."},
    {MsgInstructions, nullptr, "Instructions", nullptr, "Title menu button, 100 px."},
    {MsgExit, nullptr, "Exit", nullptr, "Title menu button: leaves the game, 100 px."},
    {MsgWatchExample, nullptr, "Watch Example", nullptr, "Button: the computer plays an example game, 148 px."},
    {MsgSkipExample, nullptr, "Skip Example", nullptr, "Button, 180 px."},
    {MsgPlayAGame, nullptr, "Play a Game", nullptr, "Heading of the level choice, 220 px."},
    {MsgContinueLastGame, nullptr, "Continue Last Game", nullptr, "Button, 148 px."},
    {MsgNewEasyGame, nullptr, "New Easy Game", nullptr, "Button, 148 px."},
    {MsgNewMediumGame, nullptr, "New Medium Game", nullptr, "Button, 148 px."},
    {MsgNewHardGame, nullptr, "New Hard Game", nullptr, "Button, 148 px."},
    {MsgNewRelaxingGame, nullptr, "New Relaxing Game", nullptr, "Button: a game without blockers, bombs or time limits, 148 px."},
    {MsgWatchExampleGame, nullptr, "Watch Example Game", nullptr, "Button, 164 px."},
    {MsgBack, nullptr, "Back", nullptr, "Button, 52 px."},
    {MsgInstructionsHeading, nullptr, "Instructions (%d/%d)", nullptr, "Heading: page number and pages, 160 px."},
    {MsgMenu, nullptr, "Menu", nullptr, "Button back to the title, 52 px."},
    {MsgRulesShapes, nullptr,
     "Move shapes out of the shape dispensers and into the game grid. Shapes can be rotated before being placed in "
     "the grid.",
     nullptr, "Instructions page 1, wrapped in 224 px, at most 6 lines."},
    {MsgRulesLines, nullptr,
     "Position the shapes to form solid lines across or down the grid. The lines are then removed. You get more "
     "points for clearing multiple lines.",
     nullptr, "Instructions page 2, wrapped in 224 px, at most 6 lines."},
    {MsgRulesBlockers, nullptr, "Avoid the Blockers; they will obstruct your lines!", nullptr,
     "Instructions page 3, wrapped in 224 px, at most 2 lines."},
    {MsgRulesBombs, nullptr, "Use Bombs to clear a large amount of space. They're also useful for removing Blockers!",
     nullptr, "Instructions page 3, wrapped in 224 px, at most 3 lines."},
    {MsgRulesRelaxingTitle, nullptr, "Relaxing Mode!", nullptr, "Instructions page 4 heading, 224 px."},
    {MsgRulesRelaxing, nullptr,
     "In Relaxing mode there are no Blockers, Time Limits, Bombs or anything like that. Just relax and take your "
     "time!",
     nullptr, "Instructions page 4, wrapped in 224 px, at most 8 lines."},
    {MsgControlsMouse, nullptr, "Mouse", nullptr, "Heading on the controls page."},
    {MsgControlsMouseText, nullptr, "Click a shape to take it, click a cell to place it. Right button or wheel: turn.",
     nullptr, "Controls page, wrapped in 224 px, at most 3 lines."},
    {MsgControlsKeys, nullptr, "Keys", nullptr, "Heading on the controls page."},
    {MsgControlsKeysText, nullptr,
     "Arrows move, 1-5 take, Z X turn, Space places. U undo, P pause, Escape menu, - + volume.", nullptr,
     "Controls page, wrapped in 224 px, at most 4 lines. The key names are the keys' own: translate them as "
     "they are printed on keyboards in your language."},
    {MsgControlsGamepad, nullptr, "Gamepad", nullptr, "Heading on the controls page."},
    {MsgControlsGamepadText, nullptr,
     "D-pad moves, A takes and places, X Y turn, B puts back. Start: menu, Back: pause.", nullptr,
     "Controls page, wrapped in 224 px, at most 3 lines. A, B, X, Y, Start and Back are the pad's buttons."},
    {MsgOptionsHeading, nullptr, "ZeNtIlE Options", nullptr, "Heading; ZeNtIlE is the game's name, 220 px."},
    {MsgMoreOptions, nullptr, "More Options", nullptr, "Button to the second options page, 148 px."},
    {MsgOptionDisplay, nullptr, "Display: %s", nullptr, "Option and its value, 180 px."},
    {MsgOptionSound, nullptr, "Sound: %s", nullptr, "Option button and its value, 180 px."},
    {MsgOptionEffects, nullptr, "Effects: %s", nullptr, "Option button (extra shadows and seams), 180 px."},
    {MsgOptionGameHints, nullptr, "Game Hints: %s", nullptr, "Option and its value, 180 px."},
    {MsgOptionGlow, nullptr, "Bad Shapes Glow: %s", nullptr,
     "Option button: when shapes that fit nowhere glow, 180 px with the value."},
    {MsgOptionMouse, nullptr, "Mouse: %s", nullptr, "Option button, 180 px with the value."},
    {MsgOptionPreview, nullptr, "Preview: %s", nullptr,
     "Option button: where the carried shape would land is shown, 180 px with the value."},
    {MsgOptionBoxMarks, nullptr, "Box Marks: %s", nullptr,
     "Option button: a mark on each box colour for colour-blind players, 180 px with the value."},
    {MsgOptionVolume, nullptr, "Volume: %s", nullptr, "Option button: the sound volume, 180 px with the value."},
    {MsgOptionMusic, nullptr, "Music: %s", nullptr, "Option button: the music's volume, 180 px with the value."},
    {MsgOptionLanguage, nullptr, "Language: %s", nullptr, "Option button, 180 px with the value."},
    {MsgValueWindowMode, "display value", "Window Mode", nullptr, nullptr},
    {MsgValueFullscreen, "display value", "Fullscreen", nullptr, nullptr},
    {MsgValueLoud, "sound value", "Loud", nullptr, nullptr},
    {MsgValueNormal, "sound value", "Normal", nullptr, nullptr},
    {MsgValueLower, "sound value", "Lower", nullptr, nullptr},
    {MsgValueQuiet, "sound value", "Quiet", nullptr, nullptr},
    {MsgValueSoundOff, "sound value", "Off", nullptr, nullptr},
    {MsgValueFull, "effects value", "Full", nullptr, nullptr},
    {MsgValueReduced, "effects value", "Reduced", nullptr, nullptr},
    {MsgValueShowAll, "hints value", "Show All", nullptr, nullptr},
    {MsgValueAutoHints, "hints value", "Auto Hints", nullptr, nullptr},
    {MsgValueResetHints, "hints value", "Reset Hints", nullptr, nullptr},
    {MsgValueHintsOff, "hints value", "Off", nullptr, nullptr},
    {MsgValueGlowYes, "glow value", "Yes", nullptr, "Shapes that fit nowhere always glow."},
    {MsgValueGlowEasy, "glow value", "Easy", nullptr, "They glow in the Easy and Relaxing games only."},
    {MsgValueGlowNever, "glow value", "Never", nullptr, nullptr},
    {MsgValueClickPlaces, "mouse value", "Click Places", nullptr, "A click on the board places the shape."},
    {MsgValueTapTurns, "mouse value", "Tap Turns", nullptr, "A quick tap turns the shape, a longer one places it."},
    {MsgValuePreviewOn, "preview value", "On", nullptr, nullptr},
    {MsgValuePreviewOff, "preview value", "Off", nullptr, nullptr},
    {MsgValueMarksOff, "box marks value", "Off", nullptr, nullptr},
    {MsgValueMarksOn, "box marks value", "On", nullptr, nullptr},
    {MsgValueAutomatic, "language value", "Automatic", nullptr, "The language of the desktop."},
    {MsgHighScoresHeading, nullptr, "ZeNtIlE High Scores", nullptr, "Heading; ZeNtIlE is the game's name, 220 px."},
    {MsgResetScores, nullptr, "Reset Scores", nullptr, "Button, 100 px."},
    {MsgYes, "answer", "Yes", nullptr, "Button, 52 px."},
    {MsgNo, "answer", "No!", nullptr, "Button, 52 px."},
    {MsgResetAllHighScores, nullptr, "Reset All High Scores", nullptr, "Question in a panel, 190 px."},
    {MsgAreYouSure, nullptr, "Are you sure?", nullptr, "Question in a panel, 160 px."},
    {MsgStatScore, nullptr, "Score: %d", nullptr, "Game-over statistics, 170 px."},
    {MsgStatBoxesCleared, nullptr, "Boxes Cleared: %d", nullptr, "Game-over statistics, 170 px."},
    {MsgStatShapesPlaced, nullptr, "Shapes Placed: %d", nullptr, "Game-over statistics, 170 px."},
    {MsgStatLevelReached, nullptr, "Level Reached: %d", nullptr, "Game-over statistics, 170 px."},
    {MsgStatMinutesPlayed, nullptr, "Minutes Played: %d", nullptr, "Game-over statistics, 170 px."},
    {MsgNewHighScore, nullptr, "Well done! A new High Score!", nullptr, "Above the name entry, 224 px."},
    {MsgTypeYourName, nullptr, "Type in your name...", nullptr, "Above the name entry, 224 px."},
    {MsgRestart, nullptr, "Restart", nullptr, "Button: a new game of the same kind, 68 px (84 in the game menu)."},
    {MsgEnd, nullptr, "End", nullptr, "Button: back to the title, 68 px."},
    {MsgKeyboardLayout, "keyboard", "1234567890-=<~qwertyuiop()'~asdfghjkl;.@~~_zxcvbnm /~~~~", nullptr,
     "The name keyboard: four rows of 14 characters (count characters, not bytes). '~' is no key and stands only "
     "at the ends of rows; '<' deletes, '@' is OK, '_' is shift, ' ' is space, and '^' switches to the second "
     "page (only with one). Lower-case letters, as your keyboards have them; keep the special keys. A layout of "
     "another length is not used."},
    {MsgKeyboardLetters, "keyboard", "none", nullptr,
     "Keep 'none' for no second page. Otherwise the keyboard's second page, written like the first: four rows "
     "of 14 characters with the letters of your language that the first page lacks (lower case), '~' for no "
     "key, '<', '@', '_' and ' ' as on the first page, and '^', which goes back to the first. The first page "
     "then needs its '^' too."},
    {MsgKeyOk, "keyboard", "OK", nullptr, "Key that finishes the name, 2 letters."},
    {MsgKeyShift, "keyboard", "Sh", nullptr, "Shift key, 2 letters."},
    {MsgKeyLetters, "keyboard", "Abc", nullptr,
     "The page key on the first page, naming the second page's letters, at most 3 letters."},
    {MsgKeyFirstPage, "keyboard", "abc", nullptr,
     "The page key on the second page, back to the first page's letters, at most 3 letters."},
    {MsgGetReady, nullptr, "Get Ready...", nullptr, "In a panel before the game, 130 px."},
    {MsgGetReadyCount, nullptr, "Get Ready... %d", nullptr, "The count down to the game, 130 px."},
    {MsgExampleTapToEnd, nullptr, "Tap screen to end the", nullptr,
     "First line of two before the example game, 180 px."},
    {MsgExampleAnyTime, nullptr, "example game at any time...", nullptr, "Second line, 180 px."},
    {MsgGamePaused, nullptr, "Game Paused...", nullptr, "In a panel, 130 px."},
    {MsgPausedGoOn, nullptr, "Click or P to go on", nullptr, "Under the pause, 130 px."},
    {MsgGameMenu, nullptr, "Game Menu", nullptr, "Heading of the in-game menu, 130 px."},
    {MsgNotSaved, nullptr, "Not Saved!", nullptr, "The game could not be saved, 130 px."},
    {MsgContinue, nullptr, "Continue", nullptr, "In-game menu button, 84 px."},
    {MsgSave, nullptr, "Save", nullptr, "In-game menu button, 84 px."},
    {MsgQuit, nullptr, "Quit", nullptr, "In-game menu button: ends the game, 84 px."},
    {MsgUndo, nullptr, "Undo", nullptr, "In-game menu button, 84 px."},
    {MsgEndGameOver, nullptr, "Game Over", nullptr, "Closing message in a panel, 170 px."},
    {MsgEndExampleOver, nullptr, "Example Over", nullptr, "Closing message: the example game ended, 170 px."},
    {MsgEndEnoughExample, nullptr, "Enough Example!", nullptr, "Closing message after a long example, 170 px."},
    {MsgEndExampleEnded, nullptr, "Example Ended", nullptr, "Closing message: the player ended the example, 170 px."},
    {MsgEndQuitGame, nullptr, "Quit Game", nullptr, "Closing message: the player quit, 170 px."},
    {MsgEndGameSaved, nullptr, "Game Saved", nullptr, "Closing message, 170 px."},
    {MsgUndoTooSoon, nullptr, "Only one Undo every %d second.", "Only one Undo every %d seconds.",
     "In a panel over the board, wrapped, 190 px."},
    {MsgUndoNoPlacement, nullptr, "Undo only right after a placement.", nullptr,
     "In a panel over the board, wrapped, 190 px."},
    {MsgUndoTooLate, nullptr, "Undo only within %d second of a placement.", "Undo only within %d seconds of a placement.",
     "In a panel over the board, wrapped, 190 px."},
    {MsgUndoNoneLeft, nullptr, "No Undo left in this game.", nullptr, "In a panel over the board, wrapped, 190 px."},
    {MsgDealWarning, nullptr, "No free dispenser: a Blocker and -30 points are coming!", nullptr,
     "In a panel over the board, wrapped, 190 px."},
    {MsgLabelScore, "top bar", "SCORE", nullptr,
     "Painted over the score during play in small capitals, about 60 px; the asset generator paints it."},
    {MsgLabelBest, "top bar", "BEST", nullptr,
     "Painted over the best score during play in small capitals, about 60 px; the asset generator paints it."},
    {MsgTipGreat, nullptr, "Great!", nullptr, "Hint in a panel over the board, wrapped, 190 px."},
    {MsgTipEscapeMenu, nullptr, "Press Escape key for in-game menu.", nullptr, "Hint, wrapped, 190 px."},
    {MsgTipRightButton, nullptr, "Use Right Mouse Button or Scroll Wheel to rotate shapes.", nullptr,
     "Hint, wrapped, 190 px."},
    {MsgTipPickUp, nullptr, "Pick up one of the shapes with the Left Mouse Button.", nullptr, "Hint, wrapped, 190 px."},
    {MsgTipSolidLines, nullptr, "Try to make solid lines across or down.", nullptr, "Hint, wrapped, 190 px."},
    {MsgTipBackspaceUndo, nullptr, "Backspace can be used to Undo a move.", nullptr, "Hint, wrapped, 190 px."},
    {MsgTipPause, nullptr, "Press 'P' to pause game at any time.", nullptr, "Hint, wrapped, 190 px."},
    {MsgTipPlace, nullptr, "Place the shape in the game grid with the Left Mouse Button.", nullptr,
     "Hint, wrapped, 190 px."},
    {MsgTipNewHighScore, nullptr, "This is a new High Score!", nullptr, "Hint, wrapped, 190 px."},
    {MsgTipGoodScore, nullptr, "This is a Good Score so far!", nullptr, "Hint, wrapped, 190 px."},
    {MsgTipGlowing, nullptr, "The Glowing Shapes will not fit anywhere!", nullptr, "Hint, wrapped, 190 px."},
    {MsgLanguageEnglish, "language name", "English", nullptr, nullptr, true},
    {MsgLanguageGerman, "language name", "Deutsch", nullptr, nullptr, true},
    {MsgLanguageFrench, "language name", "Français", nullptr, nullptr, true},
    {MsgLanguageSpanish, "language name", "Español", nullptr, nullptr, true},
    {MsgLanguageItalian, "language name", "Italiano", nullptr, nullptr, true},
    {MsgLanguagePortuguese, "language name", "Português (Brasil)", nullptr, nullptr, true},
    {MsgLanguageDutch, "language name", "Nederlands", nullptr, nullptr, true},
    {MsgLanguagePolish, "language name", "Polski", nullptr, nullptr, true},
    {MsgLanguageCzech, "language name", "Čeština", nullptr, nullptr, true},
    {MsgLanguageSwedish, "language name", "Svenska", nullptr, nullptr, true},
    {MsgLanguageRussian, "language name", "Русский", nullptr, nullptr, true},
};

// Table is declared with MsgCount elements, so leaving an entry out of the list does not make the
// array shorter. The remaining entries move up one place and the last slot is filled with zeros:
// id 0, null texts, fixed false. This function catches both effects by comparing each slot's id
// with its own index. It is constexpr and reads only constant data, so the compiler can run it and
// the check costs nothing in the running game.
constexpr bool InIdOrder() {
    // The bound is MsgCount, the enumerator after the last real id, so zero-filled slots at the
    // end are visited as well. Suppose the entry with id 5 were left out: slot 5 would then hold
    // id 6, and the loop stops there with false. A repeated id fails in the same way, since one
    // value cannot equal two different indexes. A zero-filled slot fails at any index above 0,
    // because its id is 0.
    for (int i = 0; i < MsgCount; ++i)
        if (Table[i].id != i) return false;
    // Reached only when each slot from 0 to MsgCount - 1 holds the id equal to its index, which
    // also means no id is missing and none occurs twice. The texts themselves are not looked at
    // here.
    return true;
}
// The lookups below use an id directly as a subscript and do not compare the entry's own id
// afterwards. With an entry out of place they would return another message's text without any sign
// of it, and from a zero-filled slot a null pointer where the header promises a string. Stopping
// the compilation here keeps that from reaching a player. Whoever adds an id to MsgId must
// therefore add its entry at the same position in the table.
static_assert(InIdOrder(), "the message table must list every id once, in id order");

}  // namespace

// Hands out the address of the first entry. The pointer carries no length, so a caller walking the
// table must stop at MsgCount. The array has static storage and is constant: the pointer stays
// valid for the whole run, is not to be freed, and entry i can be read directly as MsgTable()[i].
// This is the way to reach the contexts, plurals and notes, which the text lookups do not return.
const MsgEntry* MsgTable() { return Table; }

// Reads the table without asking the catalogue, so the result does not depend on the language in
// use. For an entry with a plural this is the singular. MsgId has an unsigned underlying type, so
// the single upper comparison covers the whole range; MsgCount itself, or a larger number cast to
// MsgId, gives an empty string and not a read past the table.
const char* MsgEnglish(MsgId id) { return id < MsgCount ? Table[id].english : ""; }

// Tries three sources in order: the fixed text, the catalogue's text, then the English one.
// Nothing is remembered between calls, so a caller that asks again receives whatever the catalogue
// returns at that moment. Conversions such as %d or %s come back unexpanded, and filling them in
// is the caller's work: MsgStatScore without a translation gives "Score: %d".
const char* MsgText(MsgId id) {
    // This has to come before any use of Table[id], which would otherwise read beyond the array.
    // The result is an empty string and not null, so callers can draw or measure it without a test
    // of their own.
    if (id >= MsgCount) return "";
    // Language names leave before the catalogue is asked, so even a catalogue that held a text for
    // one could not change it. A player who has picked a language they cannot read still finds
    // their own in the option, for example "Deutsch" while the game is in Russian.
    if (Table[id].fixed) return Table[id].english;
    // Form 0 is the first form of a translation and the one asked for when no number is involved.
    // An entry that has a plural can also be passed to this function, but it then gets this one
    // form whatever the number is; MsgPlural is the call for those.
    const char* translated = CatalogueText(id, 0);
    // Only a null pointer leads to the English text. A translation that is an empty string is not
    // null and would be returned as it is.
    return translated ? translated : Table[id].english;
}

// Uses n only to choose between forms and does not write it into the text, so the caller still has
// to format the number into the %d. The same n should be passed to both, or the wording and the
// number shown can disagree.
const char* MsgPlural(MsgId id, int32_t n) {
    // Checked here and not left to MsgText, because the entry is read on the next line, before
    // MsgText could be reached.
    if (id >= MsgCount) return "";
    const MsgEntry& e = Table[id];
    // Without an English plural the number has no influence, and MsgText supplies the text. That
    // path also honours the fixed flag, which the code below does not test; this is enough because
    // the fixed entries in the table have no plural.
    if (!e.plural) return MsgText(id);
    // The form number comes from the catalogue and not from a test for 1, because languages divide
    // numbers differently: Polish, for instance, uses separate forms for 1, for 2 and for 5. A
    // null for the chosen form falls through to the English rule below, and no other translated
    // form is tried in its place.
    if (const char* translated = CatalogueText(id, CataloguePluralIndex(n))) return translated;
    // English takes the singular for exactly 1 and the plural for everything else, including 0 and
    // negative numbers. For MsgUndoTooSoon, n = 1 gives "Only one Undo every %d second." while n =
    // 0 or n = 3 gives the text ending in "seconds.". The catalogue's form index must not be used
    // here, since it follows the translation's rule and the table holds just these two forms.
    return n == 1 ? e.english : e.plural;
}
