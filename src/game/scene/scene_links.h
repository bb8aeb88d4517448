// Scene links: the engine and rules headers the scene and the in-game screens draw on, gathered in one place.
#pragma once

#include "core/clock.h"
#include "core/files.h"
#include "core/option_values.h"
#include "core/platform_services.h"
#include "game/board.h"
#include "game/dealer.h"
#include "game/example_player.h"
#include "game/fits.h"
#include "game/game_hooks.h"
#include "game/info_tips.h"
#include "game/levels.h"
#include "game/move_rules.h"
#include "game/saved_game.h"
#include "graphics/draw.h"
#include "graphics/font.h"
#include "graphics/image_cut.h"
#include "graphics/pixel_format.h"
#include "shell/app_shell.h"
#include "shell/input.h"
#include "shell/random.h"
#include "sound/sound.h"
#include "ui/menu_buttons.h"
#include "ui/screen_manager.h"

// The combined draw flags the scene uses.
enum : uint8_t {
    DrawBlendOpaque = DrawBlend | DrawOpaque,        // 9: percent is how much of the background stays
    DrawCopyTintOpaque = DrawCopyTint | DrawOpaque,  // 17: percent is the colour's strength
    DrawAlphaSolid = DrawAlpha | DrawSolid,          // 66: the colour through the alpha plane
};

inline int SceneCurrentScreen() { return Screens.currentScreen; }
