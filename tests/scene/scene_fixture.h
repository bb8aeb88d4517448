// Scene test fixture: a back buffer, plain-coloured stand-ins for the scene's images, a settable clock and the in-game screens registered.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <string>

#include "core/clock.h"
#include "core/files.h"
#include "scene/screen_ids.h"
#include "core/option_values.h"
#include "core/platform_services.h"
#include "rules/board.h"
#include "scene/game_feedback.h"
#include "scene/game_scene.h"
#include "scene/in_game_screens.h"
#include "scene/keyboard_play.h"
#include "graphics/draw.h"
#include "graphics/image_table.h"
#include "graphics/pixel_format.h"
#include "shell/input.h"
#include "core/random.h"
#include "ui/menu_buttons.h"
#include "support/game_screens.h"
#include "support/graphics_setup.h"
#include "support/settable_clock.h"
#include "support/temp_program_folder.h"
#include "ui/screen_manager.h"

class SceneTest : public ::testing::Test {
protected:
    SettableClockPlatform platform;  // its clock moves only when the program sleeps or a test says so
    std::string folder;

    void SetUp() override {
        PlatformInstall(&platform);
        ClockSetTickBase(0);
        folder = TempProgramFolderMake("zk_scene");
        ASSERT_FALSE(folder.empty());
        ModuleDirectorySet((folder + "/").c_str());
        FileSetUserFolder("data/");

        ASSERT_TRUE(GraphicsStart({.fonts = 0}));
        MakeImages();

        GameScreensReset();
        InGameScreensRegister();
        SceneSoundsRoute(nullptr);
        InGameScreensInstall(InGameFrontEnd{});
        OptionValuesReset();
        Seed(1);
        Game = GameSession{};
        Ornaments = SceneOrnaments{};
        CarriedTurn = SceneTurn{};
        PendingMove = GameMove{};
        KeyboardPlayReset();
    }

    void TearDown() override {
        TouchRegionsFree();
        ImageTableDestroy();
        PlatformInstall(nullptr);
        if (!TempFolderRemove(folder)) ADD_FAILURE() << "could not remove " << folder;
    }

    // A solid image of one colour; with alpha, a fully opaque alpha plane.
    static void Solid(int slot, int w, int h, Colour colour, bool alpha) {
        ImageCreate(slot, w, h, 16);
        ImageFill(slot, colour, 0);
        ImageScanKey(slot);
        if (alpha) {
            ImageCreateAlpha(slot, w, h);
            uint8_t* a = ImageAlpha(slot);
            for (int i = 0; i < w * h; ++i) a[i] = 255;
        }
    }

    // Distinct colours: tiles by slot number, boxes and the rest by kind.
    static Colour TileColour(int slot) { return ColourFromRGB(slot, 255 - slot, 40); }
    static Colour BoxColour(int slot) { return ColourFromRGB(200, slot * 4, 10); }

    static void MakeImages() {
        for (int slot = 120; slot <= 149; ++slot) Solid(slot, 24, 24, TileColour(slot), false);
        for (int slot = 30; slot <= 43; ++slot) Solid(slot, 24, 24, BoxColour(slot), slot >= 37 && slot <= 40);
        for (int slot = 20; slot <= 28; ++slot) Solid(slot, 8, 8, BoxColour(slot), false);
        for (int slot = 11; slot <= 19; ++slot) Solid(slot, 16, 15, ColourWhite, true);
        for (int slot = 203; slot <= 214; ++slot) Solid(slot, 32, 32, ColourWhite, true);
        for (int slot = 170; slot <= 178; ++slot) Solid(slot, 16, 16, ColourWhite, true);
        Solid(50, 35, 36, ColourWhite, true);
        Solid(4, 288, 108, ColourFromRGB(0, 0, 90), false);
        Solid(5, 41, 39, ColourFromRGB(250, 200, 150), false);
        ImageCreate(6, 24, 24, 16);
    }

    static Colour Pixel(int x, int y) { return ImagePixels16(0)[y * 240 + x]; }

    // Advances the clock by ms.
    void Advance(uint32_t ms) { platform.now += ms; }

    // Pushes a pointer press or release of button at (x, y), held for duration ms.
    static void Pointer(int16_t type, int button, int x, int y, int duration = 0) {
        InputEvent event;
        event.type = type;
        event.code = button;
        event.x = static_cast<int16_t>(x);
        event.y = static_cast<int16_t>(y);
        event.duration = duration;
        EventQueuePush(&Input.pointer, event);
    }

    // Pushes a key release of KeyIndex code.
    static void KeyRelease(int code) {
        InputEvent event;
        event.type = InputRelease;
        event.code = code;
        event.duration = 50;
        EventQueuePush(&Input.keys, event);
    }

    // Makes a shape one box of colour 0 (pivot on its box), fully shown and fitting somewhere.
    static void MakeSingleBox(Shape& shape) {
        shape = Shape{};
        shape.present = 1;
        shape.cells[ShapeIndex(0, 0)] = 1;
        shape.width = 1;
        shape.height = 1;
        shape.fade = 100;
        shape.fits = 1;
    }

    // A one-box shape of colour 0 held (pivot on its box).
    static void HoldSingleBox() { MakeSingleBox(Game.held); }

    // Puts a new Easy game on the In Game screen.
    void StartEasyGame() {
        Game.difficulty = DifficultyEasy;
        Game.relaxing = false;
        Game.playerControlled = true;
        SwitchScreen(ScreenInGame, 0, false);
    }
};
