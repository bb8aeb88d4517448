// Front end, private to its source files: the engine modules the screens draw and read with, and small shared helpers.
#pragma once

#include <cstdint>

#include "core/option_values.h"
#include "core/text_bytes.h"
#include "rules/board.h"
#include "rules/example_player.h"
#include "rules/game_code.h"
#include "rules/game_start.h"
#include "rules/game_record.h"
#include "rules/replay.h"
#include "rules/info_tips.h"
#include "rules/game_resume.h"
#include "rules/saved_game.h"
#include "scene/game_scene.h"
#include "scene/watch_screen.h"
#include "graphics/draw.h"
#include "graphics/font.h"
#include "graphics/image_table.h"
#include "graphics/pixel_format.h"
#include "shell/app_shell.h"
#include "shell/input.h"
#include "core/random.h"
#include "sound/sound.h"
#include "core/clock.h"
#include "ui/menu_buttons.h"
#include "ui/screen_manager.h"
#include "scene/screen_ids.h"

// Image slots the menus draw from, filled by start-up loading beside the scene's SceneImage
// slots (the blocks, bombs and shadow come from there); handed out in scene/image_slots.h.
enum : int {
    MenuImageFooter = ImageSlotFirst(SlotMenuFooter),  // the small white line at the title's foot
    MenuImageLogo = ImageSlotFirst(SlotMenuLogo),
    MenuImageFrameTopLeft = ImageSlotFirst(SlotMenuFrame),  // the rim, row by row: corners and edges
    MenuImageFrameTop = MenuImageFrameTopLeft + 1,
    MenuImageFrameTopRight = MenuImageFrameTopLeft + 2,
    MenuImageFrameLeft = MenuImageFrameTopLeft + 3,
    MenuImageFrameRight = MenuImageFrameTopLeft + 5,  // + 4 is the unused middle
    MenuImageFrameBottomLeft = MenuImageFrameTopLeft + 6,
    MenuImageFrameBottom = MenuImageFrameTopLeft + 7,
    MenuImageFrameBottomRight = MenuImageFrameTopLeft + 8,
    MenuImagePictures = ImageSlotFirst(SlotPictures),       // the instruction pictures: two pairs
    MenuImageVersionV = ImageSlotFirst(SlotVersionGlyphs),  // "v", ".", then the digits 0..9
    MenuImageVersionDot = MenuImageVersionV + 1,
    MenuImageVersionDigits = MenuImageVersionV + 2,
    MenuImageHaze = ImageSlotFirst(SlotHaze),  // fifteen ever bluer copies of the seven blocks, seven slots each
    MenuImageButtons = ImageSlotFirst(SlotMenuButtons),
    MenuImageKeyButtons = ImageSlotFirst(SlotKeyButtons),
    MenuImageKeyboardKeys = ImageSlotFirst(SlotKeyboardKeys),
};

// Screen geometry every layout is computed from.
inline int UiWidth() { return Screens.width; }
inline int UiHeight() { return Screens.height; }
inline int UiScale() { return Screens.scale; }

// A lift of the stylus: the event every menu acts on.
inline bool StylusReleased(const InputEvent& e) { return e.type == InputRelease && e.code == 0; }

// The on-screen keyboard's two state bytes: shift, and letter labels following shift.
inline bool KeyboardShift() { return Screens.keyboardState[0] != 0; }
inline void SetKeyboardShift(bool on) { Screens.keyboardState[0] = on ? 1 : 0; }
inline bool KeyboardLabelsFollowShift() { return Screens.keyboardState[1] != 0; }

// The manager's image and sound ids.
inline int32_t ManagerImage(int index) { return Screens.imageIds[index]; }
inline int32_t ManagerSound(int index) { return Screens.soundIds[index]; }

// Every button that leads to another screen: the cross-fade, the switch, and its
// sound (none for -1).
inline void FadeToScreen(int screen, uint8_t argument, int sound) {
    RequestFade();
    SwitchScreen(screen, argument, false);
    if (sound >= 0) PlayEffect(sound, 0);
}

// --- Box Marks (box_marks.cpp) ------------------------------------------------

// Slots of the Box Marks art: 16 marked images (six boxes, six dispenser
// boxes, four instruction pictures) and 16 copies of the plain ones.
// The fonts' glyphs beyond ASCII.
constexpr uint32_t FontImageExtraGlyphs = ImageSlotFirst(SlotGlyphs);            // font 0's
constexpr uint32_t FontImageExtraGlyphsSmall = ImageSlotFirst(SlotGlyphsSmall);  // font 1's, the smaller size
constexpr uint32_t BoxMarksSlotMarked = ImageSlotFirst(SlotMarksMarked);
constexpr uint32_t BoxMarksSlotPlain = ImageSlotFirst(SlotMarksPlain);
constexpr int BoxMarksSlotCount = int(ImageSlotRanges[SlotMarksMarked].count);

// Copies the plain boxes, dispenser boxes and pictures aside (after they are cut).
void BoxMarksKeepPlain();
// Puts the marked or the plain art, as the Box Marks option says, where the
// game draws it, and makes the menu background's faded blocks from it again.
void ApplyBoxMarks();
// Makes the fifteen faded copies of the seven blocks (MenuImageHaze) from the blocks.
void BuildFadedBlocks();

// --- High scores by mode ----------------------------------------------------------

// The mode a player's entry was played in is kept as its text 1 (older versions carry
// the texts through unread): these stored names, never translated. Older entries and the
// invented ones have none and show only under "All Modes".
enum ScoreMode : int {
    ScoreModeAll = 0,
    ScoreModeEasy,
    ScoreModeMedium,
    ScoreModeHard,
    ScoreModeRelaxing,
    ScoreModeCount,
};
// The stored name of a mode ("" for ScoreModeAll).
const char* ScoreModeStoredName(int mode);
// The mode of the game in Game (Easy, Medium, Hard or Relaxing).
int ScoreModeOfGame();
// Opens the Hi-Scores screen filtered to mode, with the entry of this id highlighted
// (-1: none); the name entry goes there once the name is in.
void ShowHighScores(int mode, int32_t highlightId);

// --- Screen registration ------------------------------------------------------

// Each screen file registers its own screens (RegisterGameScreens calls them all).
void MenuScreensRegister();  // Title, Choose Level, Instructions
void HighScoresScreenRegister();
void GameOverScreenRegister();
void OptionsScreenRegister();
