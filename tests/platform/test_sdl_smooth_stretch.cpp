// The Fill scaling's stretch: drawing only the view rows that changed rows of the whole-number
// picture reach gives what stretching the whole picture again gives (to a level or two of a
// channel, SDL's own rounding), at the window sizes players use; and it draws nothing beyond
// the rectangle it reports.
#include "platform/sdl/smooth_stretch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "platform/sdl/surface_blit.h"

namespace {

struct Picture {
    int width, height;
    std::vector<uint32_t> pixels;
    SDL_Surface* surface;
    Picture(int w, int h, uint32_t fill)
        : width(w),
          height(h),
          pixels(static_cast<size_t>(w) * h, fill),
          surface(SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGB888)) {}
    ~Picture() { SDL_FreeSurface(surface); }
    uint32_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A picture with detail in every row and column, so that any row blended from the wrong rows shows.
void Paint(Picture& p, uint32_t seed, int row0, int row1) {
    for (int y = row0; y < row1; ++y)
        for (int x = 0; x < p.width; ++x) {
            uint32_t v = (static_cast<uint32_t>(x) * 2654435761u) ^ (static_cast<uint32_t>(y) * 40503u) ^ seed;
            v ^= v >> 13;
            p.at(x, y) = v * 2246822519u & 0x00FFFFFFu;
        }
}

}  // namespace

TEST(SmoothStretch, ChangedRowsAloneMatchAWholeStretch) {
    const int windows[][2] = {{900, 500}, {1920, 1080}, {1024, 768}, {500, 900}, {250, 400}, {1366, 768}, {731, 731}};
    const int bands[][2] = {{0, 1}, {5, 6}, {100, 140}, {319, 320}, {0, 320}, {150, 151}, {40, 300}};
    for (const auto& window : windows) {
        const BlitPlacement p = BlitPlace(window[0], window[1], 240, 320, true);
        ASSERT_TRUE(p.smooth);
        const int w = 240 * p.scale, h = 320 * p.scale;
        const SDL_Rect view{p.viewX, p.viewY, p.viewWidth, p.viewHeight};
        for (const auto& band : bands) {
            SCOPED_TRACE(testing::Message() << window[0] << "x" << window[1] << " rows " << band[0] << "-" << band[1]);
            const int row0 = band[0] * p.scale, row1 = band[1] * p.scale;
            Picture before(w, h, 0), after(w, h, 0);
            Paint(before, 1, 0, h);
            after.pixels = before.pixels;
            Paint(after, 2, row0, row1);
            Picture expected(window[0], window[1], 0x123456), shown(window[0], window[1], 0x123456);
            SDL_Rect all = view;
            ASSERT_EQ(SDL_SoftStretchLinear(after.surface, nullptr, expected.surface, &all), 0);
            all = view;
            ASSERT_EQ(SDL_SoftStretchLinear(before.surface, nullptr, shown.surface, &all), 0);
            std::vector<uint32_t> scratch;
            SDL_Rect sent;
            ASSERT_TRUE(SmoothStretchRows(after.surface, shown.surface, view, row0, row1, &scratch, &sent));
            // SDL steps through the picture in fixed point, rounded down, so a stretch started at a
            // block lags a whole one by 2/65536 of a row per block before it: a level or two of
            // a channel where neighbouring rows differ most, never more.
            int worst = 0;
            for (size_t i = 0; i < shown.pixels.size(); ++i)
                for (int shift : {0, 8, 16}) {
                    const int a = static_cast<int>(shown.pixels[i] >> shift & 0xFF);
                    const int b = static_cast<int>(expected.pixels[i] >> shift & 0xFF);
                    worst = std::max(worst, std::abs(a - b));
                }
            EXPECT_LE(worst, 2);
            // What changed lies inside the rectangle said to have changed, which is not the
            // whole view for a small band.
            Picture old(window[0], window[1], 0x123456);
            all = view;
            ASSERT_EQ(SDL_SoftStretchLinear(before.surface, nullptr, old.surface, &all), 0);
            for (int y = 0; y < window[1]; ++y)
                for (int x = 0; x < window[0]; ++x) {
                    const bool inside = x >= sent.x && x < sent.x + sent.w && y >= sent.y && y < sent.y + sent.h;
                    ASSERT_TRUE(inside || old.at(x, y) == shown.at(x, y)) << x << "," << y;
                }
            // A small change in a view of many blocks (most sizes: 1080 rows are 120 blocks of 9)
            // sends a small part of it.
            if (band[1] - band[0] < 40 && std::gcd(h, view.h) >= 16) {
                EXPECT_LT(sent.h, view.h / 2);
            }
        }
    }
}
