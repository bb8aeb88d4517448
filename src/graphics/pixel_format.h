// Pixel formats, colours and span routines: the 16-bit frame-buffer layout and the per-row blend loops.
#pragma once

#include <cstdint>

#include "graphics/colour_key.h"

// A pixel value in the current frame-buffer layout (565 or 555, possibly byte-swapped).
// Make colours only after PixelFormatSet: a Colour is never converted again.
using Colour = uint16_t;

// Which variant of the span routines serves the current layout.
enum PixelFamily : uint8_t {
    PixelFamily565 = 0,
    PixelFamily555 = 1,
    PixelFamilyGeneric = 2,  // converts through PackRGB / UnpackRGB; no halving shortcut
};

using PackRGBFn = Colour (*)(uint8_t r, uint8_t g, uint8_t b);
using UnpackRGBFn = void (*)(Colour c, uint8_t* r, uint8_t* g, uint8_t* b);

// The one process-wide pixel format record.
struct PixelFormat {
    uint8_t code;           // the code last given to PixelFormatSet
    uint8_t greenBits;      // 5 or 6 (8 for the 24- and 32-bit codes); read by package dithering
    PixelFamily family;     // span variant in use
    uint16_t halvingMask;   // 0x7BEF for 565, 0x3DEF for 555, 0 for generic
    PackRGBFn PackRGB;      // 8-bit r, g, b -> Colour
    UnpackRGBFn UnpackRGB;  // Colour -> 8-bit r, g, b with the dropped low bits zero
};
extern PixelFormat CurrentPixelFormat;

// Named colours and the colour key; zero until InitNamedColours / SetColourKey.
extern Colour ColourWhite;
extern Colour ColourBlack;
extern Colour ColourRed;
extern Colour ColourGreen;
extern Colour ColourBlue;
extern Colour ColourKey;  // pixels equal to it are transparent for keyed drawing, cutting and dithering

// Span routine signatures. Destination and source are either distinct rows or the same row.
using BlendSpanFn = void (*)(Colour* dst, const Colour* src, int count);
using BlendSpanKeyedFn = void (*)(Colour* dst, const Colour* src, int count, Colour key);
using TintSpanKeyedFn = void (*)(Colour* dst, const Colour* src, int count, Colour key);
using TintSpanFn = void (*)(Colour* dst, int count);
using AlphaColourSpanFn = void (*)(Colour* dst, const uint8_t* alpha, int count, Colour colour, uint8_t r, uint8_t g,
                                   uint8_t b, int offset);
using AlphaBlendSpanFn = void (*)(Colour* dst, const Colour* src, const uint8_t* alpha, int count, int offset);

// Weights and installed routines written by BlendSetup and read by the blend spans.
struct BlendState {
    int keep;         // A: weight out of 256 the destination keeps (percent x 2.55, truncated)
    int give;         // 255 - A: weight of the source or of the colour
    uint16_t preRed;  // give x the colour's 8-bit channels
    uint16_t preGreen;
    uint16_t preBlue;
    bool halvingOn;     // 47 < percent < 53 with a family that has a halving mask
    Colour halfColour;  // (colour >> 1) & 0x7FFF & halving mask
    BlendSpanFn blendSpan;
    BlendSpanKeyedFn blendSpanKeyed;
    TintSpanKeyedFn tintSpanKeyed;
    TintSpanFn tintSpan;
};
extern BlendState CurrentBlend;

// Selects layout, packing and span family for a format code (5 is 565, 1 is 555, 3 and 7 are
// byte-swapped; unknown codes keep 565). Called by the display each time it opens.
void PixelFormatSet(int code);

// The packings of the 565 and 555 families (what their PackRGB does), for loops that inline them.
inline Colour PackRGB565(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<Colour>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}
inline Colour PackRGB555(uint8_t r, uint8_t g, uint8_t b) {
    return static_cast<Colour>(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
}

// PackRGB of the low bytes of r, g and b in the current layout.
Colour ColourFromRGB(int r, int g, int b);

// UnpackRGB in the current layout.
void ColourToRGB(Colour c, uint8_t* r, uint8_t* g, uint8_t* b);

// Packs white, black, red, green and blue with the current layout.
void InitNamedColours();

// ColourKey = ColourFromRGB(r, g, b); the game passes ColourKeyRed, ColourKeyGreen, ColourKeyBlue.
void SetColourKey(int r, int g, int b);

// Fills CurrentBlend for a colour and percent (the destination keeps percent) and installs the
// four blend spans of the current family. Percent outside 0..100 gives meaningless weights.
void BlendSetup(Colour colour, int16_t percent);

// The installed blend routines (call BlendSetup first).
// BlendSpan: translucent copy; pixels equal to the source stay untouched.
void BlendSpan(Colour* dst, const Colour* src, int count);
// BlendSpanKeyed: as BlendSpan, also skipping key source pixels.
void BlendSpanKeyed(Colour* dst, const Colour* src, int count, Colour key);
// TintSpanKeyed: tints the destination wherever the source is not the key.
void TintSpanKeyed(Colour* dst, const Colour* src, int count, Colour key);
// TintSpan: tints every destination pixel toward the blend colour.
void TintSpan(Colour* dst, int count);

// The alpha routines of the current family. a = alpha - offset: above 251 writes the colour or
// source, 4..251 mixes, 3 or less leaves the pixel; a destination already equal is skipped.
AlphaColourSpanFn CurrentAlphaColourSpan();
AlphaBlendSpanFn CurrentAlphaBlendSpan();

// Each family's routines, for tests and benchmarks that compare them.
void BlendSpan565(Colour* dst, const Colour* src, int count);
void BlendSpan555(Colour* dst, const Colour* src, int count);
void BlendSpanGeneric(Colour* dst, const Colour* src, int count);
void BlendSpanKeyed565(Colour* dst, const Colour* src, int count, Colour key);
void BlendSpanKeyed555(Colour* dst, const Colour* src, int count, Colour key);
void BlendSpanKeyedGeneric(Colour* dst, const Colour* src, int count, Colour key);
void TintSpanKeyed565(Colour* dst, const Colour* src, int count, Colour key);
void TintSpanKeyed555(Colour* dst, const Colour* src, int count, Colour key);
void TintSpanKeyedGeneric(Colour* dst, const Colour* src, int count, Colour key);
void TintSpan565(Colour* dst, int count);
void TintSpan555(Colour* dst, int count);
void TintSpanGeneric(Colour* dst, int count);
void AlphaColourSpan565(Colour* dst, const uint8_t* alpha, int count, Colour colour, uint8_t r, uint8_t g, uint8_t b,
                        int offset);
void AlphaColourSpan555(Colour* dst, const uint8_t* alpha, int count, Colour colour, uint8_t r, uint8_t g, uint8_t b,
                        int offset);
void AlphaColourSpanGeneric(Colour* dst, const uint8_t* alpha, int count, Colour colour, uint8_t r, uint8_t g,
                            uint8_t b, int offset);
void AlphaBlendSpan565(Colour* dst, const Colour* src, const uint8_t* alpha, int count, int offset);
void AlphaBlendSpan555(Colour* dst, const Colour* src, const uint8_t* alpha, int count, int offset);
void AlphaBlendSpanGeneric(Colour* dst, const Colour* src, const uint8_t* alpha, int count, int offset);
