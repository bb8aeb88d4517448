// In-game screens: Game Intro, In Game, Paused Mode and In-Game Menu, with the game step and the controls.
//
// Start-up loading registers the four enter/run pairs with the screen
// manager. The front end starts a game by switching to the Game Intro screen
// (new and example games) or to In Game with argument 1 (continue the saved
// game), after setting the difficulty, the Relaxing flag and, for an
// example, the example player.
#pragma once

#include <cstdint>

#include "rules/example_player.h"

// --- Screen handlers ------------------------------------------------------
// Enter handlers take the switch's argument and return whether the screen
// becomes current; run handlers are called once a frame.

// Game Intro: starts a new game so that its board shows behind the count.
bool GameIntroEnter(uint8_t argument);
// Game Intro frame: "Get Ready..." and the count of 3, 2, 1 (or the example
// note), then the switch to In Game.
void GameIntroRun();
// The intro's count: 4 while "Get Ready..." shows, then 3, 2, 1; below 1 it is over.
int GameIntroCount();

// In Game: argument 1 continues the saved game (a new game when it cannot
// be loaded); anything else starts a new game and deals its first shapes.
bool InGameEnter(uint8_t argument);
// The play frame: keys, the scene, the time limit, the carried shape, the
// pending move and one stylus event; at most one game step.
void InGameRun();

// Paused Mode: from In Game pauses (true); from Paused Mode or the In-Game
// Menu resumes play and refuses (false).
bool PausedEnter(uint8_t argument);
// The paused frame: the covered board and "Game Paused..."; a release resumes.
void PausedRun();

// In-Game Menu: from In Game or Options pauses and lays out Continue, Save,
// Options, Restart and Quit (true); from Paused Mode or the menu resumes (false).
bool InGameMenuEnter(uint8_t argument);
// The menu frame: the covered board, the panel and the five buttons.
void InGameMenuRun();

// The example player's pointer as the In Game screen shows it; its travel
// times the example's moves.
extern ExamplePointer ScenePointer;

// --- Installation -----------------------------------------------------------

// What the in-game screens need from the front end, which sits above them.
struct InGameFrontEnd {
    int32_t (*bestScore)();  // the best score of the high-score table; null: 0
    void (*exampleEnded)();  // an example game has ended: clear the title's example offer
    // A newcomer plays (the first starts of the program): the time limit of a new game
    // waits for the first placement. Null: never.
    bool (*newcomer)() = nullptr;
    // A game of the player's is over for the player (InGameLeft...): it ended by
    // itself, was saved, or was quit or restarted. Null: nobody is told.
    void (*gameLeft)(int how) = nullptr;
    // Up to two lines the Game Intro shows above its count for the game about to start
    // (a daily game's day, and that it is practice); returns how many. Null: none.
    int (*introLines)(const char* lines[2]) = nullptr;
};

enum : int {
    InGameLeftFinished = 0,
    InGameLeftSaved = 1,
    InGameLeftAbandoned = 2,
};

// Keeps the front end's services (the best score each game is given, the end
// of an example, a newcomer, a game left). Called once by start-up loading,
// before the first game.
void InGameScreensInstall(const InGameFrontEnd& frontEnd);

// Registers the four in-game screens' handlers with the screen manager.
void InGameScreensRegister();

// --- Seeds ------------------------------------------------------------------

// A new seed for a game, drawn from the process-wide generator (0..GameSeedCount-1).
uint32_t InGameFreshSeed();
// The next new game (Game Intro, or In Game entered with argument 0) deals
// from this seed instead of a fresh one; used once.
void InGameQueueSeed(uint32_t seed);

// --- Game control ---------------------------------------------------------

// Ends the game: the dispensers fade out, the board is wiped, the pending
// points are added to the score at once, and the message shows for two
// seconds on the In Game screen. bySave tells the game-over screen that the
// game was saved. message is copied (at most 31 characters).
void EndGame(const char* message, bool bySave);

// Freezes the time limit and starts the pause look (covered board, hidden dispensers).
void PauseBegin();

// Resumes play: the time limit goes on (less 100 ms for the pause), the
// dispensers show, the touch regions return and In Game becomes current
// without its enter handler.
void PauseEnd();

// One game step of about 80 ms: glow pulse, play time and hints, bomb
// frames, sparkle, board animations and the score count-up.
void GameStep();

// A game standing still: true, with *tick, when nothing on the In Game screen
// changes before NowMs() reaches tick unless input comes (the player's own
// game only, with nothing moving from frame to frame).
bool InGameQuietUntil(uint32_t* tick);
// The bookkeeping of an In Game frame not drawn, at the time it would have
// started: the game's own time, the hints. True when the picture changed
// after all (a hint came or went, a shape was dealt).
bool InGameSkippedFrame(uint32_t at);
// The same for the Paused screen: its shimmer steps every third frame and a
// cover changes now and then; the frames between draw nothing new.
bool PausedQuietUntil(uint32_t* tick);
bool PausedSkippedFrame(uint32_t at);
// The In-Game Menu over the paused board stands still like it, and its Undo
// button goes when its placement can no longer be undone.
bool InGameMenuQuietUntil(uint32_t* tick);
bool InGameMenuSkippedFrame(uint32_t at);
// The Game Intro shows nothing new between the steps of its count-down.
bool GameIntroQuietUntil(uint32_t* tick);
bool GameIntroSkippedFrame(uint32_t at);

// Takes every queued key event and acts on releases: undo, pause, menu, turns.
// Also takes typed characters: Backspace undoes, as the hint texts promise.
void HandleGameKeys();

// Reads one pointer event while the player plays and turns it into a
// pending move (take, put back, turn, place) or a menu request.
void HandleStylus();

// Registers the in-game touch regions: the 81 board cells (region 9 * y + x),
// the five dispensers (100..104) and the score bar (110).
void RegisterInGameTouchRegions();

// --- Hints -------------------------------------------------------------------
// The player's own game shows the hints it has asked for (pending records of
// the InfoTip table) one at a time, in a small translucent panel over the
// top or the bottom of the board, away from the stylus. The panel takes no
// input. Only time on the In Game screen counts, so a pause does not use up
// a hint's time. Hints are counted as shown when they appear.

constexpr uint32_t HintShowMs = 4000;  // how long one hint shows
constexpr uint32_t HintGapMs = 1500;   // quiet time before the next hint, and at the start of a game

// Tip numbers the in-game screens ask for themselves (the rules ask for the others).
enum : int {
    TipGreat = 0,      // "Great!": one placement cleared two lines or more, or a square
    TipGoodScore = 9,  // "This is a Good Score so far!": the score passed half the best score
};

// A new game: no hint on show, the gap starts now, and the good-score note
// is taken as made when the score already passes half the best score.
void HintsReset();

// One play frame of the hints at time now: counts the time since the last
// call (at most 100 ms of it), ends the hint on show after HintShowMs and,
// once the gap has passed, puts the lowest-numbered pending hint on show. A
// hint put on show counts as shown (shown + 1), is no longer pending and is
// done for this game. With Game Hints "Off" nothing shows. Returns the tip
// on show, or -1.
int HintsAdvance(uint32_t now);

// The tip on show, or -1.
int HintShowing();

// The text of a tip as the hint panel shows it to a player whose last device was
// device (InputDevice): the hints that name a control are worded for the keyboard,
// the pad or a finger; the mouse gets the table's own text. Null for a tip
// without text.
const char* HintText(int tip, int device);
