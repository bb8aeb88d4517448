// Fuzzes the scores-file reader: every input is read as a scores image in memory, and whatever
// reads must write out and read back to the very same table. One input in thirty-two (by its size)
// also goes the whole way through the file: written as "scores.khs", sealed with a valid digest
// trailer so that the parser behind the check sees it, loaded, saved and loaded again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/files.h"
#include "core/platform_services.h"
#include "frontend/frontend.h"

// Set-up shared by the fuzz targets, which do not have tests/ on their include path.
#include "support/fuzz_program_folder.h"

namespace {

std::string folder;
std::vector<uint8_t> first, second;

// The table written out with a fixed variation; empty when it does not write.
void WriteTable(std::vector<uint8_t>& out) {
    out.assign(HighScoresImageSize(), 0);
    out.resize(HighScoresWriteImage(out.data(), out.size(), 0));
}

void ThroughTheFile(const uint8_t* data, size_t size) {
    FILE* f = fopen((folder + "/data/scores.khs").c_str(), "wb");
    if (!f) abort();
    if (size) fwrite(data, 1, size, f);
    fclose(f);
    FileAppendDigest("scores.khs");
    HighScoresClear();
    if (HighScoresLoad("scores.khs")) {
        HighScoresSave("scores.khs");
        if (!HighScoresLoad("scores.khs")) abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    folder = FuzzProgramFolderInstall("zk_fuzz_scores");
    if (folder.empty()) {
        fprintf(stderr, "fuzz_high_scores_load: cannot make a temporary program folder\n");
        abort();
    }
    HighScoresSetSize(30);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HighScoresClear();
    if (HighScoresReadImage(data, size)) {
        WriteTable(first);
        if (first.empty()) abort();
        HighScoresClear();
        if (!HighScoresReadImage(first.data(), first.size())) abort();
        WriteTable(second);
        if (second != first) abort();
    }
    if (size % 32 == 0) ThroughTheFile(data, size);
    HighScoresClear();
    return 0;
}
