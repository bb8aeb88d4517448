// Front-end test fixture: the real start-up loading on the built data, a back buffer, a settable clock, and helpers that tap and run frames.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "core/clock.h"
#include "core/files.h"
#include "core/option_values.h"
#include "core/platform_services.h"
#include "core/settings_store.h"
#include "frontend/frontend.h"
#include "rules/board.h"
#include "graphics/font.h"
#include "graphics/image_table.h"
#include "graphics/pixel_format.h"
#include "shell/display.h"
#include "shell/input.h"
#include "ui/menu_buttons.h"
#include "support/game_screens.h"
#include "support/graphics_setup.h"
#include "support/settable_clock.h"
#include "support/temp_program_folder.h"
#include "support/whole_file.h"
#include "ui/screen_manager.h"

class FrontEndTest : public ::testing::Test {
protected:
    SettableClockPlatform platform;  // its clock moves only when the program sleeps or a test says so
    std::string folder;

    // Extra settings written before start-up, as "<Key>Value</Key>" lines.
    virtual std::string StartSettings() const { return "\t<Plays>7</Plays>\n"; }

    void SetUp() override {
        PlatformInstall(&platform);
        ClockSetTickBase(0);
        folder = TempProgramFolderMake("zk_frontend_ui");
        ASSERT_FALSE(folder.empty());
        // The shipped files are linked in; the player's files are made here.
        ASSERT_TRUE(ShippedDataLink(folder)) << folder;
        WriteFile("config.xml",
                  "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<KorvexXML>\n" + StartSettings() + "</KorvexXML>\n");
        ModuleDirectorySet((folder + "/").c_str());
        FileSetUserFolder("data/");

        ASSERT_TRUE(GraphicsStart());
        // Pointer positions are kept inside the video size.
        DisplayReset();
        SetVideoMode(240, 320, 16, DisplayModeWindowed);
        GameScreensReset();
        OptionValuesReset();
        Game = GameSession{};
        PlayerName[0] = 0;
        ASSERT_TRUE(StartUpLoading());
        Frames(16);  // past the first fade
    }

    void TearDown() override {
        FileCloseAll();
        TouchRegionsFree();
        FontTableDestroy();
        ImageTableDestroy();
        SettingsClear();
        ModuleDirectorySet("");
        DisplayReset();
        PlatformInstall(nullptr);
        TempFolderRemove(folder);
    }

    void WriteFile(const char* name, const std::string& text) const {
        ASSERT_TRUE(WriteWholeFile(folder + "/data/" + name, text)) << name;
    }

    std::string ReadFile(const char* name) const { return ReadWholeText(folder + "/data/" + name); }

    // Runs frames, 23 ms apart on the clock.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            RunScreenFrame();
            platform.now += 23;
        }
    }

    // Moves the stylus to (x, y), presses and lifts it, one frame each.
    void Tap(int x, int y) {
        OnPointerMove(x, y, false, false);
        OnPointerDown(0);
        Frames(1);
        OnPointerUp(0);
        Frames(2);
    }

    static int Current() { return Screens.currentScreen; }
    static const MenuButton& Button(int i) { return Buttons.button[i]; }
};
