// The desktop host's blit into the window surface: colour expansion, whole-factor
// placement and letter-boxing, clipping, and pointer positions back to pixels.
#include "platform/sdl/surface_blit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The layouts SDL hands out for X11 window surfaces and the usual others.
const BlitLayout Xrgb8888{4, 16, 8, 0, 0, 0, 0, 0};
const BlitLayout Abgr8888{4, 0, 8, 16, 0, 0, 0, 0xFF000000u};
const BlitLayout Rgb565{2, 11, 5, 0, 3, 2, 3, 0};
const BlitLayout Bgr24{3, 16, 8, 0, 0, 0, 0, 0};

// Reads the pixel a surface holds at a byte address, in the layout's size.
uint32_t Load(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    std::memcpy(&v, p, static_cast<size_t>(bytes));  // little-endian host, as the build machines are
    return v;
}

uint32_t Truncate(uint32_t v, int bytes) { return bytes == 4 ? v : v & ((1u << (8 * bytes)) - 1); }

}  // namespace

TEST(SurfaceBlit, ExpandsFiveAndSixBitChannelsByCopyingTheirHighBits) {
    struct Case {
        uint16_t pixel;
        uint32_t xrgb;
    } cases[] = {
        {0x0000, 0x000000}, {0xFFFF, 0xFFFFFF}, {0xF800, 0xFF0000}, {0x07E0, 0x00FF00},
        {0x001F, 0x0000FF}, {0x8410, 0x848284}, {0x0821, 0x080408}, {0x7BEF, 0x7B7D7B},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BlitPixel(c.pixel, Xrgb8888), c.xrgb) << std::hex << c.pixel;
        // The same colour with red and blue swapped and opaque alpha.
        const uint32_t abgr = 0xFF000000u | ((c.xrgb & 0xFF) << 16) | (c.xrgb & 0xFF00) | ((c.xrgb >> 16) & 0xFF);
        EXPECT_EQ(BlitPixel(c.pixel, Abgr8888), abgr) << std::hex << c.pixel;
    }
    // A 5-6-5 surface gets every back-buffer value unchanged.
    for (uint32_t p = 0; p <= 0xFFFF; ++p) ASSERT_EQ(BlitPixel(static_cast<uint16_t>(p), Rgb565), p);
    // Whole rows (the vector paths) give every value as BlitPixel does, with and without alpha.
    std::vector<uint16_t> all(65536);
    for (uint32_t p = 0; p <= 0xFFFF; ++p) all[p] = static_cast<uint16_t>(p);
    const BlitLayout argb{4, 16, 8, 0, 0, 0, 0, 0xFF000000u};
    for (const BlitLayout& layout : {Xrgb8888, argb, Abgr8888}) {
        std::vector<uint32_t> surface(65536);
        BlitRows(all.data(), 256, 256, 0, 256, reinterpret_cast<uint8_t*>(surface.data()), 256 * 4, 256, 256, layout,
                 BlitPlacement{1, 0, 0});
        for (uint32_t p = 0; p <= 0xFFFF; ++p)
            ASSERT_EQ(surface[p], BlitPixel(static_cast<uint16_t>(p), layout)) << std::hex << p;
    }
}

TEST(SurfaceBlit, PlacesThePictureAtTheLargestWholeFactorCentred) {
    struct Case {
        int w, h;
        int scale, x, y;
    } cases[] = {
        {240, 320, 1, 0, 0},      {480, 640, 2, 0, 0},        {1024, 768, 2, 272, 64},
        {1920, 1080, 3, 600, 60}, {3840, 2160, 6, 1200, 120}, {481, 700, 2, 0, 30},
        {479, 2000, 1, 119, 840}, {200, 300, 1, -20, -10},    {0, 0, 1, -120, -160},
    };
    for (const Case& c : cases) {
        const BlitPlacement p = BlitPlace(c.w, c.h, 240, 320);
        EXPECT_EQ(p.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(p.originX, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(p.originY, c.y) << c.w << "x" << c.h;
    }
}

// Every surface pixel the picture covers holds its back-buffer pixel, each
// one a whole scale by scale square, and nothing outside the picture, past a
// row's end (the pitch's padding) or past the surface is written.
TEST(SurfaceBlit, ScalesWholePixelsAndNeverWritesOutsideThePicture) {
    struct Case {
        BlitLayout layout;
        int scale;
        int surfaceW, surfaceH, originX, originY;
    } cases[] = {
        {Xrgb8888, 1, 13, 5, 0, 0},
        {Xrgb8888, 2, 30, 12, 2, 1},
        {Xrgb8888, 3, 45, 20, 3, 2},
        {Xrgb8888, 4, 60, 24, 4, 2},
        {Xrgb8888, 5, 70, 30, 2, 2},
        {Abgr8888, 2, 26, 10, 0, 0},
        {Rgb565, 2, 31, 11, 1, 0},
        {Rgb565, 3, 40, 15, 0, 0},
        {Rgb565, 6, 80, 31, 1, 0},
        {Bgr24, 1, 14, 6, 1, 1},
        {Bgr24, 3, 40, 16, 0, 0},
        // Surfaces smaller than the picture: cut on every side, through the middle of a square.
        {Xrgb8888, 3, 25, 9, -7, -4},
        {Xrgb8888, 2, 9, 3, -5, -3},
        {Rgb565, 4, 21, 9, -6, -2},
        {Bgr24, 2, 11, 5, -3, -1},
        // Every column inside, the rows cut at the top and the bottom.
        {Xrgb8888, 3, 45, 10, 3, -2},
        {Xrgb8888, 1, 6, 4, 9, 2},
        {Xrgb8888, 2, 4, 4, -30, 0},
    };
    constexpr int BackW = 13, BackH = 5;  // not a multiple of four wide, so the last columns take the slow path
    std::vector<uint16_t> back(BackW * BackH);
    for (size_t i = 0; i < back.size(); ++i) back[i] = static_cast<uint16_t>(0x1234 + i * 0x9E37);
    constexpr uint8_t Untouched = 0xA5;
    for (const Case& c : cases) {
        const int bytes = c.layout.bytesPerPixel;
        const int pitch = c.surfaceW * bytes + 7;
        const int guard = 64;
        std::vector<uint8_t> memory(static_cast<size_t>(pitch * c.surfaceH + 2 * guard), Untouched);
        uint8_t* pixels = memory.data() + guard;
        const BlitPlacement p{c.scale, c.originX, c.originY};
        BlitRows(back.data(), BackW, BackH, 0, BackH, pixels, pitch, c.surfaceW, c.surfaceH, c.layout, p);
        SCOPED_TRACE(testing::Message() << "bytes " << bytes << " scale " << c.scale << " surface " << c.surfaceW << "x"
                                        << c.surfaceH << " origin " << c.originX << "," << c.originY);
        for (int i = 0; i < guard; ++i) {
            ASSERT_EQ(memory[static_cast<size_t>(i)], Untouched);
            ASSERT_EQ(memory[memory.size() - 1 - static_cast<size_t>(i)], Untouched);
        }
        for (int y = 0; y < c.surfaceH; ++y) {
            const uint8_t* row = pixels + y * pitch;
            for (int b = c.surfaceW * bytes; b < pitch; ++b) ASSERT_EQ(row[b], Untouched) << "padding of row " << y;
            for (int x = 0; x < c.surfaceW; ++x) {
                const int dx = x - c.originX, dy = y - c.originY;
                const bool inside = dx >= 0 && dy >= 0 && dx < BackW * c.scale && dy < BackH * c.scale;
                const uint8_t* at = row + x * bytes;
                if (!inside) {
                    for (int k = 0; k < bytes; ++k) ASSERT_EQ(at[k], Untouched) << "outside at " << x << "," << y;
                    continue;
                }
                const uint16_t source = back[static_cast<size_t>((dy / c.scale) * BackW + dx / c.scale)];
                ASSERT_EQ(Load(at, bytes), Truncate(BlitPixel(source, c.layout), bytes)) << "at " << x << "," << y;
            }
        }
    }
}

TEST(SurfaceBlit, DrawsOnlyTheRowsAskedFor) {
    constexpr int BackW = 6, BackH = 4, S = 2;
    std::vector<uint16_t> back(BackW * BackH, 0xFFFF);
    std::vector<uint32_t> surface(BackW * S * BackH * S, 0);
    BlitRows(back.data(), BackW, BackH, 1, 3, reinterpret_cast<uint8_t*>(surface.data()), BackW * S * 4, BackW * S,
             BackH * S, Xrgb8888, BlitPlacement{S, 0, 0});
    for (int y = 0; y < BackH * S; ++y) {
        const uint32_t expected = (y / S == 1 || y / S == 2) ? 0xFFFFFFu : 0u;
        for (int x = 0; x < BackW * S; ++x) ASSERT_EQ(surface[static_cast<size_t>(y * BackW * S + x)], expected) << y;
    }
    // Rows outside the picture are ignored rather than read.
    BlitRows(back.data(), BackW, BackH, -5, 99, reinterpret_cast<uint8_t*>(surface.data()), BackW * S * 4, BackW * S,
             BackH * S, Xrgb8888, BlitPlacement{S, 0, 0});
    for (uint32_t v : surface) ASSERT_EQ(v, 0xFFFFFFu);
}

// Redrawing only what changed must leave the surface exactly as a whole redraw
// would, report the rows that changed, and leave unchanged groups of eight
// pixels unwritten where the surface holds the picture's full width.
TEST(SurfaceBlit, DrawsOnlyTheChangedPixelsAndMatchesAWholeRedraw) {
    struct Case {
        BlitLayout layout;
        int scale, surfaceW, surfaceH, originX, originY;
        bool skipsGroups;
    } cases[] = {
        {Xrgb8888, 2, 41, 12, 3, 1, true},  {Xrgb8888, 3, 57, 15, 0, 0, true}, {Abgr8888, 1, 19, 5, 0, 0, true},
        {Xrgb8888, 5, 95, 25, 0, 0, false}, {Rgb565, 2, 38, 10, 0, 0, false},  {Xrgb8888, 2, 20, 6, -4, -2, false},
    };
    constexpr int BackW = 19, BackH = 5;  // two whole groups of eight and a short one per row
    std::vector<uint16_t> before(BackW * BackH);
    for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint16_t>(0x4321 + i * 0x9E37);
    std::vector<uint16_t> after = before;
    after[1 * BackW + 0] ^= 0x0801;   // row 1: the first group
    after[1 * BackW + 17] ^= 0xF000;  // row 1: the short last group
    after[3 * BackW + 9] ^= 0x0020;   // row 3: the middle group
    constexpr uint32_t Marker = 0x5A5A5A5A;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bytes " << c.layout.bytesPerPixel << " scale " << c.scale);
        const int bytes = c.layout.bytesPerPixel, pitch = c.surfaceW * bytes;
        const BlitPlacement p{c.scale, c.originX, c.originY};
        std::vector<uint8_t> surface(static_cast<size_t>(pitch * c.surfaceH), 0), whole = surface;
        BlitRows(before.data(), BackW, BackH, 0, BackH, surface.data(), pitch, c.surfaceW, c.surfaceH, c.layout, p);
        BlitRows(after.data(), BackW, BackH, 0, BackH, whole.data(), pitch, c.surfaceW, c.surfaceH, c.layout, p);
        // A pixel of an unchanged group (row 3, the first group) marked: a skipped group keeps the mark.
        const size_t marked =
            static_cast<size_t>((c.originY + 3 * c.scale) * pitch + (c.originX + 2 * c.scale) * bytes);
        if (c.skipsGroups) std::memcpy(&surface[marked], &Marker, 4);
        std::vector<uint16_t> painted = before;
        int first = -1, last = -1;
        BlitChanges(after.data(), painted.data(), BackW, BackH, 0, BackH, surface.data(), pitch, c.surfaceW, c.surfaceH,
                    c.layout, p, &first, &last);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(last, 4);
        EXPECT_EQ(painted, after);
        if (c.skipsGroups) {
            uint32_t v = 0;
            std::memcpy(&v, &surface[marked], 4);
            EXPECT_EQ(v, Marker);
            std::memcpy(&surface[marked], &whole[marked], 4);
        }
        EXPECT_EQ(surface, whole);
        // Nothing changed: nothing drawn, no rows reported.
        BlitChanges(after.data(), painted.data(), BackW, BackH, 0, BackH, surface.data(), pitch, c.surfaceW, c.surfaceH,
                    c.layout, p, &first, &last);
        EXPECT_EQ(first, last);
        EXPECT_EQ(surface, whole);
    }
}

// Inside a box only: a change outside it is not looked at, the box that comes
// back is where pixels changed (columns in whole groups of eight), and written
// past the cache or not, the pixels are those of a whole redraw.
TEST(SurfaceBlit, DrawsOnlyTheChangesInsideTheBoxItIsGiven) {
    constexpr int BackW = 32, BackH = 6, S = 2, SurfaceW = BackW * S, SurfaceH = BackH * S, Pitch = SurfaceW * 4;
    std::vector<uint16_t> before(BackW * BackH);
    for (size_t i = 0; i < before.size(); ++i) before[i] = static_cast<uint16_t>(0x1357 + i * 0x9E37);
    std::vector<uint16_t> after = before;
    after[1 * BackW + 2] ^= 0x0801;   // left of the box
    after[2 * BackW + 13] ^= 0xF000;  // inside
    after[4 * BackW + 20] ^= 0x0020;  // inside, another group
    after[5 * BackW + 17] ^= 0x0400;  // below the box
    const BlitPlacement p{S, 0, 0};
    for (bool stream : {false, true}) {
        SCOPED_TRACE(stream ? "streamed" : "cached");
        alignas(16) static uint8_t surface[Pitch * SurfaceH], whole[Pitch * SurfaceH];
        BlitRows(before.data(), BackW, BackH, 0, BackH, surface, Pitch, SurfaceW, SurfaceH, Xrgb8888, p);
        std::vector<uint16_t> painted = before, expected = before;
        expected[2 * BackW + 13] = after[2 * BackW + 13];
        expected[4 * BackW + 20] = after[4 * BackW + 20];
        BlitRows(expected.data(), BackW, BackH, 0, BackH, whole, Pitch, SurfaceW, SurfaceH, Xrgb8888, p);
        const BlitBox box = BlitChangesIn(after.data(), painted.data(), BackW, BackH, {11, 1, 22, 5}, surface, Pitch,
                                          SurfaceW, SurfaceH, Xrgb8888, p, stream);
        BlitStreamEnd();
        EXPECT_EQ(box.x0, 8);
        EXPECT_EQ(box.x1, 24);
        EXPECT_EQ(box.y0, 2);
        EXPECT_EQ(box.y1, 5);
        EXPECT_EQ(painted, expected);
        EXPECT_EQ(std::memcmp(surface, whole, sizeof surface), 0);
        // Nothing left to draw in it: an empty box.
        EXPECT_TRUE(BlitChangesIn(after.data(), painted.data(), BackW, BackH, {11, 1, 22, 5}, surface, Pitch, SurfaceW,
                                  SurfaceH, Xrgb8888, p, stream)
                        .Empty());
        // Its place on the surface, clipped to it.
        const BlitBox onSurface = BlitSurfaceBox({8, 2, 40, 5}, BlitPlacement{S, 4, -2}, SurfaceW, SurfaceH);
        EXPECT_EQ(onSurface.x0, 20);
        EXPECT_EQ(onSurface.x1, SurfaceW);
        EXPECT_EQ(onSurface.y0, 2);
        EXPECT_EQ(onSurface.y1, 8);
    }
}

TEST(SurfaceBlit, ClearsToOpaqueBlack) {
    std::vector<uint32_t> surface(4 * 3, 0x12345678u);
    BlitClear(reinterpret_cast<uint8_t*>(surface.data()), 16, 4, 3, Abgr8888);
    for (uint32_t v : surface) EXPECT_EQ(v, 0xFF000000u);
    BlitClear(reinterpret_cast<uint8_t*>(surface.data()), 16, 4, 3, Xrgb8888);
    for (uint32_t v : surface) EXPECT_EQ(v, 0u);
}

TEST(SurfaceBlit, PointerPositionsRoundDownToBackBufferPixels) {
    const BlitPlacement p{3, 272, 64};
    struct Case {
        int x, y, backX, backY;
    } cases[] = {
        {272, 64, 0, 0},
        {274, 66, 0, 0},
        {275, 67, 1, 1},
        {272 + 719, 64 + 959, 239, 319},
        {272 + 720, 64 + 960, 240, 320},
        // The bars left of and above the picture are just outside it, not pixel 0.
        {271, 63, -1, -1},
        {269, 61, -1, -1},
        {268, 60, -2, -2},
        {0, 0, -91, -22},
    };
    for (const Case& c : cases) {
        int x = 0, y = 0;
        BlitPointToBack(c.x, c.y, p, &x, &y);
        EXPECT_EQ(x, c.backX) << c.x;
        EXPECT_EQ(y, c.backY) << c.y;
    }
}

// Fill: the largest rectangle of the picture's shape that fits, centred; the whole-number
// placement beneath it stays as Sharp has it; a window that is already a whole multiple
// of the picture in the side that binds is not smoothed needlessly.
TEST(SurfaceBlit, FillPlacesTheLargestViewOfThePicturesShape) {
    struct Case {
        int w, h;
        bool smooth;
        int scale, x, y, viewW, viewH;
    } cases[] = {
        {900, 500, true, 1, 262, 0, 375, 500},       // the height binds
        {1920, 1080, true, 3, 555, 0, 810, 1080},    // full screen: 3 by 3 squares, stretched
        {1024, 768, true, 2, 224, 0, 576, 768},      //
        {3840, 2160, true, 6, 1110, 0, 1620, 2160},  //
        {480, 640, false, 2, 0, 0, 480, 640},        // a whole multiple: Sharp's picture
        {600, 640, false, 2, 60, 0, 480, 640},       // the height binds at a whole multiple
        // Up to 7 rows less for a stretch in more blocks: 666 rows of 640 are 2 blocks, 660
        // rows 20; 321 rows of 320 are 1, and 320 is the whole-number picture itself.
        {500, 900, true, 2, 2, 120, 495, 660},
        {731, 731, true, 2, 92, 0, 547, 730},
        {241, 321, false, 1, 0, 0, 240, 320},
        {250, 400, true, 1, 1, 35, 247, 330},
        {200, 300, true, 1, 2, 20, 195, 260},  // smaller than the picture: shrunk to fit
    };
    for (const Case& c : cases) {
        const BlitPlacement sharp = BlitPlace(c.w, c.h, 240, 320);
        const BlitPlacement p = BlitPlace(c.w, c.h, 240, 320, true);
        EXPECT_EQ(p.smooth, c.smooth) << c.w << "x" << c.h;
        EXPECT_EQ(p.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(p.scale, sharp.scale) << c.w << "x" << c.h;
        EXPECT_EQ(p.originX, sharp.originX) << c.w << "x" << c.h;
        EXPECT_EQ(p.originY, sharp.originY) << c.w << "x" << c.h;
        EXPECT_EQ(p.viewX, c.x) << c.w << "x" << c.h;
        EXPECT_EQ(p.viewY, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(p.viewWidth, c.viewW) << c.w << "x" << c.h;
        EXPECT_EQ(p.viewHeight, c.viewH) << c.w << "x" << c.h;
        EXPECT_FALSE(sharp.smooth);
    }
}

// A click maps through the same rectangle the picture was stretched to: every surface pixel
// inside the view lands on the back-buffer pixel drawn there (the one whose stretched square
// holds it), the view's edges give the first and last pixels, and the bars just outside give
// -1 and the width, for windows at least the picture's size (the smallest the window may
// be), filled and sharp.
TEST(SurfaceBlit, PointerPositionsMapThroughTheFilledView) {
    const int sizes[][2] = {{900, 500}, {500, 900}, {1920, 1080}, {1024, 768}, {250, 400}, {731, 731}, {480, 640}};
    for (const auto& size : sizes) {
        for (bool fill : {false, true}) {
            const BlitPlacement p = BlitPlace(size[0], size[1], 240, 320, fill);
            const int left = p.viewX, top = p.viewY, right = p.viewX + p.viewWidth, bottom = p.viewY + p.viewHeight;
            int x = 0, y = 0;
            BlitPointToBack(left, top, p, &x, &y);
            EXPECT_EQ(x, 0) << size[0] << "x" << size[1] << " fill " << fill;
            EXPECT_EQ(y, 0) << size[0] << "x" << size[1] << " fill " << fill;
            BlitPointToBack(right - 1, bottom - 1, p, &x, &y);
            EXPECT_EQ(x, 239) << size[0] << "x" << size[1] << " fill " << fill;
            EXPECT_EQ(y, 319) << size[0] << "x" << size[1] << " fill " << fill;
            BlitPointToBack(left - 1, top - 1, p, &x, &y);
            EXPECT_EQ(x, -1) << size[0] << "x" << size[1] << " fill " << fill;
            EXPECT_EQ(y, -1) << size[0] << "x" << size[1] << " fill " << fill;
            BlitPointToBack(right, bottom, p, &x, &y);
            EXPECT_EQ(x, 240) << size[0] << "x" << size[1] << " fill " << fill;
            EXPECT_EQ(y, 320) << size[0] << "x" << size[1] << " fill " << fill;
            // Each back-buffer column covers [x * w / 240, (x + 1) * w / 240) of the view, and
            // every surface column in it maps back to x; the same for the rows.
            for (int sx = left; sx < right; ++sx) {
                BlitPointToBack(sx, top, p, &x, &y);
                const int64_t from = int64_t{x} * p.viewWidth, to = int64_t{x + 1} * p.viewWidth;
                ASSERT_TRUE(from <= int64_t{sx - left} * 240 && int64_t{sx - left} * 240 < to)
                    << size[0] << "x" << size[1] << " column " << sx << " gave " << x;
            }
            for (int sy = top; sy < bottom; ++sy) {
                BlitPointToBack(left, sy, p, &x, &y);
                const int64_t from = int64_t{y} * p.viewHeight, to = int64_t{y + 1} * p.viewHeight;
                ASSERT_TRUE(from <= int64_t{sy - top} * 320 && int64_t{sy - top} * 320 < to)
                    << size[0] << "x" << size[1] << " row " << sy << " gave " << y;
            }
        }
    }
}
