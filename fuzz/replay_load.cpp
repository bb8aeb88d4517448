// Fuzz target: the replay reader, and playing again whatever it accepts.
//
// The input's last four bytes are set to the check of the rest before it is
// read, so the fuzzer gets past the check and into the layout; a replay it
// accepts is played through, when short enough to play in a moment.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/headless/headless_host.h"
#include "rules/replay.h"

namespace {

HeadlessHost host;

uint32_t Fnv(const uint8_t* p, size_t n) {
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    HostSetCurrent(&host);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    if (size > 8 && (data[0] & 1) == 0) {
        const uint32_t check = Fnv(bytes.data(), size - 4);
        std::memcpy(bytes.data() + size - 4, &check, 4);
    }
    GameRecording& replay = ReplayScratch();
    const char* reason = nullptr;
    if (!ReplayDecode(bytes.data(), static_cast<uint32_t>(bytes.size()), &replay, &reason)) {
        if (!reason || !*reason) abort();  // a refusal always says why
        return 0;
    }
    if (replay.moveCount <= 400 && replay.endTime <= 10u * 60 * 1000) ReplayVerify(replay);
    return 0;
}
