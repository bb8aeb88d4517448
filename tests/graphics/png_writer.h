// A small PNG writer for test pictures: a 16-bit slot in the 565 layout as 8-bit RGB, zlib inside.
#pragma once

#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/image_table.h"

namespace png_detail {
inline void U32(std::vector<uint8_t>& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<uint8_t>(v >> s));
}
inline void Chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    U32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    U32(out, static_cast<uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start))));
}
}  // namespace png_detail

// Writes slot as an RGB PNG; false when the slot is not a 16-bit picture or the file fails.
inline bool WritePng(uint32_t slot, const std::string& path) {
    if (ImageBytesPerPixel(slot) != 2) return false;
    const int w = ImageWidth(slot), h = ImageHeight(slot);
    const Colour* p = ImagePixels16(slot);
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(h) * (w * 3 + 1));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < w; ++x) {
            uint8_t r, g, b;
            ColourToRGB(p[y * w + x], &r, &g, &b);
            // Spread the channel over the full range so white is white.
            raw.push_back(static_cast<uint8_t>(r | r >> 5));
            raw.push_back(static_cast<uint8_t>(g | g >> 6));
            raw.push_back(static_cast<uint8_t>(b | b >> 5));
        }
    }
    uLongf packedLength = compressBound(raw.size());
    std::vector<uint8_t> packed(packedLength);
    if (compress(packed.data(), &packedLength, raw.data(), raw.size()) != Z_OK) return false;
    packed.resize(packedLength);
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    png_detail::U32(header, static_cast<uint32_t>(w));
    png_detail::U32(header, static_cast<uint32_t>(h));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    png_detail::Chunk(out, "IHDR", header);
    png_detail::Chunk(out, "IDAT", packed);
    png_detail::Chunk(out, "IEND", {});
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}
