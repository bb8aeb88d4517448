// Scene drawing: tiles by level, effects, removal overlays, dispenser glow, the carried shape and message panels.
#include "scene_fixture.h"

#include <algorithm>

#include "graphics/image_cut.h"

namespace {

class GameSceneTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        Screens.currentScreen = ScreenInGame;
        Game.level = 1;
        // A sparkle "shows" on an empty cell, so none starts on the boxes under test.
        Ornaments.sparkleX = 8;
        Ornaments.sparkleY = 8;
    }

    static int CentreX(int x) { return SceneCellLeft(x) + 12; }
    static int CentreY(int y) { return SceneCellTop(y) + 12; }
};

TEST_F(GameSceneTest, EmptyCellsShowTheLevelsTilesAsACheckerboard) {
    struct Case {
        int level, x, y, slot;
    };
    const Case cases[] = {{1, 0, 0, 120},  {1, 1, 0, 121},  {1, 1, 1, 120},
                          {15, 0, 0, 148}, {15, 0, 1, 149}, {7, 8, 8, 132}};
    for (const Case& c : cases) {
        Game.level = static_cast<int16_t>(c.level);
        DrawGameScene();
        EXPECT_EQ(Pixel(CentreX(c.x), CentreY(c.y)), TileColour(c.slot))
            << "level " << c.level << " cell " << c.x << "," << c.y;
    }
}

TEST_F(GameSceneTest, FullEffectsAddShadowsAndSeamsReducedKeepsOnlyTheBombGlow) {
    BoardAt(2, 2).content = 1;
    BoardAt(3, 2).content = 1;  // same colour: a seam between them
    BoardAt(6, 6).content = CellBomb;
    const int shadowX = SceneCellLeft(3) + 27;  // right of the box pair, over the tile of (4, 2)
    const int shadowY = CentreY(2);
    const int glowX = SceneCellLeft(6) + 27;
    const int glowY = CentreY(6);
    const Colour tile42 = TileColour(120);  // (4 + 2) is even
    const Colour tile76 = TileColour(121);

    OptionValues[OptionEffects] = 0;
    DrawGameScene();
    EXPECT_EQ(Pixel(shadowX, shadowY), ColourBlack);
    EXPECT_EQ(Pixel(CentreX(2), CentreY(2)), ColourFromRGB(240, 126, 110)) << "the seam tints the box";
    EXPECT_NE(Pixel(glowX, glowY), tile76);

    OptionValues[OptionEffects] = 1;
    DrawGameScene();
    EXPECT_EQ(Pixel(shadowX, shadowY), tile42);
    EXPECT_EQ(Pixel(CentreX(2), CentreY(2)), BoxColour(30));
    EXPECT_NE(Pixel(glowX, glowY), tile76) << "bombs glow at every effects level";
}

TEST_F(GameSceneTest, WhereFourBoxesOfOneColourMeetTheCornerTakesTheSeamTint) {
    // Seams that show nothing, so only the corner fill can tint a pixel.
    for (int slot = SceneImageSeamRight; slot <= SceneImageSeamDown; ++slot)
        std::fill(ImageAlpha(slot), ImageAlpha(slot) + 24 * 24, uint8_t{0});
    const Colour tint = ColourFromRGB(240, 126, 110);
    for (int x = 2; x <= 3; ++x)
        for (int y = 2; y <= 3; ++y) BoardAt(x, y).content = 1;
    const int cornerX = SceneCellLeft(3), cornerY = SceneCellTop(3);

    OptionValues[OptionEffects] = 0;
    DrawGameScene();
    for (int dx : {-2, 1})
        for (int dy : {-2, 1}) EXPECT_EQ(Pixel(cornerX + dx, cornerY + dy), tint) << dx << "," << dy;
    EXPECT_EQ(Pixel(cornerX + 2, cornerY), BoxColour(30)) << "only the corner's 4 by 4 pixels";

    BoardAt(2, 2).content = 2;  // three of one colour: no corner to join
    DrawGameScene();
    EXPECT_EQ(Pixel(cornerX, cornerY), BoxColour(30));

    BoardAt(2, 2).content = 1;
    OptionValues[OptionEffects] = 1;  // Reduced draws no seams
    DrawGameScene();
    EXPECT_EQ(Pixel(cornerX, cornerY), BoxColour(30));
}

TEST_F(GameSceneTest, ShadowsShowOverEmptyCellsAndTheFrameButNotUnderNeighbouringBoxes) {
    OptionValues[OptionEffects] = 0;
    BoardAt(0, 4).content = 3;  // at the left edge: its shadow falls on the frame
    BoardAt(4, 4).content = 3;
    BoardAt(5, 4).content = 4;  // right neighbour filled, a different colour (no seam)
    DrawGameScene();
    EXPECT_EQ(Pixel(SceneCellLeft(0) - 2, CentreY(4)), ColourBlack) << "over the side border";
    EXPECT_EQ(Pixel(SceneCellLeft(4) - 2, SceneCellTop(4) - 3), ColourBlack) << "over the empty diagonal cell";
    EXPECT_EQ(Pixel(CentreX(4), SceneCellTop(4) + 27), ColourBlack) << "over the empty cell below";
    EXPECT_EQ(Pixel(SceneCellLeft(5) + 3, CentreY(4)), BoxColour(33)) << "the neighbour's box covers it";
    EXPECT_EQ(Pixel(CentreX(4), CentreY(4)), BoxColour(32));
}

TEST_F(GameSceneTest, RemovalOverlayFrameAndKind) {
    for (int slot = 203; slot <= 214; ++slot) Solid(slot, 32, 32, ColourFromRGB(10 * (slot - 200), 0, 200), true);
    BoardCell& cell = BoardAt(4, 4);
    cell.removalTimer = 50;  // frame (95 - 50) / 8 = 5
    cell.removalKind = RemovalByBlast;
    DrawGameScene();
    EXPECT_EQ(Pixel(CentreX(4), CentreY(4)), ColourFromRGB(80, 0, 200)) << "a blast shows the frame's own pixels";

    cell.removalKind = RemovalByLine;
    DrawGameScene();
    EXPECT_EQ(Pixel(CentreX(4), CentreY(4)), ColourWhite) << "a line removal paints white through the frame";

    cell.removalTimer = 100;  // clamped to frame 0
    cell.removalKind = RemovalByBlast;
    DrawGameScene();
    EXPECT_EQ(Pixel(CentreX(4), CentreY(4)), ColourFromRGB(30, 0, 200));
}

TEST_F(GameSceneTest, PauseCoverHidesBoxesByCellState) {
    BoardAt(0, 0).content = 2;
    BoardAt(1, 0).content = 2;
    Screens.currentScreen = ScreenPaused;
    ScenePauseCoverReset();
    Ornaments.pauseCover[BoardIndex(0, 0)] = 0;
    DrawGameScene();
    EXPECT_EQ(Pixel(CentreX(0), CentreY(0)), TileColour(120));
    EXPECT_EQ(Pixel(CentreX(1), CentreY(0)), BoxColour(31)) << "state 2 shows the box, without seams while paused";
}

TEST_F(GameSceneTest, ShapesThatFitNowhereGlowUnlessTheOptionSaysNever) {
    Shape& d = Game.dispensers[0];
    MakeSingleBox(d);
    d.fits = 0;
    const int x = 37 - 4 + 3;  // inside the one 8-pixel box
    const int y = 291 - 3 + 3;

    OptionValues[OptionBadShapesGlow] = 2;
    DrawGameScene();
    EXPECT_EQ(Pixel(x, y), BoxColour(20));

    OptionValues[OptionBadShapesGlow] = 0;
    DrawGameScene();
    EXPECT_NE(Pixel(x, y), BoxColour(20));

    d.fits = 1;
    DrawGameScene();
    EXPECT_EQ(Pixel(x, y), BoxColour(20)) << "a shape that fits somewhere never glows";
}

TEST_F(GameSceneTest, CarriedShapeShrinksOverTheDispenserStrip) {
    HoldSingleBox();
    struct Case {
        int y, size;
    };
    const Case cases[] = {{200, 24}, {261, 24}, {262, 23}, {270, 19}, {287, 11}, {288, 10}, {319, 10}};
    for (const Case& c : cases) {
        DrawCarriedShape(100, c.y);
        EXPECT_EQ(ImageWidth(SceneImageScratch), c.size) << "y " << c.y;
        EXPECT_EQ(ImageHeight(SceneImageScratch), c.size) << "y " << c.y;
    }
    DrawCarriedShape(100, 200);
    EXPECT_EQ(Pixel(100, 200), BoxColour(30)) << "the pivot box is centred on the stylus";
}

TEST_F(GameSceneTest, TurnEasesOutOverEightFrames) {
    HoldSingleBox();
    CarriedTurn = SceneTurn{0, 1};
    const int expected[] = {50, 75, 87, 93, 96, 98, 99, 100, 100};
    for (int step : expected) {
        DrawCarriedShape(120, 150);
        EXPECT_EQ(CarriedTurn.progress, step);
    }
}

TEST_F(GameSceneTest, TurningBoxesStartFromTheirPlaceBeforeTheTurn) {
    // Two boxes side by side, pivot on the right one: after a clockwise turn
    // the left-hand box came from below the pivot.
    HoldSingleBox();
    Shape& held = Game.held;
    held.cells[ShapeIndex(1, 0)] = 1;
    held.width = 2;
    held.pivotX = 1;
    CarriedTurn = SceneTurn{0, 1};  // becomes 50 in this frame
    ImageFill(0, ColourBlack, 0);
    DrawCarriedShape(100, 100);
    // The left box (dx -1) is halfway between below the pivot and its place:
    // 12 pixels right of and 12 below where it ends, at x 76..99, y 100..123.
    EXPECT_EQ(Pixel(80, 118), BoxColour(30));
    EXPECT_EQ(Pixel(70, 95), ColourBlack) << "not yet at its final place";
}

TEST_F(GameSceneTest, MessagePanelIsCentredAndRaised) {
    struct Case {
        int columns, rows, rise, left, top, right, bottom;
    };
    // rows and rise are scaled by 1.4 and truncated: 3 -> 4 tiles, 10 -> 14, rise 7 -> 9 pixels.
    const Case cases[] = {{9, 3, 0, 48, 128, 191, 191},
                          {12, 3, 0, 24, 128, 215, 191},
                          {9, 10, 0, 48, 48, 191, 271},
                          {14, 12, 7, 8, 23, 231, 278}};
    for (const Case& c : cases) {
        ImageFill(0, ColourBlack, 0);
        DrawMessagePanel(c.columns, c.rows, ColourWhite, c.rise);
        int left = 240, top = 320, right = -1, bottom = -1;
        for (int y = 0; y < 320; ++y)
            for (int x = 0; x < 240; ++x)
                if (Pixel(x, y) != ColourBlack) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_EQ(left, c.left) << c.columns << "x" << c.rows;
        EXPECT_EQ(top, c.top) << c.columns << "x" << c.rows;
        EXPECT_EQ(right, c.right) << c.columns << "x" << c.rows;
        EXPECT_EQ(bottom, c.bottom) << c.columns << "x" << c.rows;
    }
}

}  // namespace
