// Pixel formats, colours and the blend span routines of the 565, 555 and generic families.
#include "graphics/pixel_format.h"

#include <cstring>

// The span loops are the engine's inner loops; let GCC vectorise them at every build type.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("tree-vectorize")
#endif

namespace {

Colour Pack565(uint8_t r, uint8_t g, uint8_t b) { return PackRGB565(r, g, b); }
void Unpack565(Colour p, uint8_t* r, uint8_t* g, uint8_t* b) {
    *r = static_cast<uint8_t>((p >> 8) & 0xF8);
    *g = static_cast<uint8_t>((p >> 3) & 0xFC);
    *b = static_cast<uint8_t>((p << 3) & 0xFF);
}
Colour Pack555(uint8_t r, uint8_t g, uint8_t b) { return PackRGB555(r, g, b); }
void Unpack555(Colour p, uint8_t* r, uint8_t* g, uint8_t* b) {
    *r = static_cast<uint8_t>((p >> 7) & 0xF8);
    *g = static_cast<uint8_t>((p >> 2) & 0xF8);
    *b = static_cast<uint8_t>((p << 3) & 0xFF);
}
Colour Swap(Colour p) { return static_cast<Colour>((p >> 8) | (p << 8)); }
Colour Pack565Swapped(uint8_t r, uint8_t g, uint8_t b) { return Swap(Pack565(r, g, b)); }
void Unpack565Swapped(Colour p, uint8_t* r, uint8_t* g, uint8_t* b) { Unpack565(Swap(p), r, g, b); }
Colour Pack555Swapped(uint8_t r, uint8_t g, uint8_t b) { return Swap(Pack555(r, g, b)); }
void Unpack555Swapped(Colour p, uint8_t* r, uint8_t* g, uint8_t* b) { Unpack555(Swap(p), r, g, b); }

// The packed layouts the span templates work on. The generic family goes through the
// installed routines, so byte-swapped layouts get the same arithmetic.
// Channel arithmetic of the packed layouts is done in 16-bit lanes: every weighted sum stays
// below 65536, so the compiler can work on eight pixels per vector.
struct Layout565 {
    using Chan = uint16_t;
    static constexpr bool halving = true;
    static void Unpack(Colour p, Chan& r, Chan& g, Chan& b) {
        r = static_cast<Chan>((p >> 8) & 0xF8);
        g = static_cast<Chan>((p >> 3) & 0xFC);
        b = static_cast<Chan>((p << 3) & 0xF8);
    }
    // Takes channels in 0..255 with any low bits set. The masks clear those bits before the shift;
    // otherwise the low bits of red would land in green's field.
    static Colour Pack(int r, int g, int b) {
        return static_cast<Colour>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xFF) >> 3));
    }
};
struct Layout555 {
    using Chan = uint16_t;
    static constexpr bool halving = true;
    static void Unpack(Colour p, Chan& r, Chan& g, Chan& b) {
        r = static_cast<Chan>((p >> 7) & 0xF8);
        g = static_cast<Chan>((p >> 2) & 0xF8);
        b = static_cast<Chan>((p << 3) & 0xF8);
    }
    static Colour Pack(int r, int g, int b) {
        return static_cast<Colour>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | ((b & 0xFF) >> 3));
    }
};
// Unpack and Pack go through the format record for every pixel, so this layout follows
// PixelFormatSet at once, at the price of an indirect call each time.
struct LayoutGeneric {
    using Chan = int;
    static constexpr bool halving = false;
    static void Unpack(Colour p, Chan& r, Chan& g, Chan& b) {
        uint8_t r8, g8, b8;
        CurrentPixelFormat.UnpackRGB(p, &r8, &g8, &b8);
        r = r8;
        g = g8;
        b = b8;
    }
    static Colour Pack(int r, int g, int b) {
        return CurrentPixelFormat.PackRGB(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
    }
};

// The loops below are written without branches around their stores (a skipped pixel is
// written back unchanged), so that the compiler can run the packed layouts several pixels at
// a time. Every weighted sum has weights adding up to 255 over 8-bit channels, so it stays
// below 65536.

// (x * y + z * w) >> 8 for weights adding up to at most 255 over 8-bit channels.
template <class L>
inline typename L::Chan Weigh(int x, int y, int z, int w) {
    using C = typename L::Chan;
    // The largest sum is 255 * 255 = 65025, so the inner cast loses nothing. Weights that total
    // 255 but are divided by 256 round down a little: 248 mixed with 248 gives 63240 >> 8 = 247,
    // which packs as 240.
    return static_cast<C>(static_cast<C>(x * y + z * w) >> 8);
}

template <class L>
inline Colour Mix(Colour s, Colour d, int give, int keep) {
    typename L::Chan sr, sg, sb, dr, dg, db;
    L::Unpack(s, sr, sg, sb);
    L::Unpack(d, dr, dg, db);
    return L::Pack(Weigh<L>(give, sr, keep, dr) & 0xFF, Weigh<L>(give, sg, keep, dg) & 0xFF,
                   Weigh<L>(give, sb, keep, db) & 0xFF);
}

// The same sum as Mix, with the colour's share already multiplied by BlendSetup; the weight 1 just
// adds it in. The products must come from the give that pairs with this keep, or the sum can pass
// 65535.
template <class L>
inline Colour Tint(Colour d, int keep, int preR, int preG, int preB) {
    typename L::Chan dr, dg, db;
    L::Unpack(d, dr, dg, db);
    return L::Pack(Weigh<L>(keep, dr, preR, 1) & 0xFF, Weigh<L>(keep, dg, preG, 1) & 0xFF,
                   Weigh<L>(keep, db, preB, 1) & 0xFF);
}

// Needs a in 0..255, so that a and na are non-negative weights that add up to 255.
template <class L>
inline Colour MixAlpha(int sr, int sg, int sb, Colour d, int a) {
    typename L::Chan dr, dg, db;
    L::Unpack(d, dr, dg, db);
    const int na = 255 - a;
    return L::Pack(Weigh<L>(dr, na, sr, a) & 0xFF, Weigh<L>(dg, na, sg, a) & 0xFF, Weigh<L>(db, na, sb, a) & 0xFF);
}

// Averages all three channels in one step. The mask clears the top bit of each field, where the
// shift drops the lowest bit of the channel above. With 0x7BEF, 0xF800 and 0x001F become 0x7800 +
// 0x000F = 0x780F. Each half is at most 15 in a 5-bit field, so the sum cannot carry into a
// neighbour.
inline Colour Halve(Colour s, Colour d, uint16_t mask) {
    return static_cast<Colour>((mask & (s >> 1)) + (mask & (d >> 1)));
}

// A count of zero or less touches nothing, here and in the other span loops.
template <class L>
void BlendSpanT(Colour* dst, const Colour* src, int count) {
    const BlendState& st = CurrentBlend;
    if (L::halving && st.halvingOn) {
        // The local copy matters for speed: dst has the same 16-bit type as the field, so the
        // compiler would otherwise have to assume that each store may change the mask.
        const uint16_t mask = CurrentPixelFormat.halvingMask;
        for (int i = 0; i < count; ++i) {
            const Colour s = src[i], d = dst[i];
            dst[i] = s != d ? Halve(s, d, mask) : d;
        }
        return;
    }
    const int give = st.give, keep = st.keep;
    for (int i = 0; i < count; ++i) {
        const Colour s = src[i], d = dst[i];
        const Colour m = Mix<L>(s, d, give, keep);
        // Equal pixels keep their value because mixing would darken them: the weights total 255,
        // not 256, and repeated blends would go on losing steps.
        dst[i] = s != d ? m : d;
    }
}

// The key is compared with the raw packed source, so it must be packed in the same layout as the
// row. Keyed pixels are mixed too, but the result is thrown away.
template <class L>
void BlendSpanKeyedT(Colour* dst, const Colour* src, int count, Colour key) {
    const BlendState& st = CurrentBlend;
    if (L::halving && st.halvingOn) {
        const uint16_t mask = CurrentPixelFormat.halvingMask;
        for (int i = 0; i < count; ++i) {
            const Colour s = src[i], d = dst[i];
            dst[i] = (s != key && s != d) ? Halve(s, d, mask) : d;
        }
        return;
    }
    const int give = st.give, keep = st.keep;
    for (int i = 0; i < count; ++i) {
        const Colour s = src[i], d = dst[i];
        const Colour m = Mix<L>(s, d, give, keep);
        dst[i] = (s != key && s != d) ? m : d;
    }
}

// Tinting may run on a slot drawn onto itself, so source and destination may be one row.
template <class L>
void TintSpanKeyedT(Colour* dst, const Colour* src, int count, Colour key) {
    // The source serves only as a stencil: its pixels are compared with the key and their colour
    // is not used. With src equal to dst, each pixel is read before its own store, so the test
    // still sees the untinted value.
    const BlendState& st = CurrentBlend;
    if (L::halving && st.halvingOn) {
        const uint16_t mask = CurrentPixelFormat.halvingMask;
        // BlendSetup has already halved and masked the colour, so only the destination needs the
        // shift here, and the sum cannot carry between channels.
        const Colour half = st.halfColour;
        for (int i = 0; i < count; ++i) {
            const Colour d = dst[i];
            dst[i] = src[i] != key ? static_cast<Colour>((mask & (d >> 1)) + half) : d;
        }
        return;
    }
    const int keep = st.keep, pr = st.preRed, pg = st.preGreen, pb = st.preBlue;
    for (int i = 0; i < count; ++i) {
        const Colour d = dst[i];
        const Colour t = Tint<L>(d, keep, pr, pg, pb);
        dst[i] = src[i] != key ? t : d;
    }
}

// Works in place on every pixel, so running it twice over a row tints that row twice.
template <class L>
void TintSpanT(Colour* dst, int count) {
    const BlendState& st = CurrentBlend;
    if (L::halving && st.halvingOn) {
        const uint16_t mask = CurrentPixelFormat.halvingMask;
        const Colour half = st.halfColour;
        for (int i = 0; i < count; ++i) dst[i] = static_cast<Colour>((mask & (dst[i] >> 1)) + half);
        return;
    }
    const int keep = st.keep, pr = st.preRed, pg = st.preGreen, pb = st.preBlue;
    for (int i = 0; i < count; ++i) dst[i] = Tint<L>(dst[i], keep, pr, pg, pb);
}

template <class L>
void AlphaColourSpanT(Colour* __restrict dst, const uint8_t* __restrict alpha, int count, Colour colour, uint8_t r,
                      uint8_t g, uint8_t b, int offset) {
    for (int i = 0; i < count; ++i) {
        const Colour d = dst[i];
        const int a = static_cast<int16_t>(alpha[i] - offset);
        const int w = a < 0 ? 0 : a > 255 ? 255 : a;  // only 4..251 is mixed; the clamp keeps it in range
        const Colour m = MixAlpha<L>(r, g, b, d, w);
        dst[i] = (d == colour || a <= 3) ? d : (a > 251 ? colour : m);
    }
}

template <class L>
void AlphaBlendSpanT(Colour* __restrict dst, const Colour* __restrict src, const uint8_t* __restrict alpha, int count,
                     int offset) {
    for (int i = 0; i < count; ++i) {
        const Colour s = src[i], d = dst[i];
        const int a = static_cast<int16_t>(alpha[i] - offset);
        const int w = a < 0 ? 0 : a > 255 ? 255 : a;
        typename L::Chan sr, sg, sb;
        L::Unpack(s, sr, sg, sb);
        const Colour m = MixAlpha<L>(sr, sg, sb, d, w);
        dst[i] = (s == d || a <= 3) ? d : (a > 251 ? s : m);
    }
}

#if defined(__GNUC__)
// The 5-6-5 alpha spans, the game's most used, in explicit vectors: blocks of
// sixteen pixels, then one of eight, then the last few one by one. Left to
// the compiler, the loop took its vectors only for rows of 32 pixels and
// more, and a row of 24 (a cover, a shadow, a rim tile) went one by one.
// Every lane does the arithmetic of the loops above in 16 bits, where it
// never overflows (each weighted sum is at most 255 x 255).
typedef uint16_t Wide16 __attribute__((vector_size(32)));
typedef int16_t WideS16 __attribute__((vector_size(32)));
typedef uint8_t WideA16 __attribute__((vector_size(16)));
typedef uint16_t Wide8 __attribute__((vector_size(16)));
typedef int16_t WideS8 __attribute__((vector_size(16)));
typedef uint8_t WideA8 __attribute__((vector_size(8)));

// Lanes of alpha less the offset, as the loops' int16_t, from n alpha bytes.
template <class S, class A>
inline void AlphaLanes(const uint8_t* alpha, int offset, S* out) {
    A a;
    std::memcpy(&a, alpha, sizeof a);
    *out = __builtin_convertvector(a, S) - static_cast<int16_t>(offset);
}

// One block of either alpha span: over the destination goes the source's own
// pixels (fromSource) or the colour c of channels r, g, b.
template <class U, class S, class A, bool fromSource>
inline void AlphaLanesBlock(Colour* dst, const Colour* src, const uint8_t* alpha, Colour colour, uint8_t r, uint8_t g,
                            uint8_t b, int offset) {
    U d, over;
    std::memcpy(&d, dst, sizeof d);
    if constexpr (fromSource)
        std::memcpy(&over, src, sizeof over);
    else
        over = U{} + colour;
    U overR, overG, overB;
    if constexpr (fromSource)
        overR = (over >> 8) & 0xF8, overG = (over >> 3) & 0xFC, overB = (over << 3) & 0xF8;
    else
        overR = U{} + r, overG = U{} + g, overB = U{} + b;
    S a;
    AlphaLanes<S, A>(alpha, offset, &a);
    const S zero = S{} + 0, full = S{} + 255;
    const U w = reinterpret_cast<U>(a < zero ? zero : a > full ? full : a);
    // Each channel (under x (255 - w) + over x w) >> 8.
    const U na = 255 - w;
    const U mr = (((d >> 8) & 0xF8) * na + overR * w) >> 8, mg = (((d >> 3) & 0xFC) * na + overG * w) >> 8,
            mb = (((d << 3) & 0xF8) * na + overB * w) >> 8;
    const U m = ((mr & 0xF8) << 8) | ((mg & 0xFC) << 3) | ((mb & 0xFF) >> 3);
    const U keep = reinterpret_cast<U>(d == over) | reinterpret_cast<U>(a <= 3);
    const U own = reinterpret_cast<U>(a > 251);
    const U out = (keep & d) | (~keep & ((own & over) | (~own & m)));
    std::memcpy(dst, &out, sizeof out);
}

inline void AlphaColourSpanLanes565(Colour* dst, const uint8_t* alpha, int count, Colour colour, uint8_t r, uint8_t g,
                                    uint8_t b, int offset) {
    int i = 0;
    for (; i + 16 <= count; i += 16) AlphaLanesBlock<Wide16, WideS16, WideA16, false>(dst + i, nullptr, alpha + i, colour, r, g, b, offset);
    if (i + 8 <= count) AlphaLanesBlock<Wide8, WideS8, WideA8, false>(dst + i, nullptr, alpha + i, colour, r, g, b, offset), i += 8;
    if (i < count) AlphaColourSpanT<Layout565>(dst + i, alpha + i, count - i, colour, r, g, b, offset);
}

inline void AlphaBlendSpanLanes565(Colour* dst, const Colour* src, const uint8_t* alpha, int count, int offset) {
    int i = 0;
    for (; i + 16 <= count; i += 16) AlphaLanesBlock<Wide16, WideS16, WideA16, true>(dst + i, src + i, alpha + i, 0, 0, 0, 0, offset);
    if (i + 8 <= count) AlphaLanesBlock<Wide8, WideS8, WideA8, true>(dst + i, src + i, alpha + i, 0, 0, 0, 0, offset), i += 8;
    if (i < count) AlphaBlendSpanT<Layout565>(dst + i, src + i, alpha + i, count - i, offset);
}
#endif

}  // namespace

// Conversions work as 565 before the first PixelFormatSet. The 6 green bits matter as well,
// because code 0 keeps the value found here.
PixelFormat CurrentPixelFormat = {0, 6, PixelFamilyGeneric, 0, Pack565, Unpack565};

Colour ColourWhite = 0;
Colour ColourBlack = 0;
Colour ColourRed = 0;
Colour ColourGreen = 0;
Colour ColourBlue = 0;
Colour ColourKey = 0;

// The routine pointers are valid from the start, so a span call before BlendSetup reaches real
// code: blending nearly copies the source, and tinting gives black because keep and the
// premultiplied channels are zero.
BlendState CurrentBlend = {0,
                           255,
                           0,
                           0,
                           0,
                           false,
                           0,
                           BlendSpanT<LayoutGeneric>,
                           BlendSpanKeyedT<LayoutGeneric>,
                           TintSpanKeyedT<LayoutGeneric>,
                           TintSpanT<LayoutGeneric>};

// Changes the format record only. Named colours, the colour key and CurrentBlend still hold values
// for the previous layout until InitNamedColours, SetColourKey and BlendSetup run again.
void PixelFormatSet(int code) {
    PixelFormat& f = CurrentPixelFormat;
    f.code = static_cast<uint8_t>(code);
    // Most codes are 565 on the 565 routines; only the channel bits differ.
    f.family = PixelFamily565;
    f.halvingMask = 0x7BEF;
    f.PackRGB = Pack565;
    f.UnpackRGB = Unpack565;
    switch (code) {
    case 1:
        f.greenBits = 5;
        f.family = PixelFamily555;
        f.halvingMask = 0x3DEF;
        f.PackRGB = Pack555;
        f.UnpackRGB = Unpack555;
        break;
    case 2:
    case 4:
        f.greenBits = 5;
        break;
    case 3:
        f.greenBits = 5;
        f.family = PixelFamilyGeneric;
        // In a byte-swapped pixel the green field is split between the two ends of the word, so a
        // plain shift cannot halve it. A zero mask makes BlendSetup leave halving off.
        f.halvingMask = 0;
        f.PackRGB = Pack555Swapped;
        f.UnpackRGB = Unpack555Swapped;
        break;
    case 5:
    case 6:
    case 8:
        f.greenBits = 6;
        break;
    case 7:
        f.greenBits = 6;
        f.family = PixelFamilyGeneric;
        f.halvingMask = 0;
        f.PackRGB = Pack565Swapped;
        f.UnpackRGB = Unpack565Swapped;
        break;
    case 9:
    case 10:
    case 11:
    case 12:
    case 13:
        f.greenBits = 8;
        break;
    default:  // 0 and 14 upward keep the channel bits they had
        break;
    }
}

Colour ColourFromRGB(int r, int g, int b) {
    return CurrentPixelFormat.PackRGB(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b));
}

void ColourToRGB(Colour c, uint8_t* r, uint8_t* g, uint8_t* b) { CurrentPixelFormat.UnpackRGB(c, r, g, b); }

// The values depend on the layout: green is 0x07E0 in 565 but 0x03E0 in 555.
void InitNamedColours() {
    ColourWhite = ColourFromRGB(255, 255, 255);
    ColourBlack = ColourFromRGB(0, 0, 0);
    ColourRed = ColourFromRGB(255, 0, 0);
    ColourGreen = ColourFromRGB(0, 255, 0);
    ColourBlue = ColourFromRGB(0, 0, 255);
}

// Colours that differ only in the dropped bits share one key: in 565, 255, 0, 255 and 248, 0, 248
// pack alike.
void SetColourKey(int r, int g, int b) { ColourKey = ColourFromRGB(r, g, b); }

// Must run after PixelFormatSet and again after each change of layout, since it takes the mask,
// the unpacking and the family from the current format.
void BlendSetup(Colour colour, int16_t percent) {
    BlendState& st = CurrentBlend;
    const uint16_t mask = CurrentPixelFormat.halvingMask;
    // Whole percentages 48 to 52 all count as one half, trading the exact weight for the
    // shift-and-mask loop.
    st.halvingOn = percent > 47 && percent < 53 && mask != 0;
    st.halfColour = static_cast<Colour>((colour >> 1) & 0x7FFF & mask);
    // 25 percent gives 63.75, cut to 63, so give is 192. Deriving give from keep holds the total
    // at 255 whatever the truncation did.
    st.keep = static_cast<int>(static_cast<float>(percent) * 2.55f);
    st.give = 255 - st.keep;
    uint8_t r, g, b;
    CurrentPixelFormat.UnpackRGB(colour, &r, &g, &b);
    // For percent 0..100 the product is at most 255 * 255 = 65025 and fits 16 bits. At 25 percent,
    // red 248 gives 47616; over a destination red of 96 the tint is (63 * 96 + 47616) >> 8 = 209,
    // stored as 208.
    st.preRed = static_cast<uint16_t>(st.give * r);
    st.preGreen = static_cast<uint16_t>(st.give * g);
    st.preBlue = static_cast<uint16_t>(st.give * b);
    // Choosing the routines once here leaves each row with a single indirect call and no test of
    // the family.
    switch (CurrentPixelFormat.family) {
    case PixelFamily565:
        st.blendSpan = BlendSpan565;
        st.blendSpanKeyed = BlendSpanKeyed565;
        st.tintSpanKeyed = TintSpanKeyed565;
        st.tintSpan = TintSpan565;
        break;
    case PixelFamily555:
        st.blendSpan = BlendSpan555;
        st.blendSpanKeyed = BlendSpanKeyed555;
        st.tintSpanKeyed = TintSpanKeyed555;
        st.tintSpan = TintSpan555;
        break;
    default:
        st.blendSpan = BlendSpanGeneric;
        st.blendSpanKeyed = BlendSpanKeyedGeneric;
        st.tintSpanKeyed = TintSpanKeyedGeneric;
        st.tintSpan = TintSpanGeneric;
        break;
    }
}

void BlendSpan(Colour* dst, const Colour* src, int count) { CurrentBlend.blendSpan(dst, src, count); }
void BlendSpanKeyed(Colour* dst, const Colour* src, int count, Colour key) {
    CurrentBlend.blendSpanKeyed(dst, src, count, key);
}
void TintSpanKeyed(Colour* dst, const Colour* src, int count, Colour key) {
    CurrentBlend.tintSpanKeyed(dst, src, count, key);
}
void TintSpan(Colour* dst, int count) { CurrentBlend.tintSpan(dst, count); }

// Looks the family up at the time of the call, independently of BlendSetup. A caller that keeps
// the pointer must fetch it again after PixelFormatSet.
AlphaColourSpanFn CurrentAlphaColourSpan() {
    switch (CurrentPixelFormat.family) {
    case PixelFamily565:
        return AlphaColourSpan565;
    case PixelFamily555:
        return AlphaColourSpan555;
    default:
        return AlphaColourSpanGeneric;
    }
}

AlphaBlendSpanFn CurrentAlphaBlendSpan() {
    switch (CurrentPixelFormat.family) {
    case PixelFamily565:
        return AlphaBlendSpan565;
    case PixelFamily555:
        return AlphaBlendSpan555;
    default:
        return AlphaBlendSpanGeneric;
    }
}

// The 5-6-5 spans, the game's own, are also built for processors with wider
// vectors (AVX2 on x86-64), chosen once when the program starts: the same
// integer arithmetic, so the same pixels, sixteen at a time. Built so by GCC only: clang wants
// the attribute on the first declaration, which the selectors above come before.
#if defined(__x86_64__) && defined(__has_attribute) && !defined(__clang__)
#if __has_attribute(target_clones) && !defined(__SANITIZE_ADDRESS__)
#define ZK_WIDE_SPANS __attribute__((target_clones("avx2", "default"), flatten))
#endif
#endif
#ifndef ZK_WIDE_SPANS
#define ZK_WIDE_SPANS
#endif

ZK_WIDE_SPANS void BlendSpan565(Colour* d, const Colour* s, int n) { BlendSpanT<Layout565>(d, s, n); }
void BlendSpan555(Colour* d, const Colour* s, int n) { BlendSpanT<Layout555>(d, s, n); }
void BlendSpanGeneric(Colour* d, const Colour* s, int n) { BlendSpanT<LayoutGeneric>(d, s, n); }
ZK_WIDE_SPANS void BlendSpanKeyed565(Colour* d, const Colour* s, int n, Colour k) { BlendSpanKeyedT<Layout565>(d, s, n, k); }
void BlendSpanKeyed555(Colour* d, const Colour* s, int n, Colour k) { BlendSpanKeyedT<Layout555>(d, s, n, k); }
void BlendSpanKeyedGeneric(Colour* d, const Colour* s, int n, Colour k) { BlendSpanKeyedT<LayoutGeneric>(d, s, n, k); }
ZK_WIDE_SPANS void TintSpanKeyed565(Colour* d, const Colour* s, int n, Colour k) { TintSpanKeyedT<Layout565>(d, s, n, k); }
void TintSpanKeyed555(Colour* d, const Colour* s, int n, Colour k) { TintSpanKeyedT<Layout555>(d, s, n, k); }
void TintSpanKeyedGeneric(Colour* d, const Colour* s, int n, Colour k) { TintSpanKeyedT<LayoutGeneric>(d, s, n, k); }
ZK_WIDE_SPANS void TintSpan565(Colour* d, int n) { TintSpanT<Layout565>(d, n); }
void TintSpan555(Colour* d, int n) { TintSpanT<Layout555>(d, n); }
void TintSpanGeneric(Colour* d, int n) { TintSpanT<LayoutGeneric>(d, n); }
ZK_WIDE_SPANS void AlphaColourSpan565(Colour* d, const uint8_t* a, int n, Colour c, uint8_t r, uint8_t g, uint8_t b, int o) {
#if defined(__GNUC__)
    AlphaColourSpanLanes565(d, a, n, c, r, g, b, o);
#else
    AlphaColourSpanT<Layout565>(d, a, n, c, r, g, b, o);
#endif
}
void AlphaColourSpan555(Colour* d, const uint8_t* a, int n, Colour c, uint8_t r, uint8_t g, uint8_t b, int o) {
    AlphaColourSpanT<Layout555>(d, a, n, c, r, g, b, o);
}
void AlphaColourSpanGeneric(Colour* d, const uint8_t* a, int n, Colour c, uint8_t r, uint8_t g, uint8_t b, int o) {
    AlphaColourSpanT<LayoutGeneric>(d, a, n, c, r, g, b, o);
}
ZK_WIDE_SPANS void AlphaBlendSpan565(Colour* d, const Colour* s, const uint8_t* a, int n, int o) {
#if defined(__GNUC__)
    AlphaBlendSpanLanes565(d, s, a, n, o);
#else
    AlphaBlendSpanT<Layout565>(d, s, a, n, o);
#endif
}
void AlphaBlendSpan555(Colour* d, const Colour* s, const uint8_t* a, int n, int o) {
    AlphaBlendSpanT<Layout555>(d, s, a, n, o);
}
void AlphaBlendSpanGeneric(Colour* d, const Colour* s, const uint8_t* a, int n, int o) {
    AlphaBlendSpanT<LayoutGeneric>(d, s, a, n, o);
}
