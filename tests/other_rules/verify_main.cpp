// zentile_other_rules: --verify-replay on a copy of the rules with one rule changed (each cell of a
// cleared line is worth one point more), built only for the tests of replays across versions.
#include <cstdio>

#include "platform/headless/headless_host.h"
#include "rules/replay.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zentile_other_rules REPLAY\n");
        return 2;
    }
    HeadlessHost host;
    HostSetCurrent(&host);
    const char* reason = nullptr;
    GameRecording& replay = ReplayScratch();
    if (!ReplayLoad(argv[1], false, &replay, &reason)) {
        std::fprintf(stderr, "zentile: %s: %s, not played\n", argv[1], reason);
        return 1;
    }
    const ReplayCheck check = ReplayVerify(replay);
    if (check.ok) {
        std::printf("%d\n", static_cast<int>(check.finalScore));
        return 0;
    }
    std::fprintf(stderr, "zentile: %s: out of step at move %u of %u\n", argv[1], check.badMove, replay.moveCount);
    return 1;
}
