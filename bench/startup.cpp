// Start-up time: the headless program from launch to its first presented frame, and the
// start-up loading alone (packages, cutting, font, sounds, scores) inside this process.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/clock.h"
#include "core/files.h"
#include "core/memory_pool.h"
#include "core/platform_services.h"
#include "core/settings_store.h"
#include "frontend/frontend.h"
#include "graphics/font.h"
#include "graphics/image_table.h"
#include "graphics/pixel_format.h"
#include "shell/display.h"
#include "shell/input.h"
#include "ui/screen_manager.h"

// Shared with the tests (bench programs do not have tests/ on their include path).
#include "support/graphics_setup.h"
#include "support/temp_program_folder.h"

extern char** environ;

namespace {

// A program folder whose data/ links the built packages and sound archive; "" when it cannot be made.
std::string MakeProgramFolder() {
    std::string folder = TempProgramFolderMake("zk_bench_startup");
    if (!folder.empty() && !ShippedDataLink(folder)) {
        TempFolderRemove(folder);
        folder.clear();
    }
    return folder;
}

// The whole program: process start, configuration, display, start-up loading, the first
// frame presented, and the close that --max-frames 1 asks for after it.
void BM_ProgramToFirstFrame(benchmark::State& state) {
    const std::string folder = MakeProgramFolder();
    const std::string program = std::string(ZK_DATA_DIR) + "/../zentile";
    if (folder.empty() || access(program.c_str(), X_OK) != 0) {
        state.SkipWithError("no program folder or no zentile beside data/");
        return;
    }
    std::string args[] = {program, "--headless", "--program-dir", folder, "--max-frames", "1"};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(),
                    args[4].data(), args[5].data(), nullptr};
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            break;
        }
    }
    TempFolderRemove(folder);
}
BENCHMARK(BM_ProgramToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// StartUpLoading alone, on tables made afresh for every run.
void BM_StartUpLoading(benchmark::State& state) {
    const std::string folder = MakeProgramFolder();
    if (folder.empty()) {
        state.SkipWithError("no program folder");
        return;
    }
    ModuleDirectorySet((folder + "/").c_str());
    FileSetUserFolder("data/");
    DisplayReset();
    SetVideoMode(240, 320, 16, DisplayModeWindowed);
    for (auto _ : state) {
        state.PauseTiming();
        GraphicsStart();
        InputReset();
        ScreenManagerReset();
        SetScreenGeometry(240, 320, 16, 1);
        SetScreenOptionFlags(ScreenOptionKeyImages);
        state.ResumeTiming();

        benchmark::DoNotOptimize(StartUpLoading());
        RunScreenFrame();

        state.PauseTiming();
        FontTableDestroy();
        ImageTableDestroy();
        HighScoresClear();
        SettingsClear();
        PoolReleaseAll();
        state.ResumeTiming();
    }
    ModuleDirectorySet("");
    TempFolderRemove(folder);
}
BENCHMARK(BM_StartUpLoading)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
