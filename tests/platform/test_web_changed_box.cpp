// The page is sent the box around what changed, found inside the frame's changed rectangles.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/web/changed_box.h"

namespace {

constexpr int W = 240, H = 320;

struct Case {
    const char* what;
    std::vector<HostRect> changedAt;  // pixels of the frame made different from shown (each rectangle filled)
    std::vector<HostRect> rects;      // the rectangles the frame reports
    ChangedBox expected;
};

TEST(WebChangedBox, TheBoxHoldsEveryChangeInsideTheRectangles) {
    const Case cases[] = {
        // A carried shape moving up: the rectangle where it was comes first, the
        // one where it is now lies above it. Both changed.
        {"a later rectangle above an earlier one", {{101, 277, 30, 17}, {84, 243, 52, 30}},
         {{101, 277, 30, 17}, {84, 243, 52, 30}}, {84, 243, 136, 294}},
        {"a later rectangle left of an earlier one", {{200, 10, 10, 10}, {5, 12, 4, 4}},
         {{200, 10, 10, 10}, {5, 12, 4, 4}}, {5, 10, 210, 20}},
        {"only the changed pixels of a rectangle", {{50, 60, 3, 2}}, {{40, 40, 100, 100}}, {50, 60, 53, 62}},
        {"a rectangle that changed nothing adds nothing", {{10, 10, 2, 2}}, {{10, 10, 2, 2}, {100, 300, 50, 20}},
         {10, 10, 12, 12}},
        {"nothing changed", {}, {{0, 0, W, H}}, {0, 0, 0, 0}},
        {"a change outside every rectangle is not looked for", {{0, 0, 1, 1}}, {{100, 100, 10, 10}}, {0, 0, 0, 0}},
        {"rectangles reaching past the picture are cut", {{230, 310, 10, 10}}, {{220, 300, 100, 100}, {-5, -5, 3, 3}},
         {230, 310, W, H}},
        {"no rectangles: all of the frame is looked at", {{3, 4, 5, 6}, {200, 250, 1, 1}}, {}, {3, 4, 201, 251}},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> shown(W * H, 0x1234), frame = shown;
        for (const HostRect& r : c.changedAt)
            for (int y = r.y; y < r.y + r.h; ++y)
                for (int x = r.x; x < r.x + r.w; ++x) frame[y * W + x] = 0xF800;
        const ChangedBox b = FindChangedBox(frame.data(), shown.data(), true, W, H,
                                            c.rects.empty() ? nullptr : c.rects.data(), static_cast<int>(c.rects.size()));
        EXPECT_EQ(b.x0, c.expected.x0) << c.what;
        EXPECT_EQ(b.y0, c.expected.y0) << c.what;
        EXPECT_EQ(b.x1, c.expected.x1) << c.what;
        EXPECT_EQ(b.y1, c.expected.y1) << c.what;
    }
}

TEST(WebChangedBox, WithNothingShownYetAllOfTheFrameGoes) {
    const std::vector<uint16_t> picture(W * H, 7);
    const HostRect small{10, 10, 1, 1};
    const ChangedBox b = FindChangedBox(picture.data(), picture.data(), false, W, H, &small, 1);
    EXPECT_EQ(b.x0, 0);
    EXPECT_EQ(b.y0, 0);
    EXPECT_EQ(b.x1, W);
    EXPECT_EQ(b.y1, H);
}

}  // namespace
