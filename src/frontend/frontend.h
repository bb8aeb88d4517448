// Front end: the menu screens around the game, the settings keys, start-up loading, high scores and name entry.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/files.h"
#include "core/option_values.h"

// ---------------------------------------------------------------------------
// Settings keys
// ---------------------------------------------------------------------------

constexpr int PlayerNameMax = 20;                     // characters of a high-score name
constexpr int PlayerNameBytes = 4 * PlayerNameMax + 1;  // their UTF-8 and the terminator

// The name entered last for a high score; offered again by the next name entry
// and stored as "LastNameEntry". UTF-8, always terminated, at most PlayerNameMax characters.
extern char PlayerName[PlayerNameBytes];
// Program starts so far (loaded from "Plays", increased once by start-up).
extern int32_t StartCounter;
// True while the title screen offers the example game (the first starts of the program).
extern bool FirstRun;

// Empties the settings store, writes the defaults, loads "config.xml" from the user
// folder and reads the options, the last name and the start counter from it.
// A missing or damaged file leaves the defaults (a damaged one is kept aside, one that
// cannot be read is held back, as PlayerFileLoad does). Of the keys the game does not
// know, only well-formed ones are kept, SettingsUnknownLimit bytes of them at most, so a
// damaged file cannot make the next one grow.
void LoadSettings();
// Bytes of config.xml that keys the game does not know may take.
constexpr size_t SettingsUnknownLimit = 2048;
// Writes the options, "Plays" and the last name into the store and saves "config.xml".
bool SaveSettings();
// Reads or writes the shown count of every registered hint as "InfoTip<n+1>".
// A stored count that is negative as a 16-bit number reads as 0.
void LoadTipCounts();
void SaveTipCounts();
// Registers the eleven hint texts with their limits.
void RegisterGameTips();
// Gives the hints the current language's texts, keeping their counts.
void RetextGameTips();
// Puts the language the Language option asks for in use (Automatic: the desktop's), and
// gives the hints its texts. A catalogue that cannot be used leaves English, with one line.
void ApplyLanguageOption();
// Keeps only the characters a name can hold: well-formed UTF-8 characters from the space
// on, but DEL and the C1 controls, '<' and '>' (which the settings file cannot keep in a
// value) and '=' and '\\' (which the line editor treats as deletes), and at most
// PlayerNameMax of them, so that a name typed on the hardware keyboard survives the
// settings file; works in place. Letters the font lacks show as its replacement glyph.
void FilterPlayerName(char* name);

// ---------------------------------------------------------------------------
// Music
// ---------------------------------------------------------------------------

// The music piece (sound/music.h) that goes with a screen: the title's around
// the menus, a calm or a livelier one in a game by its level, the high
// scores' after a game.
int MusicPieceForScreen(int screen);
// Once a frame: the piece for the current screen at the Music option's
// volume, held while the game is paused.
void MusicFollowScreens();
// The music volume (0..100) of the Music option; 0 for "Off".
int MusicOptionVolume();

// ---------------------------------------------------------------------------
// Start-up and exit
// ---------------------------------------------------------------------------

// Registers every screen of the game with the screen manager.
void RegisterGameScreens();
// The replay to watch once start-up loading is done, instead of the title
// (zentile --replay FILE); the title follows it. Null: the title.
struct GameRecording;
void StartUpWatch(const GameRecording* replay);

// --- Game codes ---------------------------------------------------------------
// The Play a Code screen's registration, and what has been typed on it.
void PlayCodeScreenRegister();
const char* PlayCodeTyped();
// Text pasted into the game (the page's paste): typed into Play a Code when it is on show.
void PlayCodePaste(const char* text);
// The level choice says this (a code refused) the next time it is shown.
void ChooseLevelSay(int msgId);
// The code shown on the screen now, which Ctrl+C (or the page's copy) copies; "" for none.
const char* CodeOnShow();
// Called by a screen that shows a code each frame: Ctrl+C copies it to the system's clipboard.
void ShowCode(const char* code);
// True for a moment after Ctrl+C copied the code.
bool CodeCopiedNow();
// The whole start-up loading: settings, hints, seed, screens, packages and sprites,
// font, sounds, high scores, start counter, and the switch to the Title screen.
// False when a picture package cannot be loaded (the program then ends).
bool StartUpLoading();
// Why the start-up loading returned false: "FILE: REASON" of the picture package it
// could not read; null when it did not fail.
const char* StartUpFailure();
// Reads the pictures the language in use needs beyond the English ones (the score wells'
// labels in every language), once, when a language other than English is first in use
// after the start-up has checked their package. A package that cannot be read then costs
// one line, and the labels stay English.
void StartUpLanguagePictures();
// The shell's exit callback: saves the player's unfinished game when it is on screen (In
// Game, Paused, In-Game Menu, or Options opened from that menu), enters a high score whose
// name entry was left open, then saves the hint counts and the settings. Always true.
bool ExitHandler();
// What the exit handler keeps, for a program that may be ended without notice but goes
// on for now (a browser page being hidden): the player's unfinished game on screen, the
// hint counts and the settings. A name entry stays open. Any end of the game erases the
// saved game as usual, so a game kept here and then played on is never continued twice.
void KeepGameForLater();

// ---------------------------------------------------------------------------
// High-score table and scores file
// ---------------------------------------------------------------------------

constexpr int HighScoreTexts = 5;               // texts per entry (0: the player's name)
constexpr int HighScoreValues = 5;              // values per entry (score, level, boxes, shapes, minutes)
constexpr int HighScoreTextLength = 256;        // bytes per text, terminator included
constexpr int HighScoreCapacity = 200;          // entries the table can hold
constexpr int32_t HighScoreUnset = 2147483647;  // a value that is not set; the id of an empty entry

struct HighScoreEntry {
    char texts[HighScoreTexts][HighScoreTextLength];
    int32_t values[HighScoreValues];
    uint8_t* data;  // optional pool block carried through the file; owned by the entry
    uint32_t dataLength;
    char tag[HighScoreTextLength];
    int32_t id;  // HighScoreUnset: empty; 0: invented; 1..32767: a player's
    int32_t reserved;
};

struct HighScoreTable {
    HighScoreEntry entries[HighScoreCapacity + 1];  // the working entry sits at index size
    int32_t size;                                   // entries in use, 5..200
};

// The one table, shared by all modes.
extern HighScoreTable HighScores;

// Sets the table size, clamped to 5..200.
void HighScoresSetSize(int n);
// Empties all entries, freeing their data blocks.
void HighScoresClear();
// Empties the working entry and gives it a random id 1..32767.
void HighScoresBeginEntry();
// Copies five texts (null counts as empty; each cut to 255 characters) into the working entry.
void HighScoresSetTexts(const char* const texts[HighScoreTexts]);
// Copies five values into the working entry.
void HighScoresSetValues(const int32_t values[HighScoreValues]);
// Inserts the working entry below every entry with the same score; an exact duplicate
// of an entry in the table is dropped.
void HighScoresInsert();
// Fills the empty end of the table with invented entries whose scores are multiples
// of 10 from low to high.
void HighScoresFillDefaults(int32_t low, int32_t high);
// Loads the table from a sealed file in the user folder (PlayerFileLoad), inserting every
// stored entry. Fails when the file is missing (result.missing), cannot be read (it is
// then held back: left as it is and not written in this run), or is damaged: not a
// regular file, too large, its digest broken, foreign, or not holding what it says (it is
// then kept aside as scores.khs.damaged...). The table is then empty and one line says
// why; the caller fills in defaults.
FileResult HighScoresLoad(const char* name);
// Replaces the file in the user folder whole with the sealed table (PlayerFileSave). On
// failure the old file stays as it was and one line on standard error says why.
FileResult HighScoresSave(const char* name);
// Writes the file image of the table (without the trailer) into out, with the given
// variation word. Returns the length, or 0 when it does not fit in capacity.
size_t HighScoresWriteImage(uint8_t* out, size_t capacity, int32_t variation);
// Bytes HighScoresWriteImage needs for the current table.
size_t HighScoresImageSize();
// Reads a file image (without the trailer) into the table. False, with the table
// emptied, when the image is foreign or shorter than what it describes.
bool HighScoresReadImage(const uint8_t* data, size_t length);
// Value `field` of entry `entry`; 0 when out of range or not set.
int32_t HighScoreValue(int entry, int field);

// The replay file kept for a player's entry ("replay-ID-SCORE.rpl" in the
// player's folder); false for an empty or invented entry, which has none.
bool HighScoreReplayName(const HighScoreEntry& entry, char* out, size_t size);
// The replay files of the table's entries now, to compare after a change.
struct HighScoreReplayNames {
    char names[HighScoreCapacity][40];
    int count;
};
void HighScoreReplayNamesTake(HighScoreReplayNames* out);
// Removes the replay files of the entries in `before` no longer in the table.
void HighScoreReplaysPrune(const HighScoreReplayNames& before);
// Text `field` of entry `entry`; the empty text when out of range.
const char* HighScoreText(int entry, int field);
// The text of an entry that keeps a name beyond ASCII whole (text 1 keeps the mode, text 2 the
// game's code).
constexpr int HighScoreFullNameText = 3;
// The player's name of an entry as the table shows it: text 3 when it holds the whole UTF-8
// name whose ASCII form is text 0 (how a name beyond ASCII is stored), else text 0.
const char* HighScoreName(int entry);
// Texts 0 and 3 for a name: an ASCII name is text 0 as it is, text 3 empty; another name is
// stored as its ASCII form (AsciiFold) in text 0, which older versions show, and whole in
// text 3. ascii and full hold HighScoreTextLength bytes.
void HighScoreNameTexts(const char* name, char* ascii, char* full);

// ---------------------------------------------------------------------------
// Screens
// ---------------------------------------------------------------------------

// The animated background and frame drawn first by every front-end screen.
void FrontEndBackground();

// Fits text into width pixels of the current font, measured with the text flags: the text
// itself when it fits, otherwise as much of its start as fits before "..", or with keepEnd
// as much of its end as fits after "..". out holds size bytes and is always terminated;
// nothing happens when size is 0.
void TextFit(const char* text, int width, uint8_t flags, bool keepEnd, char* out, size_t size);

// When the GameOver screen is current and still waiting for a new high score's name, or
// the player's game has just ended with one and still shows its closing message, enters
// the score under the name typed so far and saves the scores file (nothing to hear: used
// at exit, when the sound device is already closed). Otherwise does nothing.
void GameOverKeepPendingEntry();

// The Hi-Scores screen's view: the table index shown in row 0..14 under the mode filter
// (-1 for an empty row), whether an entry is the highlighted new one, and the filter
// (0 every mode, then Easy, Medium, Hard, Relaxing).
int HighScoresShownEntry(int row);
bool HighScoresHighlighted(int entry);
int HighScoresShownMode();
// --- Daily game and statistics (daily_screens.cpp, statistics.h) ---------------

// Today, as a day of the daily game (UTC, from the host's wall clock).
int32_t DailyToday();
// Starts the daily game of a day: Medium, with the day's seed. Today's counts
// for the day when the day has no counted game yet; any other is practice.
void DailyStart(int32_t day);
// The game about to start is not a daily game (any other game's start).
void DailyForget();
// The game in progress is a daily game; and a practice one.
bool DailyPlaying();
bool DailyPractice();
// The day of the daily game in progress (or the last one), when DailyPlaying().
int32_t DailyDayPlayed();
// Counts the player's game that is over for them (InGameLeft...; the in-game
// screens call it) in the statistics, keeps a daily result's share line and,
// for a game that counted for its day, its replay.
void FrontEndGameLeft(int how);
// The player's saved game is on the board again (Continue Last Game): its end then counts
// only what was played after this.
void FrontEndGameContinued();
// The replay file kept for a counted day ("daily-2027-01-15.rpl" in the player's
// folder), for the latest DailyReplaysKept counted days; the calendar shows it
// only when it plays through in step to the day's score.
constexpr int DailyReplaysKept = 31;
void DailyReplayName(int32_t day, char* out, size_t size);
// The share line of the last daily game finished this run ("" when none): its
// date, score, lines and the day's game code; a practice game says so.
const char* DailyShareLine();
// Copies it to the clipboard, with a short notice of how that went.
void DailyShareLast();
// Draws that notice for a moment, centred on row y; false when none is up.
bool DailyDrawNotice(int y);
// The Game Intro's lines for a daily game: its day and, for practice, that it is practice
// (InGameFrontEnd::introLines).
int DailyIntroLines(const char* lines[2]);
// The calendar's chosen day (-1 for none) and whether its replay can be watched.
int32_t DailyCalendarChosen(bool* watchable);
// Registers the Statistics and Calendar screens.
void DailyScreensRegister();
