// Game-rules benchmarks: fit flags of six shapes, the example player's placement search, and whole example games.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "core/clock.h"
#include "core/files.h"
#include "core/platform_services.h"
#include "platform/headless/headless_host.h"
#include "rules/game_play.h"
#include "rules/board.h"
#include "rules/dealer.h"
#include "rules/example_player.h"
#include "rules/fits.h"
#include "rules/game_start.h"
#include "rules/move_rules.h"
#include "core/random.h"

// Shared with the tests (bench programs do not have tests/ on their include path).
#include "support/temp_program_folder.h"

namespace {

// A board about half full of boxes and blockers, the same every run.
void BusyBoard() {
    Seed(2024);
    for (BoardCell& c : Game.board.cells) {
        c = BoardCell{};
        if (RandomBelow(100) < 50) c.content = static_cast<int8_t>(1 + RandomBelow(7));
    }
}

void SixShapes() {
    const int patterns[6] = {0, 11, 36, 58, 66, 70};  // from the single box to the 4 by 4 block
    for (int i = 0; i < 6; ++i) {
        Shape& s = i < DispenserCount ? Game.dispensers[i] : Game.held;
        s = Shape{};
        s.present = 1;
        s.pattern = static_cast<int8_t>(patterns[i]);
        for (int j = 0; j < ShapeCellCount; ++j) s.cells[j] = ShapePatterns[patterns[i]][j];
        ShapeUpdateExtents(&s);
        ShapeFindPivot(&s);
    }
}

void BM_UpdateFitFlagsBusyBoard(benchmark::State& state) {
    Game = GameSession{};
    BusyBoard();
    SixShapes();
    for (auto _ : state) benchmark::DoNotOptimize(UpdateFitFlags());
}
BENCHMARK(BM_UpdateFitFlagsBusyBoard);

// The empty board is the worst case: every placement of every turn fits, so
// every row of every shape is tested.
void BM_UpdateFitFlagsEmptyBoard(benchmark::State& state) {
    Game = GameSession{};
    SixShapes();
    for (auto _ : state) benchmark::DoNotOptimize(UpdateFitFlags());
}
BENCHMARK(BM_UpdateFitFlagsEmptyBoard);

void BM_FindBestPlacement(benchmark::State& state) {
    Game = GameSession{};
    BusyBoard();
    for (int i = 20; i < 40; ++i) Game.board.cells[i].content = CellEmpty;  // room for the shape
    SixShapes();
    Shape shape = Game.dispensers[1];  // the row of four
    int x0 = 0, y0 = 0;
    for (auto _ : state) benchmark::DoNotOptimize(FindBestPlacement(&shape, &x0, &y0));
}
BENCHMARK(BM_FindBestPlacement);

// Whole example games (to no move left or 61 placements) on 23 ms frames of a
// virtual clock; the
// items processed are games, so items_per_second is games per second.
void BM_ExampleGame(benchmark::State& state) {
    HeadlessHost host;  // its clock moves only when the program sleeps
    HostSetCurrent(&host);
    ClockTakeTickBase();
    // Every start erases the saved game: keep that file in a folder of our own.
    const std::string folder = TempProgramFolderMake("zk_bench_rules");
    ModuleDirectorySet(folder.c_str());
    int seed = 1;
    int64_t placements = 0;
    for (auto _ : state) {
        Game = GameSession{};
        ExampleHand hand;
        RngSeed(&Game.rng, seed++);
        Game.difficulty = DifficultyExample;
        StartGame(false);
        StartExample(0);
        DealShape();
        for (int frame = 0; frame < 200000; ++frame) {
            SleepMs(23);
            if (ExamplePlayFrame(&hand) != ExampleFramePlaying) break;
        }
        placements += Game.shapesPlaced;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["placements_per_game"] =
        benchmark::Counter(static_cast<double>(placements) / static_cast<double>(state.iterations()));
    HostSetCurrent(nullptr);
    ModuleDirectorySet("");
    TempFolderRemove(folder);
}
BENCHMARK(BM_ExampleGame)->Unit(benchmark::kMillisecond);

}  // namespace
