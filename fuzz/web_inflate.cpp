// Fuzzes the browser build's own inflate: any bytes give a result, and it
// never reads past the input or writes past the room it was given.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/web/web_inflate.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The first two bytes choose the room, as a package's header would.
    const size_t room = (size_t(data[0]) << 8 | data[1]) * 4;
    std::vector<uint8_t> out(room);
    size_t length = room;
    WebInflate(out.data(), &length, data + 2, size - 2);
    if (length > room) __builtin_trap();
    return 0;
}
