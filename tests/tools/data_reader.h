// Test helpers: read the built data/ files back the way the game sees them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace data_reader {

// The environment variable, when set, wins over the macro of the same name fixed at build time; an
// empty NAME leaves a trailing slash.
inline std::string DataPath(const std::string& name) {
    const char* dir = std::getenv("ZK_DATA_DIR");
    return std::string(dir ? dir : ZK_DATA_DIR) + "/" + name;
}

// A file that cannot be opened and an empty one both give an empty vector, so check the size
// before indexing.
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
// BE16 returns unsigned, so a top byte of 0x80 or more shifts without signed overflow.
inline uint32_t BE32(const uint8_t* p) { return BE16(p) << 16 | BE16(p + 2); }
inline uint32_t LE16(const uint8_t* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
inline uint32_t LE32(const uint8_t* p) { return LE16(p) | LE16(p + 2) << 16; }

}  // namespace data_reader
