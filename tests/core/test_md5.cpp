// MD5 against the RFC 1321 test suite, fed in one piece and in awkward pieces.
#include "core/md5.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Hashes fixed messages and a generated text and compares the digests. The known pairs go through
// the one-call hex function, while the piecewise test runs init, a series of updates and final on
// a context, in that order, and sets the result against a one-call digest of the same bytes. That
// check needs no published value: both routes must agree, so bytes lost or repeated between
// updates show up as a mismatch.
struct Vector {
    const char* message;
    const char* digest;
};

const Vector Rfc1321Suite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, Rfc1321Suite) {
    for (const Vector& v : Rfc1321Suite) {
        // Room for 32 hex digits and the terminator that EXPECT_STREQ reads up to.
        char hex[33];
        Md5Hex(v.message, std::strlen(v.message), hex);
        EXPECT_STREQ(hex, v.digest) << '"' << v.message << '"';
    }
}

TEST(Md5, PiecesGiveTheSameDigest) {
    // Long enough to cross several 64-byte blocks, with the padding boundary cases 55, 56 and 64.
    std::string text;
    for (int i = 0; i < 1000; ++i) text += static_cast<char>('a' + (i * 7) % 26);
    for (size_t length : {size_t{55}, size_t{56}, size_t{63}, size_t{64}, size_t{65}, size_t{1000}}) {
        uint8_t whole[16];
        Md5Digest(text.data(), length, whole);
        for (size_t piece : {size_t{1}, size_t{3}, size_t{63}, size_t{64}, size_t{100}}) {
            Md5Context context;
            Md5Init(&context);
            for (size_t at = 0; at < length; at += piece) {
                // The last piece is cut to what is left: 55 bytes in pieces of 3 end with a single
                // byte at 54.
                Md5Update(&context, text.data() + at, std::min(piece, length - at));
            }
            // An empty update with a null pointer must leave the digest unchanged.
            Md5Update(&context, nullptr, 0);
            uint8_t pieces[16];
            Md5Final(&context, pieces);
            EXPECT_EQ(std::memcmp(whole, pieces, 16), 0) << length << " in pieces of " << piece;
        }
    }
}

TEST(Md5, MillionAs) {
    std::string million(1000000, 'a');
    char hex[33];
    Md5Hex(million.data(), million.size(), hex);
    EXPECT_STREQ(hex, "7707d6ae4e027c70eea2a935c2296f21");
}

}  // namespace
