// Fuzzes the saved-game loader, with the recording a saved game keeps after its image. The first byte chooses how the rest is offered: when its bits 1 to 3
// are clear, the whole way through the file "zentback.dat", sealed with a valid digest trailer when
// bit 0 is clear too (so the value checks behind the trailer see it) or left as it stands; otherwise
// straight into the snapshot buffer, behind the file and its digest check, where a fuzzer's input
// costs no write, no reads and no digests. A game that loads is played for a while.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/clock.h"
#include "core/files.h"
#include "core/game_files.h"
#include "core/platform_services.h"
#include "rules/game_play.h"
#include "rules/game_resume.h"
#include "rules/board.h"
#include "rules/time_limit.h"
#include "rules/fits.h"
#include "rules/move_rules.h"
#include "rules/saved_game.h"
#include "platform/headless/headless_host.h"
#include "core/random.h"

// Set-up shared by the fuzz targets, which do not have tests/ on their include path.
#include "support/fuzz_program_folder.h"

namespace {

HeadlessHost host;  // a clock that moves only when the target sleeps
std::string folder;

// Offers the image through the file, as "Continue Last Game" does (the recording after the image
// read, played again and compared with the game); whether it loaded.
bool LoadThroughTheFile(const uint8_t* image, size_t size, bool seal) {
    FILE* f = fopen((folder + "/data/zentback.dat").c_str(), "wb");
    if (!f) abort();
    if (size) fwrite(image, 1, size, f);
    fclose(f);
    if (seal) FileAppendDigest(GameFileName(GameFileSavedGame));
    const bool offered = SavedGameAvailable();
    if (GameResume() != offered) abort();  // the file did not change in between
    return offered;
}

// Puts the image (cut or padded with zeros to a whole one) into the snapshot buffer and restores it.
bool LoadFromMemory(const uint8_t* image, size_t size) {
    if (!DiscardSnapshot()) abort();
    uint8_t* buffer = SnapshotBuffer();
    const size_t n = size < SnapshotSize ? size : SnapshotSize;
    memcpy(buffer, image, n);
    memset(buffer + n, 0, SnapshotSize - n);
    return RestoreSnapshot();
}

// Plays a loaded game by the moves that follow its image in the input, three bytes a move: a dispenser
// to take from (its top bit turns the shape a quarter first) and a column and a row to set it at, a
// little off the board too. Between moves the game steps, points and the time limit run as the
// In Game screen runs them; even without moves they run for a second. The rules' own choice of
// moves (the example player) searches every placement and would cost many times the loader.
void PlayMoves(const uint8_t* moves, size_t count) {
    constexpr size_t MoveLimit = 4;
    // As a continued game starts: the fit flags worked out and the time limit started now. (Left at
    // zero, the limit of every input would have run out long ago on the clock that runs on across
    // inputs, and each would begin by dealing a shape, which no continued game does; a short limit
    // in the image still runs out within the first steps.)
    UpdateFitFlags();
    Game.timerStart = NowMs();
    Game.lastStepTime = Game.timerStart;
    for (size_t move = 0; move <= MoveLimit; ++move) {
        for (int step = 0; step < 3; ++step) {
            SleepMs(81);
            ++Game.playTicks;
            StepBoardAnimations();
            MovePendingPoints();
            if (RunTimeLimit(CountShapesPresent()) == TimeLimitGameOver) return;
        }
        if (3 * move + 3 > count || move == MoveLimit) return;
        const uint8_t* m = moves + 3 * move;
        SwapWithDispenser(m[0] % DispenserCount);
        if (m[0] & 0x80) ShapeRotateClockwise(&Game.held);
        PlaceHeldShape(m[1] % 12 - 2, m[2] % 12 - 2);
    }
}

// Seeds the game's generator with the input's size, as RngSeed(size) would: each input plays the same game
// every time it runs. Seeding fills the whole lag table, a good part of an input's cost, so each
// size's seeded state is kept and copied.
void SeedForSize(size_t size) {
    constexpr size_t Kept = 8192;
    static Rng* seeded = new Rng[Kept];
    static bool* done = new bool[Kept]();
    if (size >= Kept) {
        RngSeed(&Game.rng, static_cast<int32_t>(size));
        return;
    }
    if (!done[size]) {
        RngSeed(&seeded[size], static_cast<int32_t>(size));
        done[size] = true;
    }
    Game.rng = seeded[size];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HostSetCurrent(&host);
    folder = FuzzProgramFolderInstall("zk_fuzz_saved_game");
    if (folder.empty() || !DiscardSnapshot()) {
        fprintf(stderr, "fuzz_saved_game: cannot make a temporary program folder or the snapshot buffer\n");
        abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool seal = (data[0] & 1) == 0;
    const bool throughFile = (data[0] & 0x0e) == 0;

    Game = GameSession{};
    SeedForSize(size);
    const bool loaded = throughFile ? LoadThroughTheFile(data + 1, size - 1, seal) : LoadFromMemory(data + 1, size - 1);
    if (!loaded) return 0;

    // Whatever loaded must play: the moves the input brings after the image.
    const size_t image = 1 + SnapshotSize;
    PlayMoves(size > image ? data + image : nullptr, size > image ? size - image : 0);
    WipeBoard();
    for (int step = 0; step < 30; ++step) StepBoardAnimations();
    return 0;
}
