// Scene links: the engine and rules headers the scene and the in-game screens draw on, gathered in one place.
#pragma once

#include "core/clock.h"
#include "core/files.h"
#include "core/option_values.h"
#include "core/platform_services.h"
#include "rules/board.h"
#include "rules/dealer.h"
#include "rules/example_player.h"
#include "rules/fits.h"
#include "rules/game_play.h"
#include "rules/game_record.h"
#include "rules/game_resume.h"
#include "rules/game_start.h"
#include "rules/game_events.h"
#include "rules/info_tips.h"
#include "rules/levels.h"
#include "rules/move_rules.h"
#include "rules/saved_game.h"
#include "rules/time_limit.h"
#include "graphics/draw.h"
#include "graphics/font.h"
#include "graphics/image_cut.h"
#include "graphics/pixel_format.h"
#include "shell/app_shell.h"
#include "shell/input.h"
#include "core/random.h"
#include "sound/sound.h"
#include "ui/menu_buttons.h"
#include "ui/screen_manager.h"
#include "scene/screen_ids.h"

// The combined draw flags the scene uses.
enum : uint8_t {
    DrawBlendOpaque = DrawBlend | DrawOpaque,        // 9: percent is how much of the background stays
    DrawCopyTintOpaque = DrawCopyTint | DrawOpaque,  // 17: percent is the colour's strength
    DrawAlphaSolid = DrawAlpha | DrawSolid,          // 66: the colour through the alpha plane
};

inline int SceneCurrentScreen() { return Screens.currentScreen; }

// Touch-region numbers of the play screen: the board's cells are 9 * y + x.
enum : int {
    InGameRegionDispenser = 100,  // + dispenser 0..4
    InGameRegionScoreBar = 110,
};
