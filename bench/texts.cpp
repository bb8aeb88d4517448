// The cost of the texts: a frame of the text-heaviest screens (instructions, options, game over with
// the keyboard) drawn through the message table in English and in two translations, and the
// choice of a language (its catalogue read and every entry looked up).
#include <benchmark/benchmark.h>

#include <string>

#include "core/catalogue.h"
#include "core/files.h"
#include "core/language.h"
#include "core/memory_pool.h"
#include "core/option_values.h"
#include "core/settings_store.h"
#include "frontend/frontend.h"
#include "graphics/font.h"
#include "graphics/image_table.h"
#include "rules/board.h"
#include "scene/screen_ids.h"
#include "shell/display.h"
#include "shell/input.h"
#include "ui/screen_manager.h"

#include "support/graphics_setup.h"
#include "support/temp_program_folder.h"

namespace {

// The game as start-up makes it on the built data, in the language given (an index of the
// shipped languages); false when it cannot start.
struct Game {
    std::string folder;
    bool Start(int language) {
        folder = TempProgramFolderMake("zk_bench_texts");
        if (folder.empty() || !ShippedDataLink(folder)) return false;
        ModuleDirectorySet((folder + "/").c_str());
        FileSetUserFolder("data/");
        DisplayReset();
        SetVideoMode(240, 320, 16, DisplayModeWindowed);
        GraphicsStart();
        InputReset();
        ScreenManagerReset();
        SetScreenGeometry(240, 320, 16, 1);
        SetScreenOptionFlags(ScreenOptionKeyImages);
        if (!StartUpLoading()) return false;
        OptionValues[OptionLanguage] = language + 1;
        ApplyLanguageOption();
        return LanguageCurrent() == language;
    }
    ~Game() {
        CatalogueClear();
        FontTableDestroy();
        ImageTableDestroy();
        HighScoresClear();
        SettingsClear();
        PoolReleaseAll();
        ModuleDirectorySet("");
        TempFolderRemove(folder);
    }
};

// One frame of a screen, again and again; the argument picks the language.
void ScreenFrames(benchmark::State& state, int screen, uint8_t argument) {
    Game game;
    if (!game.Start(int(state.range(0)))) {
        state.SkipWithError("the game did not start in that language");
        return;
    }
    if (screen == ScreenGameOver) {
        ::Game = GameSession{};
        ::Game.playerControlled = true;
        ::Game.score = 2000000000;  // a new high score: the keyboard shows
    }
    SwitchScreen(screen, argument, false);
    for (int i = 0; i < 20; ++i) RunScreenFrame();
    for (auto _ : state) RunScreenFrame();
    state.SetLabel(Languages[state.range(0)].code);
}

void BM_InstructionsFrame(benchmark::State& state) { ScreenFrames(state, ScreenInstructions, 0); }
void BM_OptionsFrame(benchmark::State& state) { ScreenFrames(state, ScreenOptions, 0); }
void BM_GameOverKeyboardFrame(benchmark::State& state) { ScreenFrames(state, ScreenGameOver, 0); }
BENCHMARK(BM_InstructionsFrame)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OptionsFrame)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameOverKeyboardFrame)->Arg(0)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

// Choosing a language at start-up or from the options: its catalogue read and checked, every
// entry of the table looked up, the hints given its texts.
void BM_ChooseLanguage(benchmark::State& state) {
    Game game;
    if (!game.Start(0)) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        OptionValues[OptionLanguage] = int(state.range(0)) + 1;
        ApplyLanguageOption();
        benchmark::DoNotOptimize(CatalogueTranslatedCount());
    }
    state.SetLabel(Languages[state.range(0)].code);
}
BENCHMARK(BM_ChooseLanguage)->Arg(1)->Arg(10)->Unit(benchmark::kMicrosecond);

}  // namespace
