// Carried shape: the landing point per device, the faint mouse shape, the lifted touch shape and the new blocker on top.
#include "scene/carried_shape.h"

#include "scene/game_scene.h"
#include "scene/keyboard_play.h"
#include "scene/landing_preview.h"
#include "scene/scene_links.h"

namespace {

constexpr int BoardBottom = 267;     // the lowest pixel row of the grid, plus one
constexpr int StripEaseHeight = 36;  // below the grid the touch lift eases off over this height

struct NewBlocker {
    int x = -1;
    int y = -1;
    uint32_t at = 0;
};
NewBlocker Blocker;

void FrameCell(int x, int y, Colour colour) {
    const int left = SceneCellLeft(x), top = SceneCellTop(y);
    FrameRect(left + 1, top + 1, left + 22, top + 22, 2, colour, DrawSolid, -1);
}

}  // namespace

int CarryTouchLiftAt(int y) {
    if (y <= BoardBottom) return CarryTouchLift;
    if (y >= BoardBottom + StripEaseHeight) return 0;
    return CarryTouchLift * (BoardBottom + StripEaseHeight - y) / StripEaseHeight;
}

CarryPoint CarryPointNow() {
    const GameSession& g = Game;
    CarryPoint p;
    p.landX = PointerX();
    p.landY = PointerY();
    if (Cursor.inControl) {
        // The keyboard's own frames show where it lands.
        KeyboardPlayCarryPoint(&p.landX, &p.landY);
        return p;
    }
    if (Input.lastDevice == InputDeviceTouch) p.landY -= CarryTouchLiftAt(p.landY);
    int cx = 0, cy = 0;
    if (!g.held.present || !LandingCellAt(p.landX, p.landY, &cx, &cy)) return p;
    if (ShapeFitsAt(g.held, cx - g.held.pivotX, cy - g.held.pivotY)) {
        if (OptionPreviewOn()) p.strength = CarryFaintStrength;
    } else {
        p.refuseFrame = true;
    }
    return p;
}

void DrawPlayerCarriedShape(const CarryPoint& point) {
    const GameSession& g = Game;
    DrawCarriedShape(point.landX, point.landY, point.strength);
    int cx = 0, cy = 0;
    if (!point.refuseFrame || !g.held.present || !LandingCellAt(point.landX, point.landY, &cx, &cy)) return;
    const Colour red = ColourFromRGB(255, 70, 60);
    const Shape& s = g.held;
    for (int x = 0; x < ShapeGrid; ++x)
        for (int y = 0; y < ShapeGrid; ++y) {
            if (s.cells[ShapeIndex(x, y)] == 0) continue;
            const int bx = cx - s.pivotX + x, by = cy - s.pivotY + y;
            if (bx >= 0 && bx < BoardSize && by >= 0 && by < BoardSize) FrameCell(bx, by, red);
        }
}

void CarryNoteBlocker(int x, int y) { Blocker = {x, y, NowMs()}; }

void DrawNewBlocker() {
    if (Blocker.x < 0 || NowMs() - Blocker.at >= CarryBlockerShowMs) return;
    if (BoardAt(Blocker.x, Blocker.y).content != CellBlocker) return;
    DrawImage(SceneImageBox + CellBlocker, SceneCellLeft(Blocker.x), SceneCellTop(Blocker.y), DrawOpaque, ColourWhite,
              -1);
    // The frame pulses twice a second.
    if ((NowMs() - Blocker.at) % 500 < 300) FrameCell(Blocker.x, Blocker.y, ColourFromRGB(255, 40, 30));
}

void CarryReset() { Blocker = NewBlocker{}; }

bool CarryBlockerShowing() { return Blocker.x >= 0 && NowMs() - Blocker.at < CarryBlockerShowMs; }
