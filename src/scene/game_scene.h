// Game scene: draws the board, the frame and score line, the dispensers, the carried shape and message panels.
//
// The scene is redrawn in full every frame into the back buffer by the four
// in-game screens. It reads the GameSession and writes only its own ornaments
// (SceneOrnaments), the carried shape's turn progress and the scratch image
// that holds the carried box at its current size.
#pragma once

#include <cstdint>

#include "core/random.h"
#include "graphics/pixel_format.h"
#include "rules/board.h"
#include "scene/image_slots.h"

// Image slots the scene draws from (filled by start-up loading; handed out in image_slots.h).
enum : int {
    SceneImageFrame = ImageSlotFirst(SlotSceneFrame),  // top bar, side borders, dispenser strip
    SceneImagePointer = ImageSlotFirst(SlotScenePointer),
    SceneImageScratch = ImageSlotFirst(SlotSceneScratch),
    SceneImageSparkle = ImageSlotFirst(SlotSparkle),
    SceneImageSmallBox = ImageSlotFirst(SlotSmallBoxes),  // then the small bomb's three frames
    SceneImageSmallBomb = ImageSlotFirst(SlotSmallBomb),
    SceneImageBox = ImageSlotFirst(SlotBoxes),  // + content: 30..35 boxes, 36 blocker
    SceneImageSeamRight = ImageSlotFirst(SlotSeams),
    SceneImageSeamLeft = SceneImageSeamRight + 1,
    SceneImageSeamUp = SceneImageSeamRight + 2,
    SceneImageSeamDown = SceneImageSeamRight + 3,
    SceneImageBomb = ImageSlotFirst(SlotBomb),
    SceneImageShadow = ImageSlotFirst(SlotShadow),
    SceneImageTileBase = ImageSlotFirst(SlotTiles) - 2,  // + 2 * level (+ 1 for odd cells), level from 1
    SceneImagePanel = ImageSlotFirst(SlotPanel),
    SceneImageRemoval = ImageSlotFirst(SlotRemoval),
    SceneImageLabels = ImageSlotFirst(SlotLabels),  // the score wells' labels, a band per language
};

// Where the labels' band lies in the top bar, and its height: one row of the labels' picture.
constexpr int SceneLabelBandTop = 4;
constexpr int SceneLabelBandHeight = 17;

// The ornaments the scene draws over the game and keeps for itself: the glow
// of a shape that fits nowhere, the bombs' frame, the sparkle on a box and the
// pause cover. They keep pace with the game's steps (GameSession::steps) and
// the frames drawn, and nothing in the game depends on them.
struct SceneOrnaments {
    int8_t animPhase = 0;  // bomb frame 0..2
    int8_t glowLevel = 0;  // 0..7
    bool glowRising = true;
    int16_t sparkleX = -1;  // -1: no sparkle showing
    int16_t sparkleY = 0;
    int16_t sparkleFrame = 0;
    uint32_t steps = 0;                   // the game's steps followed so far
    uint8_t pauseCover[BoardCells] = {};  // a paused box: 0 its tile, 1 half covered, 2 showing
    int16_t pauseAnim = 0;                // the paused board's shimmer count, 0..35
};
extern SceneOrnaments Ornaments;

// Brings the ornaments up to the game steps run since they last looked: each
// step pulses the glow, turns the bombs' frame and runs a sparkle on. A game
// whose count is behind theirs (another game, a replay's) is followed from now.
void SceneOrnamentsFollow();
// The pause cover as a pause begins: every box showing.
void ScenePauseCoverReset();

// Seeds the ornaments' generator (sparkles, the pause cover) from the game's
// generator, without drawing from it. Called at the start of every game.
void SceneSeedOrnaments(const Rng& game);
// The ornaments' generator. Only the scene's ornaments draw from it; the
// rules never do, so a frame drawn or skipped changes nothing in the game.
Rng* SceneOrnamentRng();
// The time the next sparkle is due to light a box, when one is scheduled
// (none shows now); false otherwise.
bool SceneSparkleDue(uint32_t* at);
// The boxes a sparkle can light (boxes of the six colours on the board).
int CountSparkleBoxes();

// Screen position of board cell (x, y): its top-left corner.
inline int SceneCellLeft(int x) { return 12 + 24 * x; }
inline int SceneCellTop(int y) { return 51 + 24 * y; }

// Draws everything but the carried shape: frame, score and best score,
// tiles, shadows, boxes with seams, sparkles and removals, the pause cover,
// bomb glow and the dispensers. Returns CountShapesPresent().
int DrawGameScene();

// Draws the held shape with its pivot cell centred on (x, y), shrinking it
// over the dispenser strip and easing its turn, at strength percent of its
// full opacity (100 as it always was; less is fainter). Nothing when no shape
// is held.
void DrawCarriedShape(int x, int y, int strength = 100);

// Draws the example player's pointer at (x, y): pressed while a shape is
// carried, lifted with a shadow otherwise.
void DrawExamplePointer(int x, int y);

// Draws a translucent message panel of 16-pixel tiles, columns across and
// 1.4 * rows down, centred on the screen and raised by 1.4 * rise pixels.
void DrawMessagePanel(int columns, int rows, Colour colour, int rise);

// Draws the nine panel pieces as a grid of 16-pixel tiles, columns by rows,
// from (left, top), translucent in the colour. Nothing for fewer than one tile.
void DrawPanelTiles(int left, int top, int columns, int rows, Colour colour);

// The columns of a text panel that holds the text on one line, at least
// three and at most maxColumns (a longer text is wrapped). 0 for an empty
// or null text.
int TextPanelColumns(const char* text, int maxColumns);

// The height in pixels of a text panel columns tiles wide holding the text
// word-wrapped: whole tiles, at least two. 0 for an empty or null text or
// fewer than two columns.
int TextPanelHeight(int columns, const char* text);

// Draws a translucent black panel columns tiles wide, centred across the
// screen with its top edge at top, and the text word-wrapped and centred in
// it, white with a shadow. Returns the panel's height (0: nothing drawn).
int DrawTextPanel(int columns, int top, const char* text);

// The paused board of Paused Mode and In-Game Menu: the scene with the pause
// cover, one step of the board animations, and the shimmer over every cell.
// Returns the scene's count of shapes present.
int DrawPausedBoard();

// The shimmer phase of cell (x, y) for the paused board, 0..10.
int ScenePausePhase(int x, int y);
// For a paused board standing still: how many frames from this one the first
// that looks different is (the shimmer's next step, a cover that changes), 1
// to 36, worked out on copies of the ornaments' generator and the covers.
int ScenePausedFramesStill();
// What a paused frame not drawn changes: the covers' draws and the shimmer's count.
void ScenePausedSkippedFrame();
