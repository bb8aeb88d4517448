// Test helpers: read the built data/ files back the way the game sees them.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace data_reader {

inline std::string DataPath(const std::string& name) {
    const char* dir = std::getenv("ZK_DATA_DIR");
    return std::string(dir ? dir : ZK_DATA_DIR) + "/" + name;
}

inline std::vector<uint8_t> ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    return bytes;
}

inline uint32_t BE16(const uint8_t* p) { return static_cast<uint32_t>(p[0] << 8 | p[1]); }
inline uint32_t BE32(const uint8_t* p) { return BE16(p) << 16 | BE16(p + 2); }
inline uint32_t LE16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
inline uint32_t LE32(const uint8_t* p) { return LE16(p) | LE16(p + 2) << 16; }

// A package as the 565 game sees it after loading: dithered 16-bit pixels,
// plus the header fields for format checks.
struct Picture {
    bool ok = false;
    std::string error;
    int width = 0, height = 0, bits = 0, compression = 0;
    std::vector<uint16_t> pixels;

    uint16_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline uint16_t Pack565(int r, int g, int b) {
    return static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}
inline void Unpack565(uint16_t c, int& r, int& g, int& b) {
    r = (c >> 11) << 3;
    g = ((c >> 5) & 63) << 2;
    b = (c & 31) << 3;
}
inline const uint16_t kKey565 = Pack565(128, 0, 168);

// Parses a ".kvp" image and converts it to 565 with the loader's error diffusion.
inline Picture ParsePackage(const std::vector<uint8_t>& file) {
    Picture pic;
    if (file.size() < 16) return pic.error = "short header", pic;
    if (file[0] != 'K' || file[1] != 'V' || file[2] != 'P' || file[3] != '1') return pic.error = "magic", pic;
    pic.width = static_cast<int>(BE16(&file[6]));
    pic.height = static_cast<int>(BE16(&file[8]));
    pic.bits = file[10];
    pic.compression = file[11];
    uint32_t size = BE32(&file[12]);
    if (pic.bits != 24) return pic.error = "not 24 bits", pic;
    if (file.size() != 16 + static_cast<size_t>(size)) return pic.error = "size field", pic;
    std::vector<uint8_t> rgb(static_cast<size_t>(pic.width) * pic.height * 3);
    if (pic.compression == 1) {
        if (size > rgb.size()) return pic.error = "stored size above expanded size", pic;
        uLongf out = static_cast<uLongf>(rgb.size());
        if (uncompress(rgb.data(), &out, &file[16], size) != Z_OK || out != rgb.size())
            return pic.error = "zlib stream", pic;
    } else if (pic.compression == 0) {
        if (size != rgb.size()) return pic.error = "stored size", pic;
        rgb.assign(file.begin() + 16, file.end());
    } else {
        return pic.error = "compression byte", pic;
    }
    pic.pixels.resize(static_cast<size_t>(pic.width) * pic.height);
    for (int y = 0; y < pic.height; ++y) {
        int er = 0, eg = 0, eb = 0;
        for (int x = 0; x < pic.width; ++x) {
            const uint8_t* p = &rgb[(static_cast<size_t>(y) * pic.width + x) * 3];
            er /= 2, eg /= 2, eb /= 2;
            uint16_t c = Pack565(p[0], p[1], p[2]);
            if (c == kKey565) {
                er = eg = eb = 0;
            } else {
                int r2 = std::min(255, p[0] + er), g2 = std::min(255, p[1] + eg), b2 = std::min(255, p[2] + eb);
                c = Pack565(r2, g2, b2);
                er += r2 & 7, eg += g2 & 3, eb += b2 & 7;
            }
            pic.pixels[static_cast<size_t>(y) * pic.width + x] = c;
        }
    }
    pic.ok = true;
    return pic;
}

// A rectangle trimmed to its non-key content the way the cutter does it:
// at least one row and column stay, and a last row or column is never removed
// from the bottom or right once one remains besides the first.
struct Rect {
    int x, y, w, h;
};

inline Rect Trim(const Picture& pic, Rect r) {
    auto rowEmpty = [&](int y, const Rect& q) {
        for (int x = q.x; x < q.x + q.w; ++x)
            if (pic.At(x, y) != kKey565) return false;
        return true;
    };
    auto colEmpty = [&](int x, const Rect& q) {
        for (int y = q.y; y < q.y + q.h; ++y)
            if (pic.At(x, y) != kKey565) return false;
        return true;
    };
    int removed = 0;
    while (removed < r.h - 1 && rowEmpty(r.y, r)) ++r.y, --r.h, ++removed;
    removed = 0;
    while (removed < r.w - 1 && colEmpty(r.x, r)) ++r.x, --r.w, ++removed;
    int last = 1;
    for (int j = r.h - 1; j >= 1; --j)
        if (!rowEmpty(r.y + j, r)) {
            last = j;
            break;
        }
    if (last < r.h - 1) r.h = last + 1;
    last = 1;
    for (int i = r.w - 1; i >= 1; --i)
        if (!colEmpty(r.x + i, r)) {
            last = i;
            break;
        }
    if (last < r.w - 1) r.w = last + 1;
    return r;
}

// Brightness alpha of a 565 pixel, as the cutter computes it.
inline int BrightnessAlpha(uint16_t c) {
    int r, g, b;
    Unpack565(c, r, g, b);
    return std::min(255, static_cast<int>((r + g + b) * 10.0 / 29.0));
}

}  // namespace data_reader
