// Web inflate: the one-call decompression of a zlib stream, for builds with no zlib library (the browser).
//
// The picture packages hold their pixels as one zlib stream (RFC 1950 around
// RFC 1951 deflate data). The desktop links zlib; Emscripten has no zlib that
// can be had without a download, so the web build decodes the stream here.
// Every read is checked against the input's end and every write against the
// output's room: any bytes at all give a result, never a read or write
// outside the two buffers.
// LIMITATIONS: no preset dictionary (the packages never use one), one call
// for the whole stream.
#pragma once

#include <cstddef>
#include <cstdint>

enum WebInflateResult : int {
    WebInflateOk = 0,          // the whole stream was decoded and its Adler-32 matched
    WebInflateNoRoom = -5,     // the output is larger than the room given
    WebInflateDamaged = -3,    // a bad header, code, distance, length or check value
    WebInflateTruncated = -6,  // the input ended inside the stream
};

// Decodes the zlib stream in [source, source + sourceLength) into
// destination, which has room for *destinationLength bytes; on return
// *destinationLength holds the bytes written (also after a failure, where the
// bytes written so far stay in the buffer).
WebInflateResult WebInflate(uint8_t* destination, size_t* destinationLength, const uint8_t* source,
                            size_t sourceLength);
