// Fuzzes the music loader: any bytes as a music file, checked as Ogg pages, opened by the
// decoder and played round its loop. One input in two has its page checksums made good first,
// so the decoder behind the page check sees damaged pages too, not only the check itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "sound/vorbis_stream.h"

namespace {

uint32_t Crc(const uint8_t* data, size_t length, uint32_t crc) {
    for (size_t i = 0; i < length; ++i) {
        crc ^= static_cast<uint32_t>(data[i]) << 24;
        for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Rewrites the checksum of every whole page found from the start.
void FixChecksums(std::vector<uint8_t>& f) {
    size_t at = 0;
    while (at + 27 <= f.size() && std::memcmp(&f[at], "OggS", 4) == 0) {
        const size_t segments = f[at + 26];
        if (at + 27 + segments > f.size()) return;
        size_t size = 27 + segments;
        for (size_t i = 0; i < segments; ++i) size += f[at + 27 + i];
        if (at + size > f.size()) return;
        std::memset(&f[at + 22], 0, 4);
        const uint32_t crc = Crc(&f[at], size, 0);
        for (int i = 0; i < 4; ++i) f[at + 22 + i] = static_cast<uint8_t>(crc >> (8 * i));
        at += size;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 256 * 1024) return 0;
    // An exact copy, so that a read past the image's end is caught.
    std::vector<uint8_t> image(data + 1, data + size);
    if (data[0] & 1) FixChecksums(image);
    static std::vector<uint8_t> work(VorbisWorkBytes);
    VorbisStream stream;
    const char* failure = nullptr;
    if (VorbisOpen(&stream, image.data(), static_cast<uint32_t>(image.size()), work.data(), &failure)) {
        // Round the loop once and a little further, a block at a time as the player reads.
        int16_t block[256];
        const uint32_t want = stream.length < 20000 ? stream.length + 512 : 20000;
        for (uint32_t got = 0; got < want;) {
            const uint32_t n = VorbisRead(&stream, block, 256);
            if (n == 0) break;
            got += n;
        }
        VorbisClose(&stream);
    }
    return 0;
}
