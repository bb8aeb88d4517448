// Game scene drawing: board, frame, dispensers, carried shape, panels.
#include "scene/game_scene.h"

#include <cstdio>
#include <cstring>

#include "core/language.h"
#include "scene/game_feedback.h"
#include "scene/scene_links.h"
#include "scene/seam_tints.h"
#include "graphics/image_table.h"

namespace {

// The ornaments' own generator: sparkles and the pause cover draw from it,
// never from the game's, so how many frames are drawn changes no deal.
Rng OrnamentRng = RngSeededPair(2, 7);

// Shimmer phase of the paused board, rows from the top, columns from the left.
constexpr int8_t PausePhaseTable[9][9] = {
    {0, 9, 8, 7, 6, 5, 4, 3, 2},    {1, 0, 10, 9, 8, 7, 6, 4, 1}, {2, 1, 0, 9, 7, 4, 2, 3, 0},
    {3, 2, 1, 0, 10, 7, 10, 1, 10}, {4, 4, 3, 3, 0, 4, 8, 0, 9},  {5, 5, 5, 6, 9, 1, 6, 9, 8},
    {6, 7, 7, 9, 0, 2, 4, 8, 7},    {7, 8, 10, 0, 2, 3, 5, 6, 6}, {8, 9, 10, 0, 1, 2, 3, 4, 5},
};

constexpr int SeamCornerGap = 2;

// A covered cell's state changes rarely, at random: the next frame shows it.
// True when the draw gave the cell a new state.
bool StepPauseCover(Rng* rng, uint8_t* state) {
    if (RngBelow(rng, 800) != 0) return false;
    const uint8_t next = static_cast<uint8_t>(RngRange(rng, 0, 2));
    const bool changed = next != *state;
    *state = next;
    return changed;
}
bool PauseCoverChanged = false;  // the last paused frame changed a cover after drawing it

// The frame a paused board's shimmer shows for the animation count n.
int PauseShimmerStep(int n) { return n / 3; }

// When the next sparkle starts. Its time is drawn in advance, so that a game
// standing still knows when its picture changes and need not draw the frames
// before: after an 800 ms rest, a try about every 100 ms, one try in five lights
// a box.
struct SparkleSchedule {
    bool set = false;
    uint32_t at = 0;
};
SparkleSchedule NextSparkle;

void ScheduleSparkle(uint32_t from) {
    uint32_t delay = 0;
    do {
        delay += 800 + RngBelow(&OrnamentRng, 200);
    } while (RngBelow(&OrnamentRng, 5) != 0);
    NextSparkle.set = true;
    NextSparkle.at = from + delay;
}

}  // namespace

int CountSparkleBoxes() {
    const GameSession& g = Game;
    int boxes = 0;
    for (const BoardCell& cell : g.board.cells) boxes += cell.content >= 1 && cell.content <= 6;
    return boxes;
}

namespace {

// While no sparkle shows: schedules the next one, or lights a box once it is due.
void StepSparkle(const GameSession& g) {
    SceneOrnaments& o = Ornaments;
    if (o.sparkleX >= 0) return;
    const uint32_t now = NowMs();
    if (!NextSparkle.set) {
        ScheduleSparkle(now);
        return;
    }
    if (static_cast<int32_t>(now - NextSparkle.at) < 0) return;
    const int boxes = CountSparkleBoxes();
    // On a board without boxes the sparkle waits for the first one.
    if (boxes == 0) return;
    // The next one is scheduled once this one has gone out.
    NextSparkle.set = false;
    int pick = static_cast<int>(RngBelow(&OrnamentRng, static_cast<uint32_t>(boxes)));
    for (int i = 0; i < BoardCells; ++i) {
        const int content = g.board.cells[i].content;
        if (content < 1 || content > 6 || pick-- > 0) continue;
        o.sparkleX = static_cast<int16_t>(i / 9);
        o.sparkleY = static_cast<int16_t>(i % 9);
        o.sparkleFrame = 0;
        break;
    }
}  // rows at each end of a box's edge that its seam leaves uncovered

bool EffectsFull() { return OptionValues[OptionEffects] == 0; }

bool ScreenShowsPauseCover() {
    int screen = SceneCurrentScreen();
    return screen == ScreenPaused || screen == ScreenInGameMenu;
}

int TileImage(int level, int x, int y) { return SceneImageTileBase + 2 * level + ((x + y) % 2); }

// Image of a filled cell: a bomb shows its animation frame.
int CellImage(int content, int animPhase) {
    if (content == 8) return SceneImageBomb + animPhase;
    return SceneImageBox + content;
}

void DrawFrame() {
    Colour white = ColourWhite;
    DrawImagePart(SceneImageFrame, 24, 0, 240, 51, 0, 0, DrawOpaque, white, -1);
    DrawImagePart(SceneImageFrame, 0, 0, 12, 108, 0, 51, DrawOpaque, white, -1);
    DrawImagePart(SceneImageFrame, 12, 0, 12, 108, 0, 159, DrawOpaque, white, -1);
    DrawImagePart(SceneImageFrame, 264, 0, 12, 108, 228, 51, DrawOpaque, white, -1);
    DrawImagePart(SceneImageFrame, 276, 0, 12, 108, 228, 159, DrawOpaque, white, -1);
    DrawImagePart(SceneImageFrame, 24, 55, 240, 53, 0, 267, DrawOpaque, white, -1);
    // The score wells' labels in the language in use, over the frame's English ones.
    const int language = LanguageCurrent();
    if (language > 0 && ImageHeight(SceneImageLabels) >= SceneLabelBandHeight * (language + 1))
        DrawImagePart(SceneImageLabels, 0, SceneLabelBandHeight * language, 240, SceneLabelBandHeight, 0,
                      SceneLabelBandTop, DrawOpaque, white, -1);
}

void DrawScoreLine(const GameSession& g) {
    char text[24];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(g.score));
    TextDraw(45, 25, text, TextCentre, ColourWhite, -1);
    std::snprintf(text, sizeof text, "%d", static_cast<int>(g.bestScore));
    TextDraw(193, 25, text, TextCentre, ColourWhite, -1);
}

// One board cell's box, seams, sparkle, removal and pause cover.
void DrawCell(const GameSession& g, int x, int y, bool paused) {
    const BoardCell& cell = g.board.cells[9 * x + y];
    int left = SceneCellLeft(x);
    int top = SceneCellTop(y);
    int content = cell.content;
    if (content != 0) DrawImage(CellImage(content, Ornaments.animPhase), left, top, DrawOpaque, ColourWhite, -1);

    if (content >= 1 && content <= 6 && !paused) {
        if (EffectsFull()) {
            const uint8_t* t = SeamTint[content - 1];
            Colour tint = ColourFromRGB(t[0], t[1], t[2]);
            if (x > 0 && g.board.cells[9 * (x - 1) + y].content == content)
                DrawImage(SceneImageSeamLeft, left, top, DrawAlphaSolid, tint, -1);
            if (x < 8 && g.board.cells[9 * (x + 1) + y].content == content)
                DrawImage(SceneImageSeamRight, left, top, DrawAlphaSolid, tint, -1);
            if (y > 0 && g.board.cells[9 * x + y - 1].content == content)
                DrawImage(SceneImageSeamUp, left, top, DrawAlphaSolid, tint, -1);
            if (y < 8 && g.board.cells[9 * x + y + 1].content == content)
                DrawImage(SceneImageSeamDown, left, top, DrawAlphaSolid, tint, -1);
            // The seams stop 2 pixels short of a box's corners, so where four
            // boxes of one colour meet a dark square of their bevels would
            // show. The last of the four drawn (this one, bottom-right) fills it.
            if (x > 0 && y > 0 && g.board.cells[9 * (x - 1) + y].content == content &&
                g.board.cells[9 * x + y - 1].content == content &&
                g.board.cells[9 * (x - 1) + y - 1].content == content)
                FillRect(static_cast<int16_t>(left - SeamCornerGap), static_cast<int16_t>(top - SeamCornerGap),
                         static_cast<int16_t>(left + SeamCornerGap - 1), static_cast<int16_t>(top + SeamCornerGap - 1),
                         tint, DrawSolid, 0);
        }
    }

    if (content != 0 && Ornaments.sparkleX == x && Ornaments.sparkleY == y)
        DrawImage(SceneImageSparkle + Ornaments.sparkleFrame, left - 3, top - 3, DrawAlphaSolid, ColourWhite, -1);

    if (cell.removalTimer > 0) {
        if (cell.removedContent != 0)
            DrawImage(CellImage(cell.removedContent, Ornaments.animPhase), left, top, DrawBlendOpaque, ColourWhite,
                      100 - cell.removalTimer);
        int frame = (95 - cell.removalTimer) / 8;
        if (frame < 0) frame = 0;
        if (frame > 11) frame = 11;
        DrawImage(SceneImageRemoval + frame, left - 4, top - 8,
                  cell.removalKind == RemovalByBlast ? uint8_t{DrawAlpha} : uint8_t{DrawAlphaSolid}, ColourWhite, -1);
    }

    if (paused && content != 0) {
        uint8_t& state = Ornaments.pauseCover[9 * x + y];
        if (state == 0)
            DrawImage(TileImage(g.level, x, y), left, top, DrawOpaque, ColourWhite, -1);
        else if (state == 1)
            DrawImage(TileImage(g.level, x, y), left, top, DrawBlendOpaque, ColourWhite, -1);
        if (StepPauseCover(&OrnamentRng, &state)) PauseCoverChanged = true;
    }
}

// True when the cell's picture is drawn later in the frame over the whole
// cell: a filled cell on the board whose picture is a full, unshifted 24 by 24.
bool CellCovered(const GameSession& g, int x, int y) {
    if (x < 0 || y < 0 || x > 8 || y > 8) return false;
    int content = g.board.cells[9 * x + y].content;
    if (content == 0) return false;
    int image = CellImage(content, Ornaments.animPhase);
    return ImageWidth(image) == 24 && ImageHeight(image) == 24 && ImageOriginX(image) == 0 && ImageOriginY(image) == 0;
}

// The soft shadow under the box of cell (x, y), at (left - 4, top - 5). It
// reaches a few pixels into the neighbouring cells; the parts that fall on a
// cell whose box is drawn later would be painted over anyway, so only the
// parts over empty cells and the frame are drawn. The picture is the same
// as drawing the whole shadow.
void DrawBoxShadow(const GameSession& g, int x, int y) {
    const int left = SceneCellLeft(x);
    const int top = SceneCellTop(y);
    const int px = left - 4 - ImageOriginX(SceneImageShadow);  // where the shadow's pixel (0, 0) lands
    const int py = top - 5 - ImageOriginY(SceneImageShadow);
    const int w = ImageWidth(SceneImageShadow);
    const int h = ImageHeight(SceneImageShadow);
    const int columns[4] = {px, left, left + 24, px + w};
    const int rows[4] = {py, top, top + 24, py + h};
    for (int by = 0; by < 3; ++by) {
        for (int bx = 0; bx < 3; ++bx) {
            if (CellCovered(g, x + bx - 1, y + by - 1)) continue;
            int x0 = columns[bx] > px ? columns[bx] : px;
            int x1 = columns[bx + 1] < px + w ? columns[bx + 1] : px + w;
            int y0 = rows[by] > py ? rows[by] : py;
            int y1 = rows[by + 1] < py + h ? rows[by + 1] : py + h;
            if (x1 <= x0 || y1 <= y0) continue;
            DrawImagePart(SceneImageShadow, x0 - px, y0 - py, x1 - x0, y1 - y0, x0, y0, DrawAlphaSolid, ColourBlack,
                          100);
        }
    }
}

// The drawing style of a shape: glowing grey when it fits nowhere, else its fade.
struct ShapeStyle {
    int flags;
    int percent;
    Colour colour;
};

ShapeStyle StyleOf(const Shape& shape) {
    if (shape.fits == 0 && GlowEnabled()) {
        int grey = 255 - 16 * Ornaments.glowLevel;
        return {DrawCopyTintOpaque, 50, ColourFromRGB(grey, grey, grey)};
    }
    return {DrawBlendOpaque, 100 - shape.fade, ColourWhite};
}

void DrawDispenser(const GameSession& g, int i) {
    const Shape& shape = g.dispensers[i];
    ShapeStyle style = StyleOf(shape);
    int left = 37 + 41 * i - 4 * shape.width;
    int top = 291 - static_cast<int>(3.5 * shape.height);
    int shadowPercent = 100 - shape.fade / 2;
    Colour black = ColourBlack;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            int cell = shape.cells[4 * x + y];
            if (cell == 0) continue;
            int bx = left + 8 * x;
            int by = top + 8 * y;
            DrawImage(SceneImageSmallBox, bx + 1, by + 1, DrawTint, black, shadowPercent);
            DrawImage(SceneImageSmallBox, bx + 2, by + 2, DrawTint, black, shadowPercent);
            int image = cell == 8 ? SceneImageSmallBomb + Ornaments.animPhase : SceneImageSmallBox + shape.colour;
            DrawImage(image, bx, by, style.flags, style.colour, style.percent);
        }
    }
}

// Space between a text panel's edge and its text, and how its text is drawn.
constexpr int TextPanelMargin = 10;
constexpr uint8_t PanelTextFlags = TextCentre | TextShadow;

// The height of the text wrapped into lines at most width wide.
int WrappedHeight(const char* text, int width) {
    return TextDrawWrapped(0, 0, static_cast<uint16_t>(width), text, PanelTextFlags | TextMeasureOnly, ColourWhite, -1);
}

// The width of the text's widest word (words measured up to 63 characters).
int WidestWord(const char* text) {
    int widest = 0;
    for (const char* p = text; *p;) {
        while (*p == ' ') ++p;
        size_t n = 0;
        while (p[n] != '\0' && p[n] != ' ') ++n;
        char word[64];
        size_t length = n < sizeof word - 1 ? n : sizeof word - 1;
        std::memcpy(word, p, length);
        word[length] = '\0';
        int w = TextWidth(word, PanelTextFlags);
        if (w > widest) widest = w;
        p += n;
    }
    return widest;
}

// The narrowest width, down to the widest word, that wraps the text into no
// more lines than width does: the lines come out about even, rather than a
// full line and a last word.
int BalancedWrapWidth(const char* text, int width) {
    const int height = WrappedHeight(text, width);
    const int floor = WidestWord(text);
    int fit = width;
    while (fit - 4 >= floor && WrappedHeight(text, fit - 4) <= height) fit -= 4;
    return fit;
}

// The panels' text keeps to five lines across the widest panel; a language that needs more
// takes the font's smaller size for that text. Selected for the life of the scope.
constexpr int PanelTextWidest = 16 * 13 - 2 * TextPanelMargin;
constexpr int PanelTextTallest = 5 * 16;
struct PanelFont {
    uint32_t saved = FontCurrent();
    explicit PanelFont(const char* text) {
        FontSelect(TextWrappedFont(PanelTextWidest, PanelTextTallest, text, PanelTextFlags));
    }
    ~PanelFont() { FontSelect(saved); }
};

// Makes the scratch image the source image at s by s pixels.
void PrepareScratch(int source, int s) {
    if (s == 24)
        ImageCopy(source, SceneImageScratch, 0);
    else
        ImageResize(source, SceneImageScratch, s, s, ResizeFresh);
}

}  // namespace

void SceneSeedOrnaments(const Rng& game) {
    // Seeded from the game's generator without drawing from it, so each game
    // has its own ornaments and its deals stay those of its seed.
    uint32_t mix = 2166136261u;
    for (float v : game.u) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        mix = (mix ^ bits) * 16777619u;
    }
    RngSeedPair(&OrnamentRng, static_cast<int32_t>(mix % uint32_t{RngSeedIjCount}),
                static_cast<int32_t>((mix >> 15) % uint32_t{RngSeedKlCount}));
    NextSparkle = SparkleSchedule{};
}

Rng* SceneOrnamentRng() { return &OrnamentRng; }

SceneOrnaments Ornaments;

namespace {
// One game step of the ornaments.
void StepOrnaments(SceneOrnaments& o) {
    if (o.glowRising) {
        if (++o.glowLevel >= 7) {
            o.glowLevel = 7;
            o.glowRising = false;
        }
    } else if (--o.glowLevel <= 0) {
        o.glowLevel = 0;
        o.glowRising = true;
    }
    o.animPhase = static_cast<int8_t>(o.animPhase >= 2 ? 0 : o.animPhase + 1);
    if (o.sparkleX >= 0 && ++o.sparkleFrame > 8) o.sparkleX = -1;
}
// The glow (14 steps) and the bombs' frame (3) come round together every 42
// steps, and a sparkle is out after 9: more steps than that change nothing more.
constexpr uint32_t OrnamentCycle = 42;
}  // namespace

void SceneOrnamentsFollow() {
    uint32_t n = Game.steps - Ornaments.steps;
    Ornaments.steps = Game.steps;
    if (n > UINT32_MAX / 2) return;  // behind: another game's count
    if (n > OrnamentCycle) n = OrnamentCycle + n % OrnamentCycle;
    for (; n > 0; --n) StepOrnaments(Ornaments);
}

void ScenePauseCoverReset() { std::memset(Ornaments.pauseCover, 2, sizeof Ornaments.pauseCover); }

bool SceneSparkleDue(uint32_t* at) {
    if (!NextSparkle.set) return false;
    *at = NextSparkle.at;
    return true;
}

int ScenePausePhase(int x, int y) { return PausePhaseTable[y][x]; }

int ScenePausedFramesStill() {
    const GameSession& g = Game;
    if (PauseCoverChanged) return 1;
    // The frames to come, drawn on copies: the shimmer's next step, and the
    // first cover a draw of the ornaments' generator changes.
    Rng rng = OrnamentRng;
    uint8_t states[BoardCells];
    std::memcpy(states, Ornaments.pauseCover, sizeof states);
    const int shown = PauseShimmerStep(Ornaments.pauseAnim == 0 ? 35 : Ornaments.pauseAnim - 1);
    for (int k = 1; k <= 36; ++k) {
        if (PauseShimmerStep((Ornaments.pauseAnim + k - 1) % 36) != shown) return k;
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x)
                if (g.board.cells[9 * x + y].content != 0 && StepPauseCover(&rng, &states[9 * x + y])) return k + 1;
    }
    return 36;
}

void ScenePausedSkippedFrame() {
    const GameSession& g = Game;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if (g.board.cells[9 * x + y].content != 0) StepPauseCover(&OrnamentRng, &Ornaments.pauseCover[9 * x + y]);
    Ornaments.pauseAnim = static_cast<uint16_t>(Ornaments.pauseAnim >= 35 ? 0 : Ornaments.pauseAnim + 1);
}

int DrawGameScene() {
    const GameSession& g = Game;
    SceneOrnamentsFollow();
    bool paused = ScreenShowsPauseCover();
    if (!paused) StepSparkle(g);
    DrawFrame();
    DrawScoreLine(g);

    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (g.board.cells[9 * x + y].content == 0)
                DrawImage(TileImage(g.level, x, y), SceneCellLeft(x), SceneCellTop(y), DrawOpaque, ColourWhite, -1);

    if (EffectsFull()) {
        for (int x = 0; x < 9; ++x)
            for (int y = 0; y < 9; ++y)
                if (g.board.cells[9 * x + y].content != 0) DrawBoxShadow(g, x, y);
    }

    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) DrawCell(g, x, y, paused);

    int p = Ornaments.animPhase;
    Colour glow = ColourFromRGB(60 * p + 135, 70 * p + 115, 80 * p + 95);
    for (int x = 0; x < 9; ++x)
        for (int y = 0; y < 9; ++y)
            if (g.board.cells[9 * x + y].content == 8)
                DrawImage(SceneImageShadow, SceneCellLeft(x) - 4, SceneCellTop(y) - 5, DrawAlphaSolid, glow, -1);

    for (int i = 0; i < 5; ++i)
        if (g.dispensers[i].present) DrawDispenser(g, i);

    return CountShapesPresent();
}

void DrawCarriedShape(int px, int py, int strength) {
    const GameSession& g = Game;
    const Shape& held = g.held;
    if (!held.present) return;

    int s = 24;
    int d = (py - 260) / 2;
    if (d > 0) s = 24 - d > 10 ? 24 - d : 10;
    int boxImage = SceneImageBox + 1 + held.colour;
    PrepareScratch(boxImage, s);

    SceneTurn& turn = CarriedTurn;
    if (turn.progress < 100) {
        int step = (100 - turn.progress) / 2;
        if (step < 1) step = 1;
        int next = turn.progress + step;
        turn.progress = static_cast<int8_t>(next > 100 ? 100 : next);
    }

    ShapeStyle style = StyleOf(held);
    strength = strength < 0 ? 0 : strength > 100 ? 100 : strength;
    // A faint shape lets the board and the landing preview show through.
    if (style.flags == DrawBlendOpaque) style.percent = 100 - held.fade * strength / 100;
    int shadowPercent = 100 - held.fade * strength / 200;
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            int cell = held.cells[4 * x + y];
            if (cell == 0) continue;
            int dx = x - held.pivotX;
            int dy = y - held.pivotY;
            int bx = px - s / 2 + s * dx;
            int by = py - s / 2 + s * dy;
            if (turn.progress < 100) {
                // Where the box sat before the turn, relative to the pivot.
                int tx = turn.steps == 1 ? dy : -dy;
                int ty = turn.steps == 1 ? -dx : dx;
                float rest = static_cast<float>(100 - turn.progress);
                bx -= static_cast<int>(static_cast<float>(s * (dx - tx)) * 0.01f * rest);
                by -= static_cast<int>(static_cast<float>(s * (dy - ty)) * 0.01f * rest);
            }
            DrawImage(SceneImageScratch, bx + 4, by + 4, DrawTint, ColourBlack, shadowPercent);
            if (cell == 8) PrepareScratch(SceneImageBomb + Ornaments.animPhase, s);
            DrawImage(SceneImageScratch, bx, by, style.flags, style.colour, style.percent);
            if (cell == 8) PrepareScratch(boxImage, s);
        }
    }
}

void DrawExamplePointer(int x, int y) {
    if (Game.held.present) {
        DrawImage(SceneImagePointer, x, y, 0, ColourWhite, -1);
    } else {
        DrawImage(SceneImagePointer, x + 5, y + 8, DrawTint, ColourBlack, 75);
        DrawImage(SceneImagePointer, x - 5, y - 8, 0, ColourWhite, -1);
    }
}

void DrawMessagePanel(int columns, int rows, Colour colour, int rise) {
    int r = static_cast<int>(1.4f * static_cast<float>(rows));
    int e = static_cast<int>(1.4f * static_cast<float>(rise));
    DrawPanelTiles(120 - 8 * columns, 160 - 8 * r - e, columns, r, colour);
}

void DrawPanelTiles(int left, int top, int columns, int rows, Colour colour) {
    for (int row = 0; row < rows; ++row) {
        int rowKind = row == 0 ? 0 : (row == rows - 1 ? 2 : 1);
        for (int col = 0; col < columns; ++col) {
            int colKind = col == 0 ? 0 : (col == columns - 1 ? 2 : 1);
            DrawImage(SceneImagePanel + 3 * rowKind + colKind, left + 16 * col, top + 16 * row, DrawAlphaSolid, colour,
                      50);
        }
    }
}

int TextPanelColumns(const char* text, int maxColumns) {
    if (text == nullptr || text[0] == '\0') return 0;
    const PanelFont font(text);
    int width = BalancedWrapWidth(text, 16 * maxColumns - 2 * TextPanelMargin);
    int columns = (width + 2 * TextPanelMargin + 15) / 16;
    if (columns < 3) columns = 3;
    return columns < maxColumns ? columns : maxColumns;
}

int TextPanelHeight(int columns, const char* text) {
    if (text == nullptr || text[0] == '\0' || columns < 2) return 0;
    const PanelFont font(text);
    int textHeight = WrappedHeight(text, BalancedWrapWidth(text, 16 * columns - 2 * TextPanelMargin));
    int rows = (textHeight + 2 * TextPanelMargin + 15) / 16;
    return 16 * (rows < 2 ? 2 : rows);
}

int DrawTextPanel(int columns, int top, const char* text) {
    int height = TextPanelHeight(columns, text);
    if (height == 0) return 0;
    int left = 120 - 8 * columns;
    DrawPanelTiles(left, top, columns, height / 16, ColourBlack);
    const PanelFont font(text);
    int width = BalancedWrapWidth(text, 16 * columns - 2 * TextPanelMargin);
    int textHeight = WrappedHeight(text, width);
    TextDrawWrapped(static_cast<uint16_t>(120 - width / 2), static_cast<uint16_t>(top + (height - textHeight) / 2),
                    static_cast<uint16_t>(width), text, PanelTextFlags, ColourWhite, -1);
    return height;
}

int DrawPausedBoard() {
    PauseCoverChanged = false;
    // The board's animations go on in the game's own time while paused.
    SceneAdvance(NowMs());
    int count = DrawGameScene();
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            int frame = (PauseShimmerStep(Ornaments.pauseAnim) + PausePhaseTable[y][x]) % 12;
            DrawImage(SceneImageRemoval + frame, 8 + 24 * x, 44 + 24 * y, DrawAlphaSolid, ColourWhite, -1);
        }
    Ornaments.pauseAnim = static_cast<uint16_t>(Ornaments.pauseAnim >= 35 ? 0 : Ornaments.pauseAnim + 1);
    return count;
}
