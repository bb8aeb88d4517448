// Image table: capacity, creating, releasing, filling and key scanning of slots, the render target.
#include "graphics_fixture.h"

namespace {

TEST(ImageTableLifecycle, CapacityIsFixedOnceCreated) {
    ImageTableSetCapacity(1200);
    ASSERT_TRUE(ImageTableCreate());
    // The table already exists here, so the new capacity is ignored: slot 1199 stays the last
    // usable index and 1200 is refused.
    ImageTableSetCapacity(40);
    EXPECT_EQ(Images.capacity, 1200u);
    EXPECT_TRUE(ImageCreate(1199, 1, 1, 16));
    EXPECT_FALSE(ImageCreate(1200, 1, 1, 16));
    ImageTableDestroy();
    EXPECT_FALSE(ImageTableExists());
    EXPECT_FALSE(ImageIsValid(1199));
    EXPECT_FALSE(ImageCreate(1, 1, 1, 16));  // no table, no slots
}

TEST_F(GraphicsTest, CreateGivesZeroedKeyedPlane) {
    ASSERT_TRUE(ImageCreate(5, 24, 24, 16));
    const ImageSlot& s = *ImageSlotAt(5);
    // 24 x 24 pixels at 2 bytes each.
    EXPECT_EQ(s.pixelBytes, 1152);
    EXPECT_EQ(s.bytesPerPixel, 2);
    EXPECT_EQ(s.originX, 0);
    EXPECT_EQ(s.originY, 0);
    // The key flag starts set even though no pixel has been scanned; ImageScanKey clears it when
    // the plane holds no key.
    EXPECT_TRUE(s.hasKey);
    EXPECT_EQ(ImageDepth(5), 16);
    for (int i = 0; i < s.pixelBytes; ++i) ASSERT_EQ(s.pixels[i], 0);

    struct Case {
        int bits;
        int bytesPerPixel;
    };
    // Bits round up to whole bytes, so 15 takes 2. Each pass recreates slot 6, and 8 comes last
    // because the depth is checked after the loop.
    for (Case c : {Case{15, 2}, Case{24, 3}, Case{32, 4}, Case{8, 1}}) {
        ASSERT_TRUE(ImageCreate(6, 3, 2, c.bits));
        EXPECT_EQ(ImageBytesPerPixel(6), c.bytesPerPixel) << c.bits;
        EXPECT_EQ(ImagePixelBytes(6), 6 * c.bytesPerPixel);
    }
    EXPECT_EQ(ImageDepth(6), 8);
}

TEST_F(GraphicsTest, CreateRefusesImpossibleSizes) {
    ASSERT_TRUE(ImageCreate(7, 4, 4, 16));
    EXPECT_FALSE(ImageCreate(7, 0, 4, 16));
    EXPECT_FALSE(ImageIsValid(7));  // the old plane is gone, the slot stays empty
    EXPECT_FALSE(ImageCreate(7, 65536, 1, 16));
    // Each side fits in 16 bits, but the product, 65535 * 65535 * 2, is about 8.6 billion bytes.
    EXPECT_FALSE(ImageCreate(7, 65535, 65535, 16));  // over 2^31 bytes
    EXPECT_FALSE(ImageCreate(7, 4, 4, 4));           // less than one byte per pixel
    // As an unsigned index, -1 becomes 4294967295, far past the capacity.
    EXPECT_FALSE(ImageCreate(static_cast<uint32_t>(-1), 4, 4, 16));
}

TEST_F(GraphicsTest, ReleaseKeepsBackBufferAndAlpha) {
    // Slot 0 is the back buffer, and releasing it does nothing.
    ImageRelease(0);
    EXPECT_TRUE(ImageIsValid(0));
    ASSERT_TRUE(ImageCreate(3, 4, 4, 16));
    ASSERT_TRUE(ImageCreateAlpha(3, 4, 4));
    ImageSetOrigin(3, 2, 1);
    // Release drops the pixels and the size; origin and alpha plane outlive it.
    ImageRelease(3);
    EXPECT_FALSE(ImageIsValid(3));
    EXPECT_EQ(ImageWidth(3), 0);
    EXPECT_EQ(ImageSlotAt(3)->originX, 2);
    EXPECT_NE(ImageSlotAt(3)->alpha, nullptr);
}

TEST_F(GraphicsTest, AlphaOnEmptySlotGetsPlaceholder) {
    ASSERT_TRUE(ImageCreateAlpha(8, 5, 3));
    EXPECT_TRUE(ImageIsValid(8));
    EXPECT_EQ(ImageBytesPerPixel(8), 1);
    EXPECT_EQ(ImageAlphaBytes(8), 15);
}

TEST_F(GraphicsTest, FillCountsRows) {
    ASSERT_TRUE(ImageCreate(2, 4, 10, 16));
    // The last argument counts rows from the top: 3 fills rows 0 to 2, 0 fills the whole plane,
    // and 11 is cut to the 10 rows there are.
    ImageFill(2, 0x1234, 3);
    EXPECT_EQ(PixelOf(2, 3, 2), 0x1234);
    EXPECT_EQ(PixelOf(2, 0, 3), 0);
    ImageFill(2, 0x4321, 0);
    EXPECT_EQ(PixelOf(2, 3, 9), 0x4321);
    ImageFill(2, 0x1111, 11);
    EXPECT_EQ(PixelOf(2, 0, 9), 0x1111);
    // A plane narrower than 16 bits is filled only as far as it reaches.
    ASSERT_TRUE(ImageCreate(4, 3, 3, 8));
    // Nine 16-bit values would need 18 bytes but the plane has 9; byte 7 ends the fourth whole
    // value.
    ImageFill(4, 0xFFFF, 0);
    EXPECT_EQ(ImagePixels(4)[7], 0xFF);
}

TEST_F(GraphicsTest, ScanKeyFindsTheLastPixel) {
    ASSERT_TRUE(ImageCreate(2, 3, 3, 16));
    ImageScanKey(2);
    EXPECT_FALSE(ImageHasKey(2));
    // Index 8 of 9, so a scan stopping one pixel early would miss it.
    SetPixel(2, 2, 2, ColourKey);
    ImageScanKey(2);
    EXPECT_TRUE(ImageHasKey(2));
    ASSERT_TRUE(ImageCreate(3, 1, 1, 8));  // a single byte holds no 16-bit value
    ImageScanKey(3);
    EXPECT_FALSE(ImageSlotAt(3)->hasKey);
}

TEST_F(GraphicsTest, RenderTargetNeedsAValidSlot) {
    ASSERT_TRUE(ImageCreate(9, 2, 2, 16));
    SetRenderTarget(9);
    SetRenderTarget(10);  // empty
    EXPECT_EQ(GetRenderTarget(), 9u);
    SetRenderTarget(5000);
    EXPECT_EQ(GetRenderTarget(), 9u);
    // Writing the field directly bypasses the check in SetRenderTarget; the getter then falls back
    // to slot 0.
    Images.renderTarget = 5000;
    EXPECT_EQ(GetRenderTarget(), 0u);
}

}  // namespace
