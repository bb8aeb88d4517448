// One save of each player file as the game makes it: the whole image to a temporary file,
// fsync, rename over the old file, fsync of the folder. Run in a folder under /tmp, so the
// figures are those of the disk (or memory file system) behind it.
#include <benchmark/benchmark.h>

#include <string>

#include "core/files.h"
#include "core/game_files.h"
#include "core/platform_services.h"
#include "core/random.h"
#include "core/settings_store.h"
#include "frontend/frontend.h"
#include "rules/saved_game.h"

// Shared with the tests (bench programs do not have tests/ on their include path).
#include "../tests/support/temp_program_folder.h"

namespace {

// A program folder whose user folder is data/, for the whole run.
struct BenchFolder {
    std::string folder = TempProgramFolderMake("zk_bench_files");
    BenchFolder() {
        ModuleDirectorySet(folder.c_str());
        FileSetUserFolder("data/");
    }
    ~BenchFolder() {
        ModuleDirectorySet("");
        TempFolderRemove(folder);
    }
};

// The settings a played game holds: the options, the counters, the hint counts.
void BM_SaveSettings(benchmark::State& state) {
    BenchFolder folder;
    LoadSettings();
    RegisterGameTips();
    SaveTipCounts();
    for (auto _ : state) {
        if (!SaveSettings()) state.SkipWithError("the settings were not saved");
    }
}
BENCHMARK(BM_SaveSettings)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The table of 30 invented entries, sealed.
void BM_SaveScores(benchmark::State& state) {
    BenchFolder folder;
    Seed(1);
    HighScoresSetSize(30);
    HighScoresClear();
    HighScoresFillDefaults(250, 600);
    for (auto _ : state) {
        if (!HighScoresSave(GameFileName(GameFileScores))) state.SkipWithError("the scores were not saved");
    }
}
BENCHMARK(BM_SaveScores)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The 968-byte game image, sealed.
void BM_SaveGame(benchmark::State& state) {
    BenchFolder folder;
    DiscardSnapshot();
    const uint8_t* image = SnapshotBuffer();
    for (auto _ : state) {
        if (!FileReplace(GameFileName(GameFileSavedGame), FileWriteUser, image, SnapshotSize, true))
            state.SkipWithError("the game was not saved");
    }
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
