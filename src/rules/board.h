// Board, shapes and game session: the 9 by 9 grid, the shape record and its 71 patterns, the dispensers, the held shape and the one game in progress.
#pragma once

#include <cstdint>

#include "core/random.h"

// Board size and cell order: cell (x, y), x the column and y the row, both
// 0..8, is element 9 * x + y (column by column).
constexpr int BoardSize = 9;
constexpr int BoardCells = 81;
constexpr int BoardIndex(int x, int y) { return 9 * x + y; }

// What a cell holds. 1..6 are boxes of colour 0..5 (content = colour + 1).
constexpr int8_t CellEmpty = 0;
constexpr int8_t CellBlocker = 7;  // never completes a line; removed only by a blast or the wipe
constexpr int8_t CellBomb = 8;     // occupies the cell like a box and explodes

// Removal kinds: how a removal overlay is drawn.
constexpr uint8_t RemovalByLine = 0;   // a solid line or square
constexpr uint8_t RemovalByBlast = 1;  // a bomb blast, or the wipe at the end of a game

struct BoardCell {
    int8_t content = 0;         // 0 empty, 1..6 box, 7 blocker, 8 bomb
    int8_t removedContent = 0;  // what the cell held when its removal began (0: none)
    int8_t removalTimer = 0;    // countdown of the removal, 0..100; 0 = none running
    uint8_t removalKind = 0;    // RemovalByLine or RemovalByBlast
};

struct Board {
    BoardCell cells[BoardCells];
};

// The cells of a shape: element 4 * x + y is the cell (x, y) of its 4 by 4
// grid; 0 empty, 1 box, 8 bomb.
constexpr int ShapeGrid = 4;
constexpr int ShapeCellCount = 16;
constexpr int ShapeIndex(int x, int y) { return 4 * x + y; }

// One shape record (27 bytes): a dispenser, the held shape, or a test copy.
struct Shape {
    int8_t present = 0;                 // 1 when the record holds a shape
    int8_t pattern = 0;                 // 0..70, the pattern it was made from
    int8_t cells[ShapeCellCount] = {};  // 4 * x + y order
    int8_t width = 4;                   // 1 + the greatest x of a filled cell
    int8_t height = 4;                  // 1 + the greatest y of a filled cell
    int8_t colour = 0;                  // 0..5
    int8_t pivotX = 0;                  // the pivot: the centre cell (ShapeFindPivot)
    int8_t pivotY = 0;
    int8_t fits = -1;           // 1 fits somewhere, 0 nowhere, -1 not worked out / empty
    int8_t fade = 0;            // 0 hidden .. 100 fully shown
    // The last turn: set to 0 and its quarter turns by a turn, 100 again on a
    // dispenser's next step. The scene eases the turn in with its own count
    // (nothing draws from these); an exchange's test of a change compares them.
    int8_t turnProgress = 100;
    int8_t turnSteps = 1;  // 1 after a clockwise turn, 3 after a counter-clockwise one
};
static_assert(sizeof(Shape) == 27, "a shape record is 27 bytes");

constexpr int DispenserCount = 5;
constexpr int ShapePatternCount = 71;
constexpr int ShapeColourCount = 6;

// The 71 patterns, each 16 bytes of 0 or 1 in the 4 * x + y order of Shape::cells.
extern const int8_t ShapePatterns[ShapePatternCount][ShapeCellCount];
// Boxes in each pattern.
extern const int8_t ShapePatternBoxes[ShapePatternCount];

// Game modes as the level choice sets `difficulty` (Relaxing is 3 with `relaxing` set).
enum : int32_t {
    DifficultyEasy = 1,
    DifficultyMedium = 2,
    DifficultyHard = 3,
    DifficultyExample = 4,
};

constexpr int EndMessageCapacity = 96;  // room for a translated message in UTF-8

// A game's seed: 0..GameSeedCount-1, the generator's own two-number seeding
// (GameSeedRng). Every seed deals a different game.
constexpr uint32_t GameSeedCount = uint32_t{RngSeedIjCount} * uint32_t{RngSeedKlCount};
// Seeds a generator for a game: seed % RngSeedIjCount and seed / RngSeedIjCount
// as the generator's two numbers (a seed past GameSeedCount is reduced first).
void GameSeedRng(Rng* rng, uint32_t seed);

// The state of the game in progress. There is exactly one (Game below); it
// lives for the whole run and StartGame resets it for each game.
struct GameSession {
    Board board;
    Shape dispensers[DispenserCount];  // 0 at the left .. 4 at the right
    Shape held;                        // the shape being carried; present 0 when none

    // Mode, set by the screen that starts a game; survives StartGame.
    int32_t difficulty = DifficultyEasy;  // 1 Easy, 2 Medium, 3 Hard or Relaxing, 4 example
    bool relaxing = false;
    bool playerControlled = true;  // false while the example player plays
    // The best score of the high-score table, given before a game starts
    // (GameSetBestScore); the tips compare the score with it. Survives StartGame.
    int32_t bestScore = 0;

    // The game's own generator: it deals, drops blockers, times the removals
    // and drives the example player, and nothing else draws from it, so a
    // game's deals follow from its seed and its moves alone.
    Rng rng = RngSeededPair(1, 31999);
    uint32_t seed = 0;  // the seed the generator started from (GameSeedRng)

    // Score and progress.
    int32_t score = 0;
    int32_t pendingPoints = 0;    // not yet moved into score; may be negative
    int32_t progress = 0;         // sets the level and the range of patterns
    uint16_t progressEvents = 0;  // events towards the next progress step, 0..5
    int16_t level = 1;            // 1..15
    uint16_t boxesCleared = 0;
    uint16_t shapesPlaced = 0;
    int32_t playTicks = 0;  // game steps of about 80 ms played
    // What this game has cleared, for the player's statistics; nothing in the
    // rules reads them.
    uint16_t linesCleared = 0;     // full rows and columns removed
    uint16_t squaresCleared = 0;   // one-colour squares removed
    uint16_t bombsBlasted = 0;     // bombs that went off
    uint16_t blockersCleared = 0;  // blockers a blast removed

    // Time limit (milliseconds; times are NowMs values compared as unsigned differences).
    int32_t baseTimeLimit = 0;
    uint32_t timerStart = 0;
    int32_t timeLimit = 0;
    int32_t timeLeft = 0;  // never below -1
    bool newShapeRequested = false;
    int8_t preferredDispenser = -1;  // dispenser to fill next, -1 for none
    uint32_t lastSwapTime = 0;       // when a shape was last taken or exchanged
    // The limit held still (MoveHoldLimit): it keeps the time it had run when the hold began.
    bool limitHeld = false;
    uint32_t limitHeldElapsed = 0;
    // The time the limit had run when the game was paused (and 100 ms more): it goes on from there.
    uint32_t pauseOffset = 0;

    // The game's own time (GameAdvance): the instant it has run up to, its
    // start, and the pause, during which only the board's animations go on.
    bool clockRunning = false;  // a game has started
    uint32_t clock = 0;
    uint32_t startTime = 0;
    bool paused = false;
    uint32_t lastPausedStep = 0;

    int16_t introCountdown = 0;  // kept in the saved game's image (always 0 there); the intro counts in the scene
    int8_t restoreCount = 0;  // times this game was brought back (undo, continue)

    // End of the game.
    bool ended = false;
    char endMessage[EndMessageCapacity] = {};
    bool endedBySave = false;
    bool endedByQuit = false;  // the player quit it from the menu
    uint32_t endTime = 0;
    uint32_t lastStepTime = 0;  // last game step of about 80 ms

    // Game steps run (GameStepNow), for the scene's ornaments to keep pace with; nothing in the rules reads it.
    uint32_t steps = 0;

    // Undo rule.
    uint32_t lastPlacementTime = 0;
    uint32_t lastUndoTime = 0;
    bool undoTimeValid = false;  // lastUndoTime holds the time of a real undo

    // Hint marks.
    bool pickedUpOnce = false;
    bool placedOnce = false;
    bool turnedOnce = false;
    bool lineClearedOnce = false;
    bool menuKeyUsed = false;
    bool undoUsed = false;
    bool pauseKeyUsed = false;
    bool glowTipShown = false;
    bool bestScoreNoted = false;

    // Example player.
    uint8_t returnScreen = 0;  // 0 Title, 1 Choose Level, 2 Instructions
    uint16_t examplePlacements = 0;
    uint32_t thinkDelay = 1100;
    uint32_t lastThinkTime = 0;
    int32_t thinkState = 0;  // 0 choose a dispenser, 1 take its shape, 2 place it
    int32_t chosenDispenser = 0;
};

// The one game session.
extern GameSession Game;

// The five kinds of game, as a game start and a game code name them.
enum GameMode : int32_t {
    GameModeEasy = 0,
    GameModeMedium = 1,
    GameModeHard = 2,
    GameModeRelaxing = 3,
    GameModeExample = 4,
};
constexpr int GameModeCount = 5;

// The mode of the game set now (its difficulty and the Relaxing flag).
GameMode GameModeNow();
// Seeds the game's generator for a new game and keeps the seed.
void GameSeed(uint32_t seed);
// RandomRange, RandomBelow and NextUniform on the game's own generator.
inline int32_t GameRandomRange(int32_t low, int32_t high) { return RngRange(&Game.rng, low, high); }
inline uint32_t GameRandomBelow(uint32_t n) { return RngBelow(&Game.rng, n); }
inline float GameNextUniform() { return RngNext(&Game.rng); }

// Whether the dispensers are on show: a game has started and is neither paused
// nor over. Shapes fade in while they are, and out while they are not.
inline bool DispensersShown() { return Game.clockRunning && !Game.paused && !Game.ended; }

// The cell (x, y) of the game's board; x and y must be 0..8.
inline BoardCell& BoardAt(int x, int y) { return Game.board.cells[BoardIndex(x, y)]; }

// Makes an empty record: present 0, width and height 4, fits -1, fade 0,
// turnProgress 100, turnSteps 1. Cells, pattern, colour and pivot are kept.
void ShapeClear(Shape* shape);
// A test copy: present 1 with the source's pattern, colour and cells; nothing else is touched.
void ShapeCopyForTest(Shape* target, const Shape& source);
// Sets width and height from the filled cells of a present shape; nothing for an empty record.
void ShapeUpdateExtents(Shape* shape);
// Sets the pivot to the shape's centre cell: the cell nearest the middle of the
// boxes' extent (of equally near ones a box first, then the lowest, then the
// rightmost), so that a turn about it leaves a symmetric shape where it was. It
// may be an empty cell: the hole of a ring. Unchanged when the pattern is empty.
void ShapeFindPivot(Shape* shape);
// Turns a present shape a quarter turn clockwise on the screen, pushed into
// the top-left corner, the pivot staying with its cell. Width and height are
// not recomputed. Nothing for an empty record.
void ShapeRotateClockwise(Shape* shape);
// 1 for a held shape plus 1 for each filled dispenser (0..6).
int CountShapesPresent();

// Moves a quarter of the pending points (at least one) into the score, which never drops below 0.
void MovePendingPoints();
// Adds n points to pendingPoints, saturating instead of overflowing.
void AddPendingPoints(int32_t n);
