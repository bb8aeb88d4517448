// The one zlib call the engine makes, for the web build: decoded by our own inflate (platform/web/web_inflate.h).
//
// Only the browser build puts this folder on the include path; the desktop
// and the tests use the real zlib.
#pragma once

#include <cstddef>

#include "platform/web/web_inflate.h"

using Bytef = unsigned char;
using uLong = unsigned long;
using uLongf = unsigned long;

enum : int { Z_OK = 0, Z_BUF_ERROR = -5, Z_DATA_ERROR = -3 };

// zlib's uncompress: decodes the whole stream at source into destination,
// which holds *destinationLength bytes; *destinationLength becomes the bytes written.
inline int uncompress(Bytef* destination, uLongf* destinationLength, const Bytef* source, uLong sourceLength) {
    size_t length = destinationLength ? static_cast<size_t>(*destinationLength) : 0;
    const WebInflateResult result = WebInflate(destination, &length, source, static_cast<size_t>(sourceLength));
    if (destinationLength) *destinationLength = static_cast<uLongf>(length);
    if (result == WebInflateOk) return Z_OK;
    return result == WebInflateNoRoom ? Z_BUF_ERROR : Z_DATA_ERROR;
}
