// The box around the pixels of a frame that differ from the picture on show,
// looked for only inside the rectangles the frame says it changed.
#pragma once

#include <cstdint>

#include "platform/host.h"

// Columns [x0, x1) of rows [y0, y1); empty when x0 >= x1.
struct ChangedBox {
    int x0, y0, x1, y1;
};

// frame and shown are width x height pictures; rects (count of them, in any
// order, cut to the picture) say where frame may differ from shown. With
// rects null, or shownValid false, all of the picture is taken as changed
// (and, without a valid shown, all of it is the box).
ChangedBox FindChangedBox(const uint16_t* frame, const uint16_t* shown, bool shownValid, int width, int height,
                          const HostRect* rects, int count);
