// MD5: the RFC 1321 message digest, used to seal the game's own files.
#pragma once

#include <cstddef>
#include <cstdint>

// A running digest. Start with Md5Init, feed bytes with Md5Update in any
// pieces, then Md5Final.
struct Md5Context {
    uint32_t state[4];
    uint64_t length;  // bytes fed so far
    uint8_t buffer[64];
};

void Md5Init(Md5Context* context);
// Feeds length bytes (data may be null when length is 0).
void Md5Update(Md5Context* context, const void* data, size_t length);
// Writes the 16-byte digest; the context must be initialised again before reuse.
void Md5Final(Md5Context* context, uint8_t digest[16]);

// The digest of length bytes in one call.
void Md5Digest(const void* data, size_t length, uint8_t digest[16]);
// The digest as 32 lower-case hexadecimal characters, two per byte, most
// significant digit first, and a terminator (33 bytes in all).
void Md5Hex(const void* data, size_t length, char text[33]);
