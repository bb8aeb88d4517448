// Graphics benchmarks: sprite copies and blends per pixel beside memcpy, shadowed text, and a
// synthetic game frame (frame pieces, tiles, shadows, boxes, seams, dispensers, text).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "graphics/draw.h"
#include "graphics/font.h"
#include "graphics/image_cut.h"
#include "graphics/image_table.h"
#include "graphics/pixel_format.h"

// Shared with the tests (bench programs do not have tests/ on their include path).
#include "support/graphics_setup.h"

namespace {

enum : uint32_t {
    Background = 4,
    Sheet = 10,
    Box = 20,
    Tile = 21,
    Shadow = 22,
    Silhouette = 23,
    Seam = 24,
    SmallBox = 25,
    Frame = 26,
};

void Paint(uint32_t slot, int w, int h, bool keyedBorder, uint32_t seed) {
    ImageCreate(slot, w, h, 16);
    Colour* p = ImagePixels16(slot);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const bool edge = keyedBorder && (x < 2 || y < 2 || x >= w - 2 || y >= h - 2);
            p[y * w + x] = edge ? ColourKey : static_cast<Colour>((seed >> 16) | 0x0821);
        }
    ImageScanKey(slot);
}

void GiveAlpha(uint32_t slot) {
    const int w = ImageWidth(slot), h = ImageHeight(slot);
    ImageCreateAlpha(slot, w, h);
    uint8_t* a = ImageAlpha(slot);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int dx = 2 * x - w, dy = 2 * y - h;
            const int d = dx * dx + dy * dy, r = w * w;
            a[y * w + x] = static_cast<uint8_t>(d >= r ? 0 : 255 - 255 * d / r);
        }
}

// A glyph sheet of solid blocks of varying widths, enough to make a proportional font.
void BuildFont() {
    ImageCreate(Sheet, 18 * 14, 6 * 16, 16);
    ImageFill(Sheet, ColourKey, 0);
    Colour* p = ImagePixels16(Sheet);
    for (int k = 0; k < 94; ++k) {
        const int cx = (k % 18) * 14, cy = (k / 18) * 16, w = 4 + k % 7;
        for (int y = 3; y < 13; ++y)
            for (int x = 2; x < 2 + w; ++x)
                if ((x + y) % 3) p[(cy + y) * 18 * 14 + cx + x] = ColourWhite;
    }
    FontSelect(0);
    FontBuild(Sheet, 0, 0, 14, 16, 18, 33, 126, 0, 10, ColourBlack);
    ImageRelease(Sheet);
}

struct Engine {
    Engine() {
        GraphicsStart();
        Paint(Background, 240, 320, false, 1);
        Paint(Box, 24, 24, true, 2);
        Paint(Tile, 24, 24, false, 3);
        Paint(Shadow, 24, 24, false, 4);
        GiveAlpha(Shadow);
        Paint(Silhouette, 35, 36, false, 5);
        GiveAlpha(Silhouette);
        Paint(Seam, 24, 6, false, 6);
        GiveAlpha(Seam);
        Paint(SmallBox, 10, 10, true, 7);
        Paint(Frame, 240, 40, true, 8);
        BuildFont();
    }
};

Engine& TheEngine() {
    static Engine engine;
    return engine;
}

void PerPixel(benchmark::State& state, int pixels) {
    state.counters["ns_per_pixel"] = benchmark::Counter(static_cast<double>(pixels) * state.iterations(),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Draws the slot at several places so the back buffer's rows are not all in one cache line.
void SpriteLoop(benchmark::State& state, uint32_t slot, uint8_t flags, int16_t percent) {
    TheEngine();
    int i = 0;
    for (auto _ : state) {
        DrawImage(slot, 20 + (i & 7) * 25, 40 + ((i >> 3) & 7) * 30, flags, ColourRed, percent);
        ++i;
        benchmark::ClobberMemory();
    }
    PerPixel(state, ImageWidth(slot) * ImageHeight(slot));
}

void BM_KeyedCopy24(benchmark::State& s) { SpriteLoop(s, Box, 0, -1); }
void BM_OpaqueCopy24(benchmark::State& s) { SpriteLoop(s, Tile, DrawOpaque, -1); }
void BM_Blend24(benchmark::State& s) { SpriteLoop(s, Tile, DrawBlend | DrawOpaque, 30); }
void BM_BlendHalf24(benchmark::State& s) { SpriteLoop(s, Tile, DrawBlend | DrawOpaque, 50); }
void BM_Tint24(benchmark::State& s) { SpriteLoop(s, Box, DrawTint, 40); }
void BM_AlphaSilhouette35x36(benchmark::State& s) { SpriteLoop(s, Silhouette, DrawAlpha | DrawSolid, 50); }
void BM_AlphaBlend35x36(benchmark::State& s) { SpriteLoop(s, Silhouette, DrawAlpha, -1); }
// A pause cover or a shadow: rows of 24 pixels, the length of most of the game's alpha draws.
void BM_AlphaSilhouette24(benchmark::State& s) { SpriteLoop(s, Shadow, DrawAlpha | DrawSolid, -1); }
void BM_AlphaBlend24(benchmark::State& s) { SpriteLoop(s, Shadow, DrawAlpha, -1); }

// memcpy of the same bytes as a 24 x 24 copy: 24 rows of 48 bytes at the back buffer's stride.
void BM_Memcpy24(benchmark::State& state) {
    TheEngine();
    const Colour* src = ImagePixels16(Tile);
    Colour* dst = ImagePixels16(0);
    // The row length is a run-time value, as it is for a sprite, so memcpy is really called.
    volatile size_t rowBytes = 48;
    int i = 0;
    for (auto _ : state) {
        Colour* d = dst + (40 + ((i >> 3) & 7) * 30) * 240 + 20 + (i & 7) * 25;
        const size_t n = rowBytes;
        for (int r = 0; r < 24; ++r) std::memcpy(d + r * 240, src + r * 24, n);
        ++i;
        benchmark::ClobberMemory();
    }
    PerPixel(state, 24 * 24);
}

void BM_TextShadow20(benchmark::State& state) {
    TheEngine();
    for (auto _ : state) {
        TextDraw(120, 100, "Level 12  Score 4810", TextCentre | TextShadow, ColourWhite, -1);
        benchmark::ClobberMemory();
    }
}

// One frame of the game scene in the game's proportions.
void BM_SyntheticFrame(benchmark::State& state) {
    TheEngine();
    for (auto _ : state) {
        DrawImage(Background, 0, 0, DrawOpaque, 0, -1);  // the frame pieces: the whole screen
        DrawImage(Frame, 0, 0, 0, 0, -1);
        DrawImage(Frame, 0, 280, 0, 0, -1);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) DrawImage(Tile, 12 + x * 24, 40 + y * 24, DrawOpaque, 0, -1);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) DrawImage(Shadow, 15 + x * 24, 43 + y * 24, DrawAlpha | DrawSolid, 0, 50);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) DrawImage(Box, 12 + x * 24, 40 + y * 24, 0, 0, -1);
        for (int k = 0; k < 40; ++k) DrawImage(Seam, 12 + (k % 9) * 24, 60 + (k / 9) * 24, DrawAlpha, 0, -1);
        for (int d = 0; d < 5; ++d)
            for (int b = 0; b < 4; ++b) DrawImage(SmallBox, 10 + d * 46 + (b % 2) * 10, 262 + (b / 2) * 10, 0, 0, -1);
        TextDraw(120, 4, "Score 48100   Level 7", TextCentre | TextShadow, ColourWhite, -1);
        TextDraw(120, 20, "Next shape in 3.2 s", TextCentre | TextShadow, ColourWhite, -1);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(BM_Memcpy24);
BENCHMARK(BM_OpaqueCopy24);
BENCHMARK(BM_KeyedCopy24);
BENCHMARK(BM_Blend24);
BENCHMARK(BM_BlendHalf24);
BENCHMARK(BM_Tint24);
BENCHMARK(BM_AlphaSilhouette35x36);
BENCHMARK(BM_AlphaBlend35x36);
BENCHMARK(BM_AlphaSilhouette24);
BENCHMARK(BM_AlphaBlend24);
BENCHMARK(BM_TextShadow20);
BENCHMARK(BM_SyntheticFrame)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
