// Fuzzes the scores-file loader: every input is written as "scores.khs", sealed with a
// valid digest trailer so that the parser behind the check sees it, and loaded.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/files.h"
#include "core/platform_services.h"
#include "frontend/frontend.h"

// Set-up shared by the fuzz targets, which do not have tests/ on their include path.
#include "support/fuzz_program_folder.h"

namespace {

std::string folder;

bool Prepare() {
    folder = FuzzProgramFolderInstall("zk_fuzz_scores");
    return !folder.empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Prepare();
    if (!ready) return 0;
    HighScoresReadImage(data, size);

    FILE* f = fopen((folder + "/data/scores.khs").c_str(), "wb");
    if (!f) return 0;
    if (size) fwrite(data, 1, size, f);
    fclose(f);
    FileAppendDigest("scores.khs");
    HighScoresSetSize(30);
    HighScoresClear();
    if (HighScoresLoad("scores.khs")) {
        // Whatever loaded must save and load again.
        HighScoresSave("scores.khs");
        if (!HighScoresLoad("scores.khs")) abort();
    }
    HighScoresClear();
    return 0;
}
