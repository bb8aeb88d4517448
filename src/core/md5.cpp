// MD5 (RFC 1321): four rounds of sixteen steps over 64-byte blocks, little-endian words.
#include "core/md5.h"

#include <cstring>

namespace {

constexpr uint32_t SineTable[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr int Shifts[64] = {
    7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 7,  12, 17, 22, 5,  9,  14, 20, 5,  9,
    14, 20, 5,  9,  14, 20, 5,  9,  14, 20, 4,  11, 16, 23, 4,  11, 16, 23, 4,  11, 16, 23,
    4,  11, 16, 23, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21, 6,  10, 15, 21,
};

// n must stay within 1 to 31, as a shift by 32 would be undefined; Shifts holds 4 to 23.
uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Folds one 64-byte block into state. Md5Update calls it for each full block, from the buffer or
// straight from the caller's bytes.
void Transform(uint32_t state[4], const uint8_t block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        // Built by shifts, so the words are the same on a host of either byte order; the casts
        // keep a high byte out of the sign bit of int.
        x[i] = static_cast<uint32_t>(block[4 * i]) | (static_cast<uint32_t>(block[4 * i + 1]) << 8) |
               (static_cast<uint32_t>(block[4 * i + 2]) << 16) | (static_cast<uint32_t>(block[4 * i + 3]) << 24);
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (b & d) | (c & ~d);
            // Each round takes all sixteen words in its own order; here i = 16, 17, 18, 19 picks
            // words 1, 6, 11, 0.
            g = (5 * i + 1) & 15;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) & 15;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) & 15;
        }
        uint32_t next = b + RotateLeft(a + f + SineTable[i] + x[g], Shifts[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Added to the incoming state rather than stored over it, which chains each block to those
    // before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

void Md5Init(Md5Context* context) {
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    context->length = 0;
}

void Md5Update(Md5Context* context, const void* data, size_t length) {
    if (length == 0) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    // The buffer's fill is derived from length, so it must be taken before length grows: after 70
    // bytes, 6 are waiting.
    size_t used = static_cast<size_t>(context->length & 63);
    context->length += length;
    if (used) {
        size_t take = 64 - used < length ? 64 - used : length;
        std::memcpy(context->buffer + used, bytes, take);
        bytes += take;
        length -= take;
        if (used + take < 64) return;
        Transform(context->state, context->buffer);
    }
    for (; length >= 64; bytes += 64, length -= 64) Transform(context->state, bytes);
    // The buffer is empty by now, so the tail of at most 63 bytes goes to its start.
    if (length) std::memcpy(context->buffer, bytes, length);
}

void Md5Final(Md5Context* context, uint8_t digest[16]) {
    // Taken before the padding, because Md5Update counts the padding bytes into length too.
    uint64_t bits = context->length * 8;
    uint8_t padding[72] = {0x80};
    size_t used = static_cast<size_t>(context->length & 63);
    // Pads to 56 bytes past a block boundary, leaving room for the 8-byte length. With 3 bytes
    // used it adds 53; with 60 used it adds 60, spilling into a second block. At least one byte,
    // the 0x80, is added.
    size_t padLength = used < 56 ? 56 - used : 120 - used;
    Md5Update(context, padding, padLength);
    uint8_t lengthBytes[8];
    for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<uint8_t>(bits >> (8 * i));
    // These 8 bytes complete the block, so this call runs the last Transform and state is final.
    Md5Update(context, lengthBytes, 8);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(context->state[i] >> (8 * j));
    }
}

void Md5Digest(const void* data, size_t length, uint8_t digest[16]) {
    Md5Context context;
    Md5Init(&context);
    Md5Update(&context, data, length);
    Md5Final(&context, digest);
}

void Md5Hex(const void* data, size_t length, char text[33]) {
    static const char Digits[] = "0123456789abcdef";
    uint8_t digest[16];
    Md5Digest(data, length, digest);
    for (int i = 0; i < 16; ++i) {
        text[2 * i] = Digits[digest[i] >> 4];
        text[2 * i + 1] = Digits[digest[i] & 15];
    }
    text[32] = '\0';
}
