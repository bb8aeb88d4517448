// ".kvp" picture packages and plain file output.
#include "assetgen/assetgen.h"

#include <zlib.h>

#include <cstdio>

namespace {

// Writes the low 16 bits, high byte first, so 320 becomes 01 40. Higher bits are dropped, so sheet
// sides must stay below 65536.
void PutU16BE(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v >> 8));
    out.push_back(static_cast<uint8_t>(v));
}

void PutU32BE(std::vector<uint8_t>& out, uint32_t v) {
    PutU16BE(out, v >> 16);
    PutU16BE(out, v & 0xFFFF);
}

}  // namespace

std::vector<uint8_t> PackageBytes(const AssetSheet& sheet) {
    // compressBound gives the worst case, so compress2 cannot run out of room. packedSize goes in
    // as the capacity and comes back as the real length; packed itself keeps the larger size, so
    // its size() must not be used for the payload.
    uLongf packedSize = compressBound(static_cast<uLong>(sheet.rgb.size()));
    std::vector<uint8_t> packed(packedSize);
    int rc = compress2(packed.data(), &packedSize, sheet.rgb.data(), static_cast<uLong>(sheet.rgb.size()), 9);
    // Compressed when that works and is smaller (the loader reads the stored
    // block into a buffer of the expanded size); stored otherwise.
    bool zipped = rc == Z_OK && packedSize <= sheet.rgb.size();
    std::vector<uint8_t> out;
    out.insert(out.end(), {'K', 'V', 'P', '1', 0, 0});
    PutU16BE(out, static_cast<uint32_t>(sheet.width));
    PutU16BE(out, static_cast<uint32_t>(sheet.height));
    out.push_back(24);
    out.push_back(zipped ? 1 : 0);
    const uint8_t* data = zipped ? packed.data() : sheet.rgb.data();
    size_t size = zipped ? packedSize : sheet.rgb.size();
    PutU32BE(out, static_cast<uint32_t>(size));
    out.insert(out.end(), data, data + size);
    return out;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose comes first in the expression, so the file is closed even after a short write, and an
    // error while flushing buffered data also yields false.
    ok = std::fclose(f) == 0 && ok;
    return ok;
}
