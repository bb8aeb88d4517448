/*
 * Decodes a complete zlib stream in one pass. WebInflate checks the two-byte header, then reads
 * blocks until one carries the last-block bit, handing each to the stored, fixed or dynamic
 * decoder, and finally compares the checksum of the output. The block decoders share one BitReader
 * and one Output, so each block starts at the bit where the previous one stopped and can copy from
 * bytes that earlier blocks wrote. Both compressed kinds only prepare their two Huffman codes and
 * leave the symbols to InflateCodes.
 */
#include "platform/web/web_inflate.h"

namespace {

constexpr int MaxBits = 15;

// Reading past the end only sets ranOut, which stays set, so callers may take several fields and
// test it once before trusting them.
struct BitReader {
    const uint8_t* in;
    size_t length;
    size_t at = 0;
    uint32_t bits = 0;  // bits not yet used, lowest first
    int count = 0;      // how many of them
    bool ranOut = false;

    // The next n bits (n <= 16), first bit lowest. Past the end it reads zero
    // bits and remembers that the input ran out.
    uint32_t Take(int n) {
        // At most 15 bits are waiting when a byte is added, so bits never holds more than 23 of
        // its 32.
        while (count < n) {
            uint32_t byte = 0;
            if (at < length)
                byte = in[at++];
            else
                ranOut = true;
            bits |= byte << count;
            count += 8;
        }
        const uint32_t v = bits & ((1u << n) - 1);
        bits >>= n;
        count -= n;
        return v;
    }
    // Take leaves fewer than 8 bits waiting, so only the rest of the current byte is dropped and
    // in[at] is the next whole byte. Code that reads in[at] directly must call this first.
    void ToByteBoundary() {
        bits = 0;
        count = 0;
    }
};

// A canonical Huffman code: how many codes of each length, and the symbols in code order.
struct Huffman {
    uint16_t count[MaxBits + 1];
    uint16_t symbol[288];
};

// Builds a code from the code lengths of n symbols. False for an
// over-subscribed set of lengths; an incomplete one is allowed (a distance
// code with a single symbol is one) and fails only if a missing code is read.
bool HuffmanBuild(Huffman* h, const uint8_t* lengths, int n) {
    for (int len = 0; len <= MaxBits; ++len) h->count[len] = 0;
    // Lengths must not exceed MaxBits. Symbols of length 0 land in count[0], which neither the
    // check below nor the decoder looks at.
    for (int s = 0; s < n; ++s) h->count[lengths[s]]++;
    // left is the number of codes still free at each length. For the fixed code, 128 - 24 = 104
    // are left at 7 bits, 208 - 152 = 56 at 8 and 112 - 112 = 0 at 9.
    int left = 1;
    for (int len = 1; len <= MaxBits; ++len) {
        left <<= 1;
        left -= h->count[len];
        if (left < 0) return false;
    }
    uint16_t offsets[MaxBits + 1];
    offsets[1] = 0;
    for (int len = 1; len < MaxBits; ++len) offsets[len + 1] = static_cast<uint16_t>(offsets[len] + h->count[len]);
    for (int s = 0; s < n; ++s)
        if (lengths[s] != 0) h->symbol[offsets[lengths[s]]++] = static_cast<uint16_t>(s);
    return true;
}

// The next symbol of code h, or -1 for a code that is not in it.
int HuffmanDecode(BitReader& r, const Huffman& h) {
    // Code bits arrive highest first, hence one at a time. first is the lowest code of the current
    // length and index the place of its symbol. In the fixed code, 00110000 (48) passes the 24
    // codes of 7 bits, so first becomes 48 and index 24, and symbol[24] is 0.
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= MaxBits; ++len) {
        code |= static_cast<int>(r.Take(1));
        const int count = h.count[len];
        if (code - first < count) return h.symbol[index + (code - first)];
        index += count;
        first += count;
        first <<= 1;
        code <<= 1;
    }
    return -1;
}

const uint16_t LengthBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                 31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
const uint8_t LengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
const uint16_t DistanceBase[30] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                   33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                   1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
const uint8_t DistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                   6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

struct Output {
    uint8_t* out;
    size_t room;
    size_t at = 0;
};

// Decodes one block's symbols until its end code.
WebInflateResult InflateCodes(BitReader& r, Output& o, const Huffman& lengths, const Huffman& distances) {
    for (;;) {
        const int symbol = HuffmanDecode(r, lengths);
        // Tested before the symbol, because the zero bits supplied past the end can form a valid
        // code.
        if (r.ranOut) return WebInflateTruncated;
        if (symbol < 0) return WebInflateDamaged;
        if (symbol < 256) {
            if (o.at >= o.room) return WebInflateNoRoom;
            o.out[o.at++] = static_cast<uint8_t>(symbol);
            continue;
        }
        if (symbol == 256) return WebInflateOk;
        // Symbol 265 gives l = 8: base 11 plus one extra bit, a length of 11 or 12. The fixed code
        // can also yield 286 and 287, which have no table entry and are refused.
        const int l = symbol - 257;
        if (l >= 29) return WebInflateDamaged;
        const size_t length = LengthBase[l] + r.Take(LengthExtra[l]);
        const int d = HuffmanDecode(r, distances);
        if (r.ranOut) return WebInflateTruncated;
        if (d < 0 || d >= 30) return WebInflateDamaged;
        const size_t distance = DistanceBase[d] + r.Take(DistanceExtra[d]);
        if (r.ranOut) return WebInflateTruncated;
        // A distance may reach back to the first output byte but not before it.
        if (distance > o.at) return WebInflateDamaged;
        // Copied byte by byte in rising order because source and target may overlap: distance 1
        // with length 5 repeats the last byte five times.
        for (size_t i = 0; i < length; ++i) {
            if (o.at >= o.room) return WebInflateNoRoom;
            o.out[o.at] = o.out[o.at - distance];
            ++o.at;
        }
    }
}

// A stored block is a 16-bit length, its complement and the raw bytes, all on byte boundaries.
// Both sizes are checked before copying, so a block that does not fit writes nothing, unlike
// InflateCodes, which fills the room first.
WebInflateResult InflateStored(BitReader& r, Output& o) {
    r.ToByteBoundary();
    if (r.length - r.at < 4) return WebInflateTruncated;
    const uint32_t len = r.in[r.at] | (r.in[r.at + 1] << 8);
    const uint32_t nlen = r.in[r.at + 2] | (r.in[r.at + 3] << 8);
    r.at += 4;
    if (len != (~nlen & 0xFFFF)) return WebInflateDamaged;
    if (r.length - r.at < len) return WebInflateTruncated;
    if (o.room - o.at < len) return WebInflateNoRoom;
    for (uint32_t i = 0; i < len; ++i) o.out[o.at++] = r.in[r.at++];
    return WebInflateOk;
}

WebInflateResult InflateFixed(BitReader& r, Output& o) {
    // Built on the first call and kept for later blocks.
    static Huffman lengths, distances;
    static bool built = false;
    if (!built) {
        uint8_t l[288];
        for (int s = 0; s < 144; ++s) l[s] = 8;
        for (int s = 144; s < 256; ++s) l[s] = 9;
        for (int s = 256; s < 280; ++s) l[s] = 7;
        for (int s = 280; s < 288; ++s) l[s] = 8;
        HuffmanBuild(&lengths, l, 288);
        // 30 of the 32 five-bit codes are used. The set is incomplete, which HuffmanBuild accepts,
        // and the two spare codes decode to -1.
        for (int s = 0; s < 30; ++s) l[s] = 5;
        HuffmanBuild(&distances, l, 30);
        built = true;
    }
    return InflateCodes(r, o, lengths, distances);
}

WebInflateResult InflateDynamic(BitReader& r, Output& o) {
    const int nlen = static_cast<int>(r.Take(5)) + 257;
    const int ndist = static_cast<int>(r.Take(5)) + 1;
    const int ncode = static_cast<int>(r.Take(4)) + 4;
    if (r.ranOut) return WebInflateTruncated;
    if (nlen > 286 || ndist > 30) return WebInflateDamaged;
    // The 3-bit lengths arrive in this order; those beyond ncode stay 0, meaning unused.
    static const uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    uint8_t lengths[320] = {};
    for (int i = 0; i < ncode; ++i) lengths[order[i]] = static_cast<uint8_t>(r.Take(3));
    if (r.ranOut) return WebInflateTruncated;
    Huffman code;
    if (!HuffmanBuild(&code, lengths, 19)) return WebInflateDamaged;
    for (int i = 0; i < 19; ++i) lengths[i] = 0;
    int index = 0;
    // Literal and distance lengths form one list, so a repeat may run across the border at nlen.
    // Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18 writes 11
    // to 138.
    while (index < nlen + ndist) {
        int symbol = HuffmanDecode(r, code);
        if (r.ranOut) return WebInflateTruncated;
        if (symbol < 0) return WebInflateDamaged;
        if (symbol < 16) {
            lengths[index++] = static_cast<uint8_t>(symbol);
            continue;
        }
        uint8_t value = 0;
        int repeat = 0;
        if (symbol == 16) {
            if (index == 0) return WebInflateDamaged;
            value = lengths[index - 1];
            repeat = 3 + static_cast<int>(r.Take(2));
        } else if (symbol == 17) {
            repeat = 3 + static_cast<int>(r.Take(3));
        } else {
            repeat = 11 + static_cast<int>(r.Take(7));
        }
        if (r.ranOut) return WebInflateTruncated;
        if (index + repeat > nlen + ndist) return WebInflateDamaged;
        while (repeat-- > 0) lengths[index++] = value;
    }
    if (lengths[256] == 0) return WebInflateDamaged;  // a block must be able to end
    Huffman lengthCode, distanceCode;
    if (!HuffmanBuild(&lengthCode, lengths, nlen)) return WebInflateDamaged;
    if (!HuffmanBuild(&distanceCode, lengths + nlen, ndist)) return WebInflateDamaged;
    return InflateCodes(r, o, lengthCode, distanceCode);
}

// The sum starts at 1, so empty output gives 1; the single byte 97 gives 0x00620062.
uint32_t Adler32(const uint8_t* p, size_t n) {
    uint32_t a = 1, b = 0;
    while (n > 0) {
        size_t chunk = n < 5552 ? n : 5552;  // the longest run whose sums cannot overflow
        n -= chunk;
        while (chunk-- > 0) {
            a += *p++;
            b += a;
        }
        a %= 65521;
        b %= 65521;
    }
    return (b << 16) | a;
}

}  // namespace

WebInflateResult WebInflate(uint8_t* destination, size_t* destinationLength, const uint8_t* source,
                            size_t sourceLength) {
    // A null destination or length counts as no room, so the first byte to be written ends in
    // WebInflateNoRoom.
    const size_t room = destination && destinationLength ? *destinationLength : 0;
    if (destinationLength) *destinationLength = 0;
    if (!source || sourceLength < 2) return WebInflateTruncated;
    // The bytes 0x78 0x9C pass, for example: 0x789C is 30876, which is 31 * 996.
    const uint8_t cmf = source[0], flg = source[1];
    // Method 8 (deflate), a window of at most 32 KB, a header check that adds
    // up, and no preset dictionary.
    if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || ((cmf << 8) | flg) % 31 != 0 || (flg & 0x20)) return WebInflateDamaged;

    BitReader r{source + 2, sourceLength - 2};
    Output o{destination, room};
    WebInflateResult result = WebInflateOk;
    bool last = false;
    while (!last && result == WebInflateOk) {
        last = r.Take(1) != 0;
        const uint32_t type = r.Take(2);
        if (r.ranOut) {
            result = WebInflateTruncated;
            break;
        }
        if (type == 0)
            result = InflateStored(r, o);
        else if (type == 1)
            result = InflateFixed(r, o);
        else if (type == 2)
            result = InflateDynamic(r, o);
        else
            result = WebInflateDamaged;
    }
    // Set before the failure return, so the caller learns how much was written either way.
    if (destinationLength) *destinationLength = o.at;
    if (result != WebInflateOk) return result;
    // The Adler-32 of the output follows on the next byte boundary, most significant byte first.
    r.ToByteBoundary();
    // Bytes after the checksum are ignored.
    if (r.length - r.at < 4) return WebInflateTruncated;
    const uint32_t stored = (uint32_t(r.in[r.at]) << 24) | (uint32_t(r.in[r.at + 1]) << 16) |
                            (uint32_t(r.in[r.at + 2]) << 8) | r.in[r.at + 3];
    return stored == Adler32(destination, o.at) ? WebInflateOk : WebInflateDamaged;
}
