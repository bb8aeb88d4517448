// Surface blit: the 5-6-5 back buffer scaled by a whole factor into a window surface's own pixel layout.
//
// The desktop host draws the game straight into the window's surface (shared
// memory with the X server), so there is no GPU, GL context or texture in the
// way: every back-buffer pixel becomes a square of scale by scale surface
// pixels, converted once per pixel to the surface's layout with the high bits
// of each 5- or 6-bit channel copied into its low bits (31 becomes 255, 0
// stays 0). Nothing here includes SDL, so the arithmetic is tested on plain
// buffers.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <numeric>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// How a surface packs one pixel: its size in bytes (2, 3 or 4), and for each
// channel the shift of its field and the bits the field lacks against 8 (the
// same meaning as SDL_PixelFormat's Rshift and Rloss). alphaMask is or-ed
// into every pixel so that a surface with alpha shows the game opaque.
struct BlitLayout {
    int bytesPerPixel = 4;
    uint8_t rShift = 16, gShift = 8, bShift = 0;
    uint8_t rLoss = 0, gLoss = 0, bLoss = 0;
    uint32_t alphaMask = 0;
};

// A rectangle of back-buffer pixels: columns [x0, x1) of rows [y0, y1).
struct BlitBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
};

// The smallest box holding both (an empty box adds nothing).
inline BlitBox BlitUnion(const BlitBox& a, const BlitBox& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {a.x0 < b.x0 ? a.x0 : b.x0, a.y0 < b.y0 ? a.y0 : b.y0, a.x1 > b.x1 ? a.x1 : b.x1, a.y1 > b.y1 ? a.y1 : b.y1};
}

// Where the picture sits in a surface: each back-buffer pixel is scale by
// scale surface pixels, and the picture's top-left corner is at (originX,
// originY), which is negative when the surface is smaller than the picture.
// A smooth placement (the Fill scaling) shows that whole-number picture
// stretched, with a smooth filter, to the view rectangle; otherwise the view
// is the whole-number picture itself.
struct BlitPlacement {
    int scale = 1;
    int originX = 0;
    int originY = 0;
    bool smooth = false;
    int viewX = 0;
    int viewY = 0;
    int viewWidth = 0;
    int viewHeight = 0;
    int backWidth = 0;  // the picture's own size, for mapping through the view
    int backHeight = 0;
};

// The view heights a filled placement chooses among, the largest first (see BlitPlace).
constexpr int BlitFillHeightsTried = 8;

// The largest whole factor at which a backWidth by backHeight picture fits a
// surfaceWidth by surfaceHeight surface (at least 1), centred: a full-screen
// surface gets black bars around the picture, never a stretched one. With
// fill, the view is the largest rectangle of the picture's shape that fits
// the surface (or up to 7 rows less, see below), centred; it is smooth unless
// it is the whole-number picture.
inline BlitPlacement BlitPlace(int surfaceWidth, int surfaceHeight, int backWidth, int backHeight, bool fill = false) {
    BlitPlacement p;
    if (backWidth <= 0 || backHeight <= 0) return p;
    p.backWidth = backWidth, p.backHeight = backHeight;
    const int sx = surfaceWidth / backWidth, sy = surfaceHeight / backHeight;
    p.scale = sx < sy ? sx : sy;
    if (p.scale < 1) p.scale = 1;
    // Halves of a negative difference round towards zero on both sides alike.
    p.originX = (surfaceWidth - backWidth * p.scale) / 2;
    p.originY = (surfaceHeight - backHeight * p.scale) / 2;
    p.viewX = p.originX, p.viewY = p.originY;
    p.viewWidth = backWidth * p.scale, p.viewHeight = backHeight * p.scale;
    if (!fill || surfaceWidth <= 0 || surfaceHeight <= 0) return p;
    int w = surfaceWidth, h = surfaceHeight;
    // The side that binds sets the other, rounded down so the view never leaves the surface.
    if (int64_t{surfaceWidth} * backHeight <= int64_t{surfaceHeight} * backWidth)
        h = static_cast<int>(int64_t{surfaceWidth} * backHeight / backWidth);
    else
        w = static_cast<int>(int64_t{surfaceHeight} * backWidth / backHeight);
    // A few rows less where that gives the stretch more blocks (rows of the view and of the
    // picture that repeat in the same proportion, smooth_stretch.h): a frame that changes a few
    // rows then stretches a few blocks again, not the whole view. Any 8 heights in a row hold
    // a multiple of 8, so every view gets at least 8 blocks, at most 7 rows smaller.
    const int64_t rows = int64_t{backHeight} * p.scale;
    int best = h;
    for (int t = h; t > h - BlitFillHeightsTried && t > 0; --t)
        if (std::gcd(rows, int64_t{t}) > std::gcd(rows, int64_t{best})) best = t;
    if (best != h) h = best, w = static_cast<int>(int64_t{h} * backWidth / backHeight);
    if (w < 1 || h < 1 || (w == p.viewWidth && h == p.viewHeight)) return p;
    p.smooth = true;
    p.viewX = (surfaceWidth - w) / 2, p.viewY = (surfaceHeight - h) / 2;
    p.viewWidth = w, p.viewHeight = h;
    return p;
}

// One 5-6-5 pixel in the surface's layout.
inline uint32_t BlitPixel(uint16_t pixel, const BlitLayout& layout) {
    const uint32_t r5 = (pixel >> 11) & 0x1F, g6 = (pixel >> 5) & 0x3F, b5 = pixel & 0x1F;
    const uint32_t r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
    return ((r >> layout.rLoss) << layout.rShift) | ((g >> layout.gLoss) << layout.gShift) |
           ((b >> layout.bLoss) << layout.bShift) | layout.alphaMask;
}

// A surface position in back-buffer pixels, rounded down, so that the bars around the picture give positions
// just outside it (-1, or the width). A smooth placement maps through its
// view: the same transform the picture was stretched with.
inline int BlitFloorDiv(int64_t a, int64_t b) { return static_cast<int>(a >= 0 ? a / b : -((-a + b - 1) / b)); }

inline void BlitPointToBack(int x, int y, const BlitPlacement& p, int* backX, int* backY) {
    if (p.smooth && p.viewWidth > 0 && p.viewHeight > 0) {
        *backX = BlitFloorDiv(int64_t{x - p.viewX} * p.backWidth, p.viewWidth);
        *backY = BlitFloorDiv(int64_t{y - p.viewY} * p.backHeight, p.viewHeight);
        return;
    }
    const int s = p.scale > 0 ? p.scale : 1;
    *backX = BlitFloorDiv(x - p.originX, s);
    *backY = BlitFloorDiv(y - p.originY, s);
}

namespace blit_detail {

// The surface value of every red, green and blue field, so that converting a
// pixel is three table reads; the alpha mask rides on the red entries.
struct Converter {
    uint32_t red[32];
    uint32_t green[64];
    uint32_t blue[32];
    uint32_t operator()(uint16_t p) const { return red[p >> 11] | green[(p >> 5) & 0x3F] | blue[p & 0x1F]; }
};

inline void ConverterMake(const BlitLayout& layout, Converter* c) {
    const BlitLayout noAlpha{layout.bytesPerPixel, layout.rShift, layout.gShift, layout.bShift,
                             layout.rLoss,         layout.gLoss,  layout.bLoss,  0};
    for (uint32_t i = 0; i < 32; ++i) {
        c->red[i] = BlitPixel(static_cast<uint16_t>(i << 11), layout);
        c->blue[i] = BlitPixel(static_cast<uint16_t>(i), noAlpha);
    }
    for (uint32_t i = 0; i < 64; ++i) c->green[i] = BlitPixel(static_cast<uint16_t>(i << 5), noAlpha);
}

template <int Bytes>
inline void StorePixel(uint8_t* d, uint32_t v) {
    if constexpr (Bytes == 4) {
        std::memcpy(d, &v, 4);
    } else if constexpr (Bytes == 2) {
        const uint16_t h = static_cast<uint16_t>(v);
        std::memcpy(d, &h, 2);
    } else {
        // Three-byte surfaces keep the byte order of the host's 32-bit value.
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        if constexpr (std::endian::native == std::endian::little) {
            d[0] = b[0], d[1] = b[1], d[2] = b[2];
        } else {
            d[0] = b[1], d[1] = b[2], d[2] = b[3];
        }
    }
}

// Back-buffer columns [x0, x1), each a whole block of Scale surface pixels,
// into a surface row starting at d. Scale is a constant so the repeat unrolls.
template <int Bytes, int Scale>
inline void Blocks(const uint16_t* src, int x0, int x1, uint8_t* d, const Converter& c) {
    for (int x = x0; x < x1; ++x) {
        const uint32_t v = c(src[x]);
        for (int k = 0; k < Scale; ++k, d += Bytes) StorePixel<Bytes>(d, v);
    }
}

#if defined(__GNUC__)
// Four-byte surfaces, the usual kind, convert four pixels at a time with the
// compiler's portable vector types (SSE2 on x86-64, NEON on ARM): the same
// arithmetic as BlitPixel, lane by lane, then each lane repeated Scale times.
typedef uint32_t Lanes __attribute__((vector_size(16)));

template <int Scale>
inline void Blocks4(const uint16_t* src, int x0, int x1, uint8_t* d, const BlitLayout& l, const Converter& c) {
    const uint32_t rLoss = l.rLoss, gLoss = l.gLoss, bLoss = l.bLoss;
    const uint32_t rShift = l.rShift, gShift = l.gShift, bShift = l.bShift, alpha = l.alphaMask;
    int x = x0;
    for (; x + 4 <= x1; x += 4, d += 16 * Scale) {
        const Lanes p = {src[x], src[x + 1], src[x + 2], src[x + 3]};
        const Lanes r5 = p >> 11, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
        const Lanes r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
        const Lanes v = ((r >> rLoss) << rShift) | ((g >> gLoss) << gShift) | ((b >> bLoss) << bShift) | alpha;
        if constexpr (Scale == 1) {
            std::memcpy(d, &v, 16);
        } else if constexpr (Scale == 2) {
            const Lanes a = __builtin_shufflevector(v, v, 0, 0, 1, 1), b2 = __builtin_shufflevector(v, v, 2, 2, 3, 3);
            std::memcpy(d, &a, 16);
            std::memcpy(d + 16, &b2, 16);
        } else if constexpr (Scale == 3) {
            const Lanes a = __builtin_shufflevector(v, v, 0, 0, 0, 1), b2 = __builtin_shufflevector(v, v, 1, 1, 2, 2),
                        c2 = __builtin_shufflevector(v, v, 2, 3, 3, 3);
            std::memcpy(d, &a, 16);
            std::memcpy(d + 16, &b2, 16);
            std::memcpy(d + 32, &c2, 16);
        } else {
            static_assert(Scale == 4);
            for (int k = 0; k < 4; ++k) {
                const Lanes a = {v[k], v[k], v[k], v[k]};
                std::memcpy(d + 16 * k, &a, 16);
            }
        }
    }
    for (; x < x1; ++x) {
        const uint32_t v = c(src[x]);
        for (int k = 0; k < Scale; ++k, d += 4) StorePixel<4>(d, v);
    }
}

// Four-byte surfaces whose picture lies wholly inside the surface's columns:
// eight back-buffer pixels are read at once, converted in two vectors of
// four, and every converted block is stored straight into each of the
// `rows` surface rows of this back-buffer row (row 0 at d, then `pitch`
// bytes apart), so the copies never read the first row back.
typedef uint16_t Pixels8 __attribute__((vector_size(16)));

template <int Scale, int Rows, bool Stream>
inline void StoreScaled(uint8_t* d, intptr_t pitch, int rows, Lanes v) {
    Lanes out[Scale];
    if constexpr (Scale == 1) {
        out[0] = v;
    } else if constexpr (Scale == 2) {
        out[0] = __builtin_shufflevector(v, v, 0, 0, 1, 1);
        out[1] = __builtin_shufflevector(v, v, 2, 2, 3, 3);
    } else if constexpr (Scale == 3) {
        out[0] = __builtin_shufflevector(v, v, 0, 0, 0, 1);
        out[1] = __builtin_shufflevector(v, v, 1, 1, 2, 2);
        out[2] = __builtin_shufflevector(v, v, 2, 3, 3, 3);
    } else {
        static_assert(Scale == 4);
        out[0] = __builtin_shufflevector(v, v, 0, 0, 0, 0);
        out[1] = __builtin_shufflevector(v, v, 1, 1, 1, 1);
        out[2] = __builtin_shufflevector(v, v, 2, 2, 2, 2);
        out[3] = __builtin_shufflevector(v, v, 3, 3, 3, 3);
    }
    // Rows is the row count when it is known (a block cut by no edge), else 0.
    const int count = Rows > 0 ? Rows : rows;
#if defined(__SSE2__)
    // A large picture handed to another process (the X server) is written
    // past the cache: its old bytes need not be read in first.
    if constexpr (Stream) {
        for (int r = 0; r < count; ++r, d += pitch)
            for (int k = 0; k < Scale; ++k) {
                __m128i w;
                std::memcpy(&w, &out[k], 16);
                _mm_stream_si128(reinterpret_cast<__m128i*>(d + 16 * k), w);
            }
        return;
    }
#endif
    for (int r = 0; r < count; ++r, d += pitch)
        for (int k = 0; k < Scale; ++k) std::memcpy(d + 16 * k, &out[k], 16);
}

// Eight 5-6-5 pixels to two vectors of four surface pixels. The usual X11
// layout (red, green, blue in bytes 2, 1, 0, no bits lost) is built in
// 16-bit lanes, eight pixels per operation, and its halves interleaved.
template <bool Xrgb>
inline void Convert8(Pixels8 h, const BlitLayout& l, Lanes* lo, Lanes* hi) {
    if constexpr (Xrgb) {
        const Pixels8 r5 = h >> 11, g6 = (h >> 5) & 0x3F, b5 = h & 0x1F;
        const Pixels8 r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
        const Pixels8 low = (g << 8) | b, high = r | static_cast<uint16_t>(l.alphaMask >> 16);
        const Pixels8 a = __builtin_shufflevector(low, high, 0, 8, 1, 9, 2, 10, 3, 11);
        const Pixels8 z = __builtin_shufflevector(low, high, 4, 12, 5, 13, 6, 14, 7, 15);
        std::memcpy(lo, &a, 16);  // little-endian: the low half of each pixel first
        std::memcpy(hi, &z, 16);
    } else {
        const uint32_t rLoss = l.rLoss, gLoss = l.gLoss, bLoss = l.bLoss;
        const uint32_t rShift = l.rShift, gShift = l.gShift, bShift = l.bShift, alpha = l.alphaMask;
        auto convert = [&](Lanes p) {
            const Lanes r5 = p >> 11, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
            const Lanes r = (r5 << 3) | (r5 >> 2), g = (g6 << 2) | (g6 >> 4), b = (b5 << 3) | (b5 >> 2);
            return ((r >> rLoss) << rShift) | ((g >> gLoss) << gShift) | ((b >> bLoss) << bShift) | alpha;
        };
        *lo = convert(__builtin_convertvector(__builtin_shufflevector(h, h, 0, 1, 2, 3), Lanes));
        *hi = convert(__builtin_convertvector(__builtin_shufflevector(h, h, 4, 5, 6, 7), Lanes));
    }
}

template <int Scale, int Rows, bool Xrgb, bool Stream>
inline void RowsInside4T(const uint16_t* src, int n, uint8_t* d, intptr_t pitch, int rows, const BlitLayout& l,
                         const Converter& c) {
    int x = 0;
    for (; x + 8 <= n; x += 8, d += 32 * Scale) {
        Pixels8 h;
        std::memcpy(&h, src + x, 16);
        Lanes lo, hi;
        Convert8<Xrgb>(h, l, &lo, &hi);
        StoreScaled<Scale, Rows, Stream>(d, pitch, rows, lo);
        StoreScaled<Scale, Rows, Stream>(d + 16 * Scale, pitch, rows, hi);
    }
    for (; x < n; ++x, d += 4 * Scale) {
        const uint32_t v = c(src[x]);
        uint8_t* row = d;
        for (int r = 0; r < rows; ++r, row += pitch)
            for (int k = 0; k < Scale; ++k) StorePixel<4>(row + 4 * k, v);
    }
}

inline bool LayoutIsXrgb(const BlitLayout& l) {
    return std::endian::native == std::endian::little && l.rShift == 16 && l.gShift == 8 && l.bShift == 0 &&
           l.rLoss == 0 && l.gLoss == 0 && l.bLoss == 0 && (l.alphaMask & 0x00FFFFFFu) == 0;
}

template <int Scale, bool Stream>
inline void RowsInside4S(const uint16_t* src, int n, uint8_t* d, intptr_t pitch, int rows, const BlitLayout& l,
                         const Converter& c) {
    const bool xrgb = LayoutIsXrgb(l);
    if (rows == Scale) {
        if (xrgb)
            RowsInside4T<Scale, Scale, true, Stream>(src, n, d, pitch, rows, l, c);
        else
            RowsInside4T<Scale, Scale, false, Stream>(src, n, d, pitch, rows, l, c);
    } else if (xrgb) {
        RowsInside4T<Scale, 0, true, Stream>(src, n, d, pitch, rows, l, c);
    } else {
        RowsInside4T<Scale, 0, false, Stream>(src, n, d, pitch, rows, l, c);
    }
}

// Streaming needs every vector store on a 16-byte boundary: the start and the pitch.
template <int Scale>
inline void RowsInside4(const uint16_t* src, int n, uint8_t* d, intptr_t pitch, int rows, const BlitLayout& l,
                        const Converter& c, bool stream = false) {
    if (stream && ((reinterpret_cast<uintptr_t>(d) | static_cast<uintptr_t>(pitch)) & 15) == 0)
        RowsInside4S<Scale, true>(src, n, d, pitch, rows, l, c);
    else
        RowsInside4S<Scale, false>(src, n, d, pitch, rows, l, c);
}

// Whether n (at most eight) pixels at a and b are equal, without a call.
inline bool GroupEqual(const uint16_t* a, const uint16_t* b, int n) {
    if (n == 8) {
        uint64_t a0, a1, b0, b1;
        std::memcpy(&a0, a, 8), std::memcpy(&a1, a + 4, 8);
        std::memcpy(&b0, b, 8), std::memcpy(&b1, b + 4, 8);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }
    for (int i = 0; i < n; ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// RowsInside4 at the scale given; false for a scale it has no unrolled form of.
inline bool RowsInside4AnyScale(const uint16_t* src, int n, uint8_t* d, intptr_t pitch, int rows, int scale,
                                const BlitLayout& l, const Converter& c, bool stream = false) {
    switch (scale) {
    case 1:
        RowsInside4<1>(src, n, d, pitch, rows, l, c, stream);
        return true;
    case 2:
        RowsInside4<2>(src, n, d, pitch, rows, l, c, stream);
        return true;
    case 3:
        RowsInside4<3>(src, n, d, pitch, rows, l, c, stream);
        return true;
    case 4:
        RowsInside4<4>(src, n, d, pitch, rows, l, c, stream);
        return true;
    default:
        return false;
    }
}
#endif

template <int Bytes>
inline void BlocksAnyScale(const uint16_t* src, int x0, int x1, uint8_t* d, int scale, const BlitLayout& layout,
                           const Converter& c) {
#if defined(__GNUC__)
    if constexpr (Bytes == 4) {
        switch (scale) {
        case 1:
            Blocks4<1>(src, x0, x1, d, layout, c);
            return;
        case 2:
            Blocks4<2>(src, x0, x1, d, layout, c);
            return;
        case 3:
            Blocks4<3>(src, x0, x1, d, layout, c);
            return;
        case 4:
            Blocks4<4>(src, x0, x1, d, layout, c);
            return;
        default:
            break;
        }
    }
#else
    (void)layout;
#endif
    switch (scale) {
    case 1:
        Blocks<Bytes, 1>(src, x0, x1, d, c);
        return;
    case 2:
        Blocks<Bytes, 2>(src, x0, x1, d, c);
        return;
    case 3:
        Blocks<Bytes, 3>(src, x0, x1, d, c);
        return;
    case 4:
        Blocks<Bytes, 4>(src, x0, x1, d, c);
        return;
    default:
        for (int x = x0; x < x1; ++x) {
            const uint32_t v = c(src[x]);
            for (int k = 0; k < scale; ++k, d += Bytes) StorePixel<Bytes>(d, v);
        }
    }
}

// Surface pixels [from, to) of one row, all of the colour v.
template <int Bytes>
inline void Run(uint8_t* row, int from, int to, uint32_t v) {
    for (uint8_t* d = row + static_cast<intptr_t>(from) * Bytes; from < to; ++from, d += Bytes) StorePixel<Bytes>(d, v);
}

// One back-buffer row into one surface row: the columns whose blocks lie
// wholly inside [0, surfaceWidth) at full speed, the one or two cut by an
// edge of the surface pixel by pixel.
template <int Bytes>
inline void ConvertRow(const uint16_t* src, int backWidth, uint8_t* row, const BlitPlacement& p, int surfaceWidth,
                       const BlitLayout& layout, const Converter& c) {
    const int s = p.scale, ox = p.originX;
    const int inside0 = ox >= 0 ? 0 : (-ox + s - 1) / s;
    int inside1 = (surfaceWidth - ox) >= 0 ? (surfaceWidth - ox) / s : 0;
    if (inside1 > backWidth) inside1 = backWidth;
    if (inside0 < inside1)
        BlocksAnyScale<Bytes>(src, inside0, inside1, row + static_cast<intptr_t>(ox + inside0 * s) * Bytes, s, layout,
                              c);
    // A column cut by the left edge, and one cut by the right edge.
    const int cut[2] = {inside0 - 1, inside1 > inside0 ? inside1 : inside0};
    for (int x : cut) {
        if (x < 0 || x >= backWidth) continue;
        int from = ox + x * s, to = from + s;
        if (from < 0) from = 0;
        if (to > surfaceWidth) to = surfaceWidth;
        if (from < to) Run<Bytes>(row, from, to, c(src[x]));
    }
}

}  // namespace blit_detail

// Draws back-buffer rows [row0, row1) of a backWidth by backHeight 5-6-5
// picture (rows packed, backWidth pixels each) into a surface of
// surfaceWidth by surfaceHeight pixels at `pixels` with `pitch` bytes per
// row, placed as `p` says. Every write is clipped to the surface; rows
// outside the picture are ignored. The bars around the picture are not
// touched (see BlitClear). With `stream`, the four-byte path writes past the
// cache (BlitStreamEnd must follow before another process reads the pixels).
inline void BlitRows(const uint16_t* back, int backWidth, int backHeight, int row0, int row1, uint8_t* pixels,
                     int pitch, int surfaceWidth, int surfaceHeight, const BlitLayout& layout, const BlitPlacement& p,
                     bool stream = false) {
    if (!back || !pixels || backWidth <= 0 || surfaceWidth <= 0 || p.scale < 1) return;
    const int bytes = layout.bytesPerPixel;
    if (bytes != 2 && bytes != 3 && bytes != 4) return;
    if (row0 < 0) row0 = 0;
    if (row1 > backHeight) row1 = backHeight;
    const int s = p.scale;
    // The surface columns the picture covers.
    int left = p.originX, right = p.originX + backWidth * s;
    if (left < 0) left = 0;
    if (right > surfaceWidth) right = surfaceWidth;
    if (left >= right) return;
    blit_detail::Converter c;
    blit_detail::ConverterMake(layout, &c);
    const size_t span = static_cast<size_t>(right - left) * static_cast<size_t>(bytes);
    const bool inside = p.originX >= 0 && p.originX + backWidth * s <= surfaceWidth;
    for (int y = row0; y < row1; ++y) {
        int top = p.originY + y * s, bottom = top + s;
        if (top < 0) top = 0;
        if (bottom > surfaceHeight) bottom = surfaceHeight;
        if (top >= bottom) continue;
        uint8_t* row = pixels + static_cast<intptr_t>(top) * pitch;
        const uint16_t* src = back + static_cast<size_t>(y) * static_cast<size_t>(backWidth);
#if defined(__GNUC__)
        // The usual case, a four-byte surface holding the picture's full width:
        // every surface row of this back-buffer row is written in one pass.
        if (bytes == 4 && inside &&
            blit_detail::RowsInside4AnyScale(src, backWidth, row + static_cast<intptr_t>(left) * 4, pitch, bottom - top,
                                             s, layout, c, stream))
            continue;
#endif
        if (bytes == 4)
            blit_detail::ConvertRow<4>(src, backWidth, row, p, surfaceWidth, layout, c);
        else if (bytes == 2)
            blit_detail::ConvertRow<2>(src, backWidth, row, p, surfaceWidth, layout, c);
        else
            blit_detail::ConvertRow<3>(src, backWidth, row, p, surfaceWidth, layout, c);
        // The other surface rows of this back-buffer row are copies of the first.
        const uint8_t* first = row + static_cast<intptr_t>(left) * bytes;
        for (int t = top + 1; t < bottom; ++t)
            std::memcpy(pixels + static_cast<intptr_t>(t) * pitch + static_cast<intptr_t>(left) * bytes, first, span);
    }
}

// BlitRows for a surface that already shows `painted` (the back-buffer
// pixels last drawn into it, same size and packing as `back`), inside one
// box: only the pixels of the box (its columns widened to whole eight-pixel
// groups) that differ from `painted` are drawn, in runs of groups, and
// `painted` is brought up to date. Returns the box of the pixels that really
// changed (empty: none). A surface that does not hold the picture's full
// width, or has other than four bytes a pixel, gets each changed row whole,
// and the box then spans the whole width. `stream` as for BlitRows.
inline BlitBox BlitChangesIn(const uint16_t* back, uint16_t* painted, int backWidth, int backHeight, BlitBox box,
                             uint8_t* pixels, int pitch, int surfaceWidth, int surfaceHeight, const BlitLayout& layout,
                             const BlitPlacement& p, bool stream = false) {
    BlitBox changed;
    if (!back || !painted || !pixels || backWidth <= 0 || surfaceWidth <= 0 || p.scale < 1) return changed;
    constexpr int Group = 8;
    if (box.x0 < 0) box.x0 = 0;
    if (box.y0 < 0) box.y0 = 0;
    if (box.x1 > backWidth) box.x1 = backWidth;
    if (box.y1 > backHeight) box.y1 = backHeight;
    if (box.Empty()) return changed;
    box.x0 -= box.x0 % Group;
    const int s = p.scale;
    const bool runs =
        layout.bytesPerPixel == 4 && s <= 4 && p.originX >= 0 && p.originX + backWidth * s <= surfaceWidth;
    blit_detail::Converter c;
    blit_detail::ConverterMake(layout, &c);
    int first = box.y1, last = box.y0, left = box.x1, right = box.x0;
    for (int y = box.y0; y < box.y1; ++y) {
        const size_t at = static_cast<size_t>(y) * static_cast<size_t>(backWidth);
        const uint16_t* src = back + at;
        uint16_t* was = painted + at;
        int top = p.originY + y * s, bottom = top + s;
        if (top < 0) top = 0;
        if (bottom > surfaceHeight) bottom = surfaceHeight;
        bool rowChanged = false;
        if (std::memcmp(src + box.x0, was + box.x0, static_cast<size_t>(box.x1 - box.x0) * sizeof(uint16_t)) == 0)
            continue;
#if defined(__GNUC__)
        if (runs) {
            uint8_t* row = pixels + static_cast<intptr_t>(top) * pitch + static_cast<intptr_t>(p.originX) * 4;
            for (int x = box.x0; x < box.x1;) {
                const int width = backWidth - x < Group ? backWidth - x : Group;
                if (blit_detail::GroupEqual(src + x, was + x, width)) {
                    x += width;
                    continue;
                }
                // A run of groups that differ, drawn together; one equal group between
                // two that differ is drawn again with them (the same pixels), which costs
                // less than a second run.
                int end = x + width;
                while (end < box.x1) {
                    const int w = backWidth - end < Group ? backWidth - end : Group;
                    if (!blit_detail::GroupEqual(src + end, was + end, w)) {
                        end += w;
                        continue;
                    }
                    const int next = end + w;
                    if (next >= box.x1) break;
                    const int w2 = backWidth - next < Group ? backWidth - next : Group;
                    if (blit_detail::GroupEqual(src + next, was + next, w2)) break;
                    end = next + w2;
                }
                if (top < bottom)
                    blit_detail::RowsInside4AnyScale(src + x, end - x, row + static_cast<intptr_t>(x) * s * 4, pitch,
                                                     bottom - top, s, layout, c, stream);
                std::memcpy(was + x, src + x, static_cast<size_t>(end - x) * sizeof(uint16_t));
                if (x < left) left = x;
                if (end > right) right = end;
                rowChanged = true;
                x = end;
            }
        } else
#endif
        {
            const size_t rowBytes = static_cast<size_t>(backWidth) * sizeof(uint16_t);
            if (std::memcmp(src, was, rowBytes) != 0) {
                BlitRows(back, backWidth, backHeight, y, y + 1, pixels, pitch, surfaceWidth, surfaceHeight, layout, p);
                std::memcpy(was, src, rowBytes);
                left = 0, right = backWidth;
                rowChanged = true;
            }
        }
        if (!rowChanged) continue;
        if (y < first) first = y;
        last = y + 1;
    }
    if (first < last) changed = {left, first, right, last};
    return changed;
}

// BlitChangesIn over rows [row0, row1) of the whole width; the rows that
// really changed are [*changed0, *changed1) (empty: equal).
inline void BlitChanges(const uint16_t* back, uint16_t* painted, int backWidth, int backHeight, int row0, int row1,
                        uint8_t* pixels, int pitch, int surfaceWidth, int surfaceHeight, const BlitLayout& layout,
                        const BlitPlacement& p, int* changed0, int* changed1) {
    const BlitBox box = BlitChangesIn(back, painted, backWidth, backHeight, {0, row0, backWidth, row1}, pixels, pitch,
                                      surfaceWidth, surfaceHeight, layout, p);
    *changed0 = box.Empty() ? 0 : box.y0;
    *changed1 = box.Empty() ? 0 : box.y1;
}

// The surface pixels a back-buffer box covers, clipped to the surface.
inline BlitBox BlitSurfaceBox(const BlitBox& box, const BlitPlacement& p, int surfaceWidth, int surfaceHeight) {
    BlitBox out{p.originX + box.x0 * p.scale, p.originY + box.y0 * p.scale, p.originX + box.x1 * p.scale,
                p.originY + box.y1 * p.scale};
    if (out.x0 < 0) out.x0 = 0;
    if (out.y0 < 0) out.y0 = 0;
    if (out.x1 > surfaceWidth) out.x1 = surfaceWidth;
    if (out.y1 > surfaceHeight) out.y1 = surfaceHeight;
    return out;
}

// Ends a streamed blit: its stores are seen by everyone before what follows.
inline void BlitStreamEnd() {
#if defined(__SSE2__)
    _mm_sfence();
#endif
}

// Fills a whole surface of surfaceWidth by surfaceHeight pixels with black
// (alphaMask alone), the colour of the bars around a letter-boxed picture.
inline void BlitClear(uint8_t* pixels, int pitch, int surfaceWidth, int surfaceHeight, const BlitLayout& layout) {
    if (!pixels || surfaceWidth <= 0 || surfaceHeight <= 0) return;
    const int bytes = layout.bytesPerPixel;
    for (int y = 0; y < surfaceHeight; ++y) {
        uint8_t* row = pixels + static_cast<intptr_t>(y) * pitch;
        if (layout.alphaMask == 0) {
            std::memset(row, 0, static_cast<size_t>(surfaceWidth) * static_cast<size_t>(bytes));
            continue;
        }
        for (int x = 0; x < surfaceWidth; ++x, row += bytes) {
            if (bytes == 4)
                blit_detail::StorePixel<4>(row, layout.alphaMask);
            else if (bytes == 2)
                blit_detail::StorePixel<2>(row, layout.alphaMask);
            else
                blit_detail::StorePixel<3>(row, layout.alphaMask);
        }
    }
}
