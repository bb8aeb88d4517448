// One frame of the in-game screen with a busy board: the scene and the carried shape (goal: at most 0.5 ms),
// and the landing preview on its own (goal: at most 0.05 ms a frame).
#include <benchmark/benchmark.h>

#include <string>

#include "core/files.h"
#include "core/option_values.h"
#include "core/platform_services.h"
#include "frontend/frontend.h"
#include "rules/game_play.h"
#include "rules/board.h"
#include "scene/game_feedback.h"
#include "scene/game_scene.h"
#include "scene/in_game_screens.h"
#include "scene/landing_preview.h"
#include "shell/input.h"
#include "graphics/draw.h"
#include "graphics/font.h"
#include "graphics/image_table.h"
#include "graphics/pixel_format.h"
#include "core/random.h"
#include "scene/screen_ids.h"
#include "ui/screen_manager.h"

// Shared with the tests (bench programs do not have tests/ on their include path).
#include "support/graphics_setup.h"
#include "support/temp_program_folder.h"

namespace {

// Stand-ins of the real sizes: opaque tiles and boxes, alpha masks shaped
// like the art (a soft blob, thin seams, rings) so that each alpha draw
// touches about as many pixels as a real frame's.
using MaskFn = int (*)(int x, int y, int w, int h);

int SoftBlob(int x, int y, int w, int h) {
    int dx = 2 * x - w, dy = 2 * y - h;
    int d2 = dx * dx + dy * dy, r2 = w * w;
    return d2 >= r2 ? 0 : 255 - 255 * d2 / r2;
}
int Solid(int, int, int, int) { return 255; }
int Ring(int x, int y, int w, int h) {
    int dx = 2 * x - w, dy = 2 * y - h;
    int d = dx * dx + dy * dy;
    return d > w * w / 2 && d < w * w ? 200 : 0;
}
int SeamRight(int x, int, int w, int) { return x >= w - 3 ? 220 : 0; }
int SeamLeft(int x, int, int, int) { return x < 3 ? 220 : 0; }
int SeamUp(int, int y, int, int) { return y < 3 ? 220 : 0; }
int SeamDown(int, int y, int, int h) { return y >= h - 3 ? 220 : 0; }

void Image(int slot, int w, int h, Colour colour, MaskFn mask) {
    ImageCreate(slot, w, h, 16);
    ImageFill(slot, colour, 0);
    if (mask) {
        ImageCreateAlpha(slot, w, h);
        uint8_t* a = ImageAlpha(slot);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) a[y * w + x] = static_cast<uint8_t>(mask(x, y, w, h));
    }
    ImageScanKey(slot);
}

void SetUpImages() {
    GraphicsStart({.fonts = 0});
    Image(4, 288, 108, ColourFromRGB(20, 40, 90), nullptr);
    Image(5, 41, 39, ColourFromRGB(250, 210, 160), nullptr);
    Image(6, 24, 24, ColourBlack, nullptr);
    for (int s = 11; s <= 19; ++s) Image(s, 16, 15, ColourWhite, SoftBlob);
    for (int s = 20; s <= 28; ++s) Image(s, 8, 8, ColourFromRGB(40 * (s - 19), 90, 200), nullptr);
    for (int s = 30; s <= 43; ++s) Image(s, 24, 24, ColourFromRGB(15 * (s - 29), 120, 60), nullptr);
    const MaskFn seams[4] = {SeamRight, SeamLeft, SeamUp, SeamDown};
    for (int i = 0; i < 4; ++i) Image(37 + i, 24, 24, ColourFromRGB(200, 200, 200), seams[i]);
    Image(50, 35, 36, ColourWhite, SoftBlob);
    for (int s = 120; s <= 149; ++s) Image(s, 24, 24, ColourFromRGB(s, 80, 255 - s), nullptr);
    for (int s = 170; s <= 178; ++s) Image(s, 16, 16, ColourWhite, Solid);
    for (int s = 203; s <= 214; ++s) Image(s, 32, 32, ColourWhite, Ring);
}

// A late-game board: most cells full (boxes of every colour, blockers,
// bombs), a line being removed, a blast spreading, five dispensers and a
// large shape carried over the strip, so the scratch box is rescaled.
void SetUpBusyGame() {
    Seed(7);
    GameSession& g = Game;
    g = GameSession{};
    g.level = 9;
    g.score = 12345;
    for (int x = 0; x < BoardSize; ++x)
        for (int y = 0; y < BoardSize; ++y) {
            BoardCell& c = BoardAt(x, y);
            int r = RandomRange(0, 9);
            c.content = static_cast<int8_t>(r == 9 ? CellBomb : (r == 8 ? CellBlocker : (r == 7 ? 0 : r + 1)));
            if (y == 4) {
                c.removedContent = c.content;
                c.content = 0;
                c.removalTimer = static_cast<int8_t>(40 + 5 * x);
                c.removalKind = RemovalByLine;
            }
        }
    for (int k = 0; k < DispenserCount; ++k) {
        Shape& d = g.dispensers[k];
        d = Shape{};
        d.present = 1;
        for (int i = 0; i < ShapeCellCount; ++i) d.cells[i] = ShapePatterns[50 + k][i];
        d.cells[0] = 8;
        d.width = 4;
        d.height = 4;
        d.colour = static_cast<int8_t>(k);
        d.fade = 100;
        d.fits = k == 3 ? 0 : 1;
    }
    Shape& held = g.held;
    held = Shape{};
    held.present = 1;
    for (int i = 0; i < ShapeCellCount; ++i) held.cells[i] = ShapePatterns[69][i];
    held.cells[5] = 8;
    held.width = 4;
    held.height = 4;
    held.pivotX = 2;
    held.pivotY = 3;
    held.fade = 100;
    held.fits = 1;
    OptionValues[OptionEffects] = 0;
    OptionValues[OptionBadShapesGlow] = 0;
    Screens.currentScreen = ScreenInGame;
}

// The timed frames: the scene (with a hint panel when a hint is given) and
// the carried shape, swung over the strip so that the scratch box is
// rescaled every frame, turning every other frame.
void RunInGameFrames(benchmark::State& state, const char* hint = nullptr) {
    int y = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawGameScene());
        if (hint) DrawTextPanel(13, 55, hint);
        DrawCarriedShape(120, 262 + (y++ % 24));
        CarriedTurn.progress = static_cast<int8_t>(y % 2 ? 0 : 100);
        Ornaments.animPhase = static_cast<int8_t>(y % 3);
        Ornaments.sparkleX = -1;
    }
}

void BM_InGameFrame(benchmark::State& state) {
    SetUpImages();
    SetUpBusyGame();
    RunInGameFrames(state);
    ImageTableDestroy();
}
BENCHMARK(BM_InGameFrame)->Unit(benchmark::kMicrosecond);

void BM_PausedFrame(benchmark::State& state) {
    SetUpImages();
    SetUpBusyGame();
    Screens.currentScreen = ScreenPaused;
    for (int i = 0; i < BoardCells; ++i) Ornaments.pauseCover[i] = static_cast<uint8_t>(i % 3);
    for (auto _ : state) {
        benchmark::DoNotOptimize(DrawGameScene());
        DrawMessagePanel(9, 3, ColourBlack, 0);
    }
    ImageTableDestroy();
}
BENCHMARK(BM_PausedFrame)->Unit(benchmark::kMicrosecond);

// The landing preview alone, at its dearest: the carried shape fits into the
// one gap of a full board, so every frame tests the fit, works out the
// clears on a copy of the board, draws its boxes and outlines every row
// and column it completes.
void BM_LandingPreview(benchmark::State& state) {
    SetUpImages();
    SetUpBusyGame();
    TouchRegionsSetSize(120);
    TouchRegionsAllocate();
    RegisterInGameTouchRegions();
    GameSession& g = Game;
    const int x0 = 3, y0 = 3;
    for (int x = 0; x < BoardSize; ++x)
        for (int y = 0; y < BoardSize; ++y) {
            BoardCell& c = BoardAt(x, y);
            c = BoardCell{};
            const bool gap =
                x >= x0 && x < x0 + 4 && y >= y0 && y < y0 + 4 && g.held.cells[ShapeIndex(x - x0, y - y0)] != 0;
            c.content = gap ? CellEmpty : static_cast<int8_t>(1 + (x + 2 * y) % 6);
        }
    const int px = SceneCellLeft(x0 + g.held.pivotX) + 12, py = SceneCellTop(y0 + g.held.pivotY) + 12;
    DrawGameScene();
    if (!LandingPreviewAt(g.held, x0, y0).fits) state.SkipWithError("the bench's shape does not fit its gap");
    for (auto _ : state) DrawLandingPreview(px, py);
    TouchRegionsFree();
    ImageTableDestroy();
}
BENCHMARK(BM_LandingPreview)->Unit(benchmark::kMicrosecond);

// The same frame with the shipped art: start-up loading cuts every picture
// from the packages of the build's data/ folder (linked into a folder of its
// own, so the settings and scores it writes stay out of the build). Argument
// 1 adds the longest hint in its panel.
void BM_InGameFrameShippedArt(benchmark::State& state) {
    const std::string folder = TempProgramFolderMake("zk_bench_scene");
    const bool linked = !folder.empty() && ShippedDataLink(folder);
    ModuleDirectorySet((folder + "/").c_str());
    FileSetUserFolder("data/");
    if (!GraphicsStart() || !linked || !StartUpLoading()) {
        state.SkipWithError("the shipped data could not be loaded");
    } else {
        SetUpBusyGame();
        RunInGameFrames(state,
                        state.range(0) ? "Place the shape in the game grid with the Left Mouse Button." : nullptr);
    }
    FontTableDestroy();
    ImageTableDestroy();
    ModuleDirectorySet("");
    TempFolderRemove(folder);
}
BENCHMARK(BM_InGameFrameShippedArt)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
