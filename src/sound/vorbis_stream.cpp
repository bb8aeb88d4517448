// The Ogg page and header checks, and reading the stream through stb_vorbis.
#include "sound/vorbis_stream.h"

#include <cstring>
#include <vector>

// stb_vorbis's interface; its body is compiled in vorbis_decoder.cpp.
#define STB_VORBIS_NO_STDIO 1
#define STB_VORBIS_NO_PUSHDATA_API 1
#define STB_VORBIS_HEADER_ONLY 1
#include <stb_vorbis.h>

namespace {

// The Ogg checksum: CRC-32 with the polynomial 0x04C11DB7, not reflected, starting at 0.
uint32_t OggCrc(const uint8_t* data, uint32_t length, uint32_t crc) {
    static const auto table = [] {
        struct Table {
            uint32_t v[256];
        } t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t r = i << 24;
            for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
            t.v[i] = r;
        }
        return t;
    }();
    for (uint32_t i = 0; i < length; ++i) crc = (crc << 8) ^ table.v[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

uint32_t LoadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The stream's first packets (identification and comments), put together from
// the pages' segments; false when the image ends before they do. The pages
// have been checked already.
bool FirstPackets(const uint8_t* image, uint32_t length, std::vector<uint8_t> (&packets)[2]) {
    int packet = 0;
    for (uint32_t at = 0; at + 27 <= length && packet < 2;) {
        const uint32_t segments = image[at + 26];
        const uint8_t* lacing = image + at + 27;
        uint32_t body = at + 27 + segments;
        for (uint32_t i = 0; i < segments && packet < 2; ++i) {
            packets[packet].insert(packets[packet].end(), image + body, image + body + lacing[i]);
            body += lacing[i];
            if (lacing[i] < 255) ++packet;  // a segment shorter than 255 ends its packet
        }
        uint32_t size = 27 + segments;
        for (uint32_t i = 0; i < segments; ++i) size += lacing[i];
        at += size;
    }
    return packet == 2;
}

// Checks the two header packets the decoder trusts: the identification (one
// or two channels at 8000 to 48000 Hz, block sizes the format allows) and the
// comments, whose every length must lie inside the packet. The decoder takes
// those lengths as they stand, and a false one makes it write outside what
// it allocated.
bool HeadersValid(const uint8_t* image, uint32_t length) {
    std::vector<uint8_t> packets[2];
    if (!FirstPackets(image, length, packets)) return false;
    const std::vector<uint8_t>& id = packets[0];
    if (id.size() < 30 || id[0] != 1 || std::memcmp(&id[1], "vorbis", 6) != 0 || LoadU32(&id[7]) != 0) return false;
    const uint32_t rate = LoadU32(&id[12]);
    const int small = id[28] & 15, large = id[28] >> 4;
    if (id[11] < 1 || id[11] > 2 || rate < 8000 || rate > 48000 || small < 6 || large > 13 || small > large ||
        (id[29] & 1) == 0)
        return false;
    const std::vector<uint8_t>& c = packets[1];
    if (c.size() < 7 || c[0] != 3 || std::memcmp(&c[1], "vorbis", 6) != 0) return false;
    size_t at = 7;
    const auto fits = [&](size_t bytes) { return c.size() - at >= bytes; };
    if (!fits(4)) return false;
    uint32_t n = LoadU32(&c[at]);
    at += 4;
    if (!fits(n)) return false;  // the vendor
    at += n;
    if (!fits(4)) return false;
    const uint32_t comments = LoadU32(&c[at]);
    at += 4;
    for (uint32_t i = 0; i < comments; ++i) {
        if (!fits(4)) return false;
        n = LoadU32(&c[at]);
        at += 4;
        if (!fits(n)) return false;
        at += n;
    }
    return fits(1) && (c[at] & 1) != 0;  // the framing bit
}

}  // namespace

bool VorbisPagesValid(const uint8_t* image, uint32_t length) {
    if (image == nullptr || length == 0) return false;
    uint32_t at = 0, serial = 0, pages = 0;
    bool ended = false;
    while (at < length) {
        if (ended) return false;  // bytes after the stream's last page
        const uint32_t left = length - at;
        const uint8_t* page = image + at;
        if (left < 27 || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0) return false;
        const uint8_t flags = page[5];
        const uint32_t segments = page[26];
        if (left < 27 + segments) return false;
        uint32_t body = 0;
        for (uint32_t i = 0; i < segments; ++i) body += page[27 + i];
        const uint32_t size = 27 + segments + body;
        if (left < size) return false;
        const bool first = pages == 0;
        if (first != ((flags & 2) != 0)) return false;  // the first page, and only it, begins the stream
        if (first) serial = LoadU32(page + 14);
        if (LoadU32(page + 14) != serial) return false;  // one stream only
        // The checksum covers the page with its own field read as zero.
        const uint8_t zeros[4] = {0, 0, 0, 0};
        uint32_t crc = OggCrc(page, 22, 0);
        crc = OggCrc(zeros, 4, crc);
        crc = OggCrc(page + 26, size - 26, crc);
        if (crc != LoadU32(page + 22)) return false;
        ended = (flags & 4) != 0;
        at += size;
        ++pages;
    }
    return ended;
}

bool VorbisOpen(VorbisStream* stream, const uint8_t* image, uint32_t length, uint8_t* work, const char** failure) {
    *stream = VorbisStream{};
    const char* reason = nullptr;
    if (length > VorbisMaxFileBytes) {
        reason = "too large for a music file";
    } else if (!VorbisPagesValid(image, length)) {
        reason = "damaged (not whole Ogg pages with good checksums)";
    } else if (!HeadersValid(image, length)) {
        reason = "not Ogg Vorbis of one or two channels at 8000 to 48000 Hz";
    } else {
        stb_vorbis_alloc alloc{reinterpret_cast<char*>(work), static_cast<int>(VorbisWorkBytes)};
        int error = 0;
        stb_vorbis* v = stb_vorbis_open_memory(image, static_cast<int>(length), &error, &alloc);
        if (v == nullptr) {
            reason = error == VORBIS_outofmem ? "needs more decoder memory than music is given" : "not Ogg Vorbis";
        } else {
            const stb_vorbis_info info = stb_vorbis_get_info(v);
            const unsigned int samples = stb_vorbis_stream_length_in_samples(v);
            if (info.channels < 1 || info.channels > 2 || info.sample_rate < 8000 || info.sample_rate > 48000) {
                reason = "not one or two channels at 8000 to 48000 Hz";
            } else if (samples == 0 || samples > info.sample_rate * 600u) {
                reason = "of no length, or longer than ten minutes";
            } else {
                stream->decoder = v;
                stream->sampleRate = info.sample_rate;
                stream->channels = static_cast<uint32_t>(info.channels);
                stream->length = samples;
            }
            if (stream->decoder == nullptr) stb_vorbis_close(v);
        }
    }
    if (failure) *failure = reason;
    return reason == nullptr;
}

uint32_t VorbisRead(VorbisStream* stream, int16_t* out, uint32_t frames) {
    if (stream->decoder == nullptr) return 0;
    uint32_t done = 0;
    bool rewound = false;  // a stream that yields nothing straight after a rewind is stuck
    while (done < frames) {
        // The planar call: it mixes a stereo file down to one channel, where the
        // interleaved one would write two channels into a buffer of one.
        short* channel = out + done;
        const int got = stb_vorbis_get_samples_short(stream->decoder, 1, &channel, static_cast<int>(frames - done));
        if (got > 0) {
            done += static_cast<uint32_t>(got);
            rewound = false;
            continue;
        }
        if (rewound || !stb_vorbis_seek_start(stream->decoder)) break;
        rewound = true;
    }
    return done;
}

void VorbisClose(VorbisStream* stream) {
    if (stream->decoder) stb_vorbis_close(stream->decoder);
    *stream = VorbisStream{};
}
