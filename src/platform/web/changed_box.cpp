/*
 * Trims each rectangle's rows from both ends to the outermost differing pixels and merges the
 * spans into one box, so unchanged pixels between two changes stay inside it.
 */
#include "platform/web/changed_box.h"

ChangedBox FindChangedBox(const uint16_t* frame, const uint16_t* shown, bool shownValid, int width, int height,
                          const HostRect* rects, int count) {
    const HostRect whole{0, 0, width, height};
    if (!rects || !shownValid) rects = &whole, count = 1;
    // Starts inside out, so the first changed row sets all four sides.
    ChangedBox box{width, height, 0, 0};
    for (int i = 0; i < count; ++i) {
        const int left = rects[i].x < 0 ? 0 : rects[i].x, top = rects[i].y < 0 ? 0 : rects[i].y;
        // A rectangle wholly off the picture yields an empty span: x -5 with w 3 gives left 0,
        // right -2, and its rows are skipped.
        const int right = rects[i].x + rects[i].w > width ? width : rects[i].x + rects[i].w;
        const int bottom = rects[i].y + rects[i].h > height ? height : rects[i].y + rects[i].h;
        for (int y = top; y < bottom; ++y) {
            const uint16_t* f = frame + static_cast<size_t>(y) * width;
            const uint16_t* o = shown + static_cast<size_t>(y) * width;
            int a = left, b = right;
            // If only column 5 differs, a stops at 5 and b at 6; an equal row ends with a == b.
            if (shownValid) {
                while (a < b && f[a] == o[a]) ++a;
                while (b > a && f[b - 1] == o[b - 1]) --b;
            }
            if (a >= b) continue;
            // The rectangles come in any order: a later one may lie above or
            // left of an earlier one, so every side only ever grows.
            if (a < box.x0) box.x0 = a;
            if (b > box.x1) box.x1 = b;
            if (y < box.y0) box.y0 = y;
            if (y + 1 > box.y1) box.y1 = y + 1;
        }
    }
    if (box.x0 >= box.x1) box = ChangedBox{0, 0, 0, 0};
    return box;
}
