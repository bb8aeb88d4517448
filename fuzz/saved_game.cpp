// Fuzzes the saved-game loader: the first byte chooses whether the rest is sealed with a valid
// digest trailer (so the value checks behind the trailer see it) or written as it stands; the
// file "zentback.dat" is then offered and loaded, and a game that loads is played for a while.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/clock.h"
#include "core/files.h"
#include "core/game_files.h"
#include "core/platform_services.h"
#include "rules/board.h"
#include "rules/dealer.h"
#include "rules/example_player.h"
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

bool Prepare() {
    HostSetCurrent(&host);
    folder = FuzzProgramFolderInstall("zk_fuzz_saved_game");
    return !folder.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Prepare();
    if (!ready || size == 0) return 0;
    const bool seal = (data[0] & 1) == 0;
    FILE* f = fopen((folder + "/data/zentback.dat").c_str(), "wb");
    if (!f) return 0;
    if (size > 1) fwrite(data + 1, 1, size - 1, f);
    fclose(f);
    if (seal) FileAppendDigest(GameFileName(GameFileSavedGame));

    Game = GameSession{};
    Seed(static_cast<int32_t>(size));
    const bool offered = SavedGameAvailable();
    if (LoadSavedGame() != offered) abort();  // the file did not change in between
    if (!offered) return 0;

    // Whatever loaded must play: a few seconds of the example player.
    StartExample(0);
    UpdateFitFlags();
    DealShape();
    for (int frame = 0; frame < 300; ++frame) {
        SleepMs(23);
        if (ExamplePlayFrame() != ExampleFramePlaying) break;
    }
    WipeBoard();
    for (int step = 0; step < 30; ++step) StepBoardAnimations();
    return 0;
}
