// Sprite drawing: clipping, the choice of mode and percent, and the row walks of the span and alpha paths.
#include "graphics/draw.h"

#include <memory>
#include <utility>
#include <vector>

#include <cstring>

#include "graphics/image_table.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("tree-vectorize")
#endif

namespace {

// A clipped drawing job: columns left..right-1 and rows top..bottom-1 of the source, whose
// pixel (0, 0) lands at (posX, posY) of the target.
struct Job {
    const ImageSlot* src;
    ImageSlot* dst;
    int left, top, right, bottom;
    // Either may be negative. Source column c lands on target column posX + c, so the clipping
    // raises left until posX + left is at least 0, and likewise top for rows.
    int posX, posY;
};

// Positions and sizes far beyond any slot are pulled in, so that the clipping sums cannot
// overflow; a slot side is at most 65535.
constexpr int PositionLimit = 1 << 20;
inline int Bound(int v) { return v < -PositionLimit ? -PositionLimit : v > PositionLimit ? PositionLimit : v; }

// A layer's picture is drawn into a slot of its own, outside the table.
ImageSlot* TargetOverride = nullptr;

ImageSlot* Target() {
    ImageSlot* t = TargetOverride ? TargetOverride : ImageSlotAt(GetRenderTarget());
    if (!t || !t->pixels || t->bytesPerPixel != 2) return nullptr;
    return t;
}

// The part of the target a draw may write: all of it, except while a kept
// frame is drawn again inside one of its changed boxes.
struct ClipBox {
    int x0 = 0, y0 = 0, x1 = PositionLimit, y1 = PositionLimit;
};
ClipBox Clip;

// The alpha plane, when it covers the whole slot.
const uint8_t* AlphaOf(const ImageSlot& s) {
    // AlphaPath steps through the plane by the slot width and checks no bounds of its own, so a
    // plane shorter than width x height counts as none.
    if (!s.alpha || s.alphaBytes < static_cast<int32_t>(s.width) * s.height) return nullptr;
    return s.alpha;
}

inline Colour* SrcRow(const Job& j, int r) {
    return reinterpret_cast<Colour*>(j.src->pixels) + static_cast<size_t>(r) * j.src->width + j.left;
}
// Takes a source row, like SrcRow, and turns it into a target row by adding posY. With posX -3 and
// left 3 the result points at target column 0, and index i then means the same pixel in both rows.
inline Colour* DstRow(const Job& j, int r) {
    return reinterpret_cast<Colour*>(j.dst->pixels) + static_cast<size_t>(j.posY + r) * j.dst->width + j.posX + j.left;
}

// Written as a select rather than a skipped store, so the loop runs several pixels at a time.
inline void CopyKeyed(Colour* d, const Colour* s, int n, Colour key) {
    for (int i = 0; i < n; ++i) {
        const Colour c = s[i];
        d[i] = c != key ? c : d[i];
    }
}

// Rows of a tile (the title's moving blocks are 24 pixels wide) are copied
// in place, sixteen bytes at a time: a library call per short row costs more
// than the copy.
inline void CopyRow(Colour* d, const Colour* s, int n) {
    if (d == s) return;
    if (n > 64) {
        std::memcpy(d, s, static_cast<size_t>(n) * 2);
        return;
    }
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t v[2];
        std::memcpy(v, s + i, 16);
        std::memcpy(d + i, v, 16);
    }
    if (i + 4 <= n) {
        uint64_t v;
        std::memcpy(&v, s + i, 8);
        std::memcpy(d + i, &v, 8);
        i += 4;
    }
    for (; i < n; ++i) d[i] = s[i];
}

// Rows are walked with pointer steps of the two strides; the job is read once up front.
void SpanPath(const Job& j, uint8_t flags, Colour colour, int p) {
    if (j.src->bytesPerPixel != 2) return;
    const int n = j.right - j.left;
    const int rows = j.bottom - j.top;
    if (n <= 0 || rows <= 0) return;
    const bool keyed = (flags & DrawOpaque) == 0;
    int mode = flags & ~DrawOpaque;
    // For tint and blend, p is the share of the destination that stays. At 0 or 1 the result is
    // practically the colour or the source itself, so the cheaper silhouette or plain copy stands
    // in; both still honour the key.
    if (mode == DrawTint && p < 2) mode = DrawSolid;
    if (mode == DrawBlend && p < 2) mode = 0;
    // At 99 or more the destination would hardly change. DrawCopyTint is left out of this test
    // because its copy has to happen whatever the tint does.
    if ((mode == DrawTint || mode == DrawBlend) && p > 98) return;
    const Colour key = ColourKey;
    const int16_t percent = static_cast<int16_t>(p);
    const Colour* s = SrcRow(j, j.top);
    Colour* d = DstRow(j, j.top);
    // The strides count pixels, not bytes, because s and d are Colour pointers.
    const size_t ss = j.src->width, ds = j.dst->width;
    switch (mode) {
    case 0:
        if (keyed)
            for (int r = 0; r < rows; ++r, s += ss, d += ds) CopyKeyed(d, s, n, key);
        else
            for (int r = 0; r < rows; ++r, s += ss, d += ds) CopyRow(d, s, n);
        break;
    case DrawSolid:
        for (int r = 0; r < rows; ++r, s += ss, d += ds) {
            if (keyed) {
                for (int i = 0; i < n; ++i) d[i] = s[i] != key ? colour : d[i];
            } else {
                for (int i = 0; i < n; ++i) d[i] = colour;
            }
        }
        break;
    case DrawTint:
        // The tint spans receive neither colour nor percent, so BlendSetup has to run before the
        // first row.
        BlendSetup(colour, percent);
        for (int r = 0; r < rows; ++r, s += ss, d += ds) {
            if (keyed)
                TintSpanKeyed(d, s, n, key);
            else
                TintSpan(d, n);
        }
        break;
    case DrawBlend:
        // The caller's colour plays no part in this mode; the spans take their colours from the
        // source row.
        BlendSetup(ColourBlack, percent);
        for (int r = 0; r < rows; ++r, s += ss, d += ds) {
            if (keyed)
                BlendSpanKeyed(d, s, n, key);
            else
                BlendSpan(d, s, n);
        }
        break;
    case DrawCopyTint:
        BlendSetup(colour, percent);
        for (int r = 0; r < rows; ++r, s += ss, d += ds) {
            if (keyed) {
                // The copy comes first, or it would overwrite the tint. Both steps test the key in
                // s, so the tint reaches exactly the pixels that were just copied.
                CopyKeyed(d, s, n, key);
                TintSpanKeyed(d, s, n, key);
            } else {
                CopyRow(d, s, n);
                TintSpan(d, n);
            }
        }
        break;
    default:
        break;
    }
}

// Walks rows by source row number and leaves the blending to the span function currently selected.
// With DrawSolid only the alpha plane of the source is read, so its pixel depth is tested after
// that branch, where source colours are needed.
void AlphaPath(const Job& j, uint8_t flags, Colour colour, int percent) {
    const uint8_t* alpha = AlphaOf(*j.src);
    const int n = j.right - j.left;
    if (!alpha || n <= 0 || j.bottom <= j.top) return;
    // Turns the percent into the offset that the spans take: 100 or more gives 0, 50 gives 255 -
    // 128 = 127, and 0 gives 255.
    const int offset = percent >= 100 ? 0 : static_cast<int>(255.0f - static_cast<float>(percent) * 2.56f);
    if (flags & DrawSolid) {
        const AlphaColourSpanFn span = CurrentAlphaColourSpan();
        uint8_t r, g, b;
        ColourToRGB(colour, &r, &g, &b);
        for (int row = j.top; row < j.bottom; ++row)
            span(DstRow(j, row), alpha + static_cast<size_t>(row) * j.src->width + j.left, n, colour, r, g, b, offset);
        return;
    }
    if (j.src->bytesPerPixel != 2) return;
    const AlphaBlendSpanFn span = CurrentAlphaBlendSpan();
    for (int row = j.top; row < j.bottom; ++row)
        span(DstRow(j, row), SrcRow(j, row), alpha + static_cast<size_t>(row) * j.src->width + j.left, n, offset);
}

// The copy-tint percent is the strength of the colour; the spans want what the copy keeps.
// Near the ends the mode becomes a plain copy or a silhouette.
void CopyTintPercent(uint8_t& flags, int& percent) {
    // A strength of 30 becomes 70 kept, and -1 becomes 50. A strength of 2 gives 98 and ends as a
    // plain copy, while 98 gives 2 and ends as a silhouette.
    const int p = 100 - (percent == -1 ? 50 : percent);
    if (p > 97)
        flags = 0;
    else if (p < 3)
        flags = DrawSolid;
    percent = p;
}

}  // namespace

namespace {

// Clips a whole-slot draw with its hot spot at (x, y) to the target and the clip. False: nothing to draw.
bool ImageJob(const ImageSlot& s, ImageSlot* dst, int x, int y, Job* out) {
    Job j{&s, dst, 0, 0, s.width, s.height, Bound(x) - s.originX, Bound(y) - s.originY};
    const int x1 = dst->width < Clip.x1 ? dst->width : Clip.x1, y1 = dst->height < Clip.y1 ? dst->height : Clip.y1;
    if (j.posX + j.right > x1) j.right = x1 - j.posX;
    if (j.posY + j.bottom > y1) j.bottom = y1 - j.posY;
    if (j.right <= 0 || j.bottom <= 0) return false;
    j.left = j.posX < Clip.x0 ? Clip.x0 - j.posX : 0;
    j.top = j.posY < Clip.y0 ? Clip.y0 - j.posY : 0;
    if (j.left > j.right || j.top > j.bottom) return false;
    *out = j;
    return true;
}

// Clips a draw of the rectangle (sx, sy, w, h) of a slot to (tx, ty). False: nothing to draw.
bool PartJob(const ImageSlot& s, ImageSlot* dst, int sx, int sy, int w, int h, int tx, int ty, Job* out) {
    sx = Bound(sx);
    sy = Bound(sy);
    w = Bound(w);
    h = Bound(h);
    tx = Bound(tx);
    ty = Bound(ty);
    // A rectangle starting left of or above the slot loses the part outside it.
    if (sx < 0) {
        tx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        ty -= sy;
        h += sy;
        sy = 0;
    }
    const int x1 = dst->width < Clip.x1 ? dst->width : Clip.x1, y1 = dst->height < Clip.y1 ? dst->height : Clip.y1;
    Job j{&s, dst, 0, 0, 0, 0, tx - sx, ty - sy};
    j.right = s.width < sx + w ? s.width : sx + w;
    j.bottom = s.height < sy + h ? s.height : sy + h;
    if (tx + (j.right - sx) > x1) j.right = sx + x1 - tx;
    j.left = tx < Clip.x0 ? sx + Clip.x0 - tx : sx;
    if (j.right < j.left) return false;
    if (ty + (j.bottom - sy) > y1) j.bottom = sy + y1 - ty;
    j.top = ty < Clip.y0 ? sy + Clip.y0 - ty : sy;
    if (j.bottom < j.top) return false;
    *out = j;
    return true;
}

// A draw made ready: its clipped job, and the flags and percent its path takes.
struct Prepared {
    Job j;
    uint8_t flags;
    int percent;
    bool alpha;  // the alpha path, else the span path
};

bool PrepareImage(const ImageSlot& s, int x, int y, uint8_t flags, int16_t percent16, Prepared* out) {
    if (!s.pixels) return false;
    ImageSlot* dst = Target();
    if (!dst) return false;
    if (!ImageJob(s, dst, x, y, &out->j)) return false;
    int percent = percent16;
    if (flags & DrawAlpha) {
        if (percent == -1) percent = 100;
        if (!AlphaOf(s)) flags &= static_cast<uint8_t>(~DrawAlpha);
    } else if (flags & DrawCopyTint) {
        CopyTintPercent(flags, percent);
    } else if (percent == -1) {
        percent = 50;
    }
    if (!s.hasKey) flags |= DrawOpaque;
    out->flags = flags;
    out->percent = percent;
    out->alpha = (flags & DrawAlpha) != 0;
    return true;
}

bool PreparePart(const ImageSlot& s, int sx, int sy, int w, int h, int tx, int ty, uint8_t flags, int16_t percent16,
                 Prepared* out) {
    if (!s.pixels) return false;
    ImageSlot* dst = Target();
    if (!dst) return false;
    if (!PartJob(s, dst, sx, sy, w, h, tx, ty, &out->j)) return false;
    int percent = percent16;
    if (flags & DrawCopyTint) {
        CopyTintPercent(flags, percent);
    } else if (percent == -1) {
        percent = 50;
    }
    if ((flags & DrawAlpha) && !AlphaOf(s)) flags &= static_cast<uint8_t>(~DrawAlpha);
    out->flags = flags;
    out->percent = percent;
    out->alpha = (flags & DrawAlpha) != 0;
    return true;
}

void RunPrepared(const Prepared& p, Colour colour) {
    if (p.alpha)
        AlphaPath(p.j, p.flags, colour, p.percent);
    else
        SpanPath(p.j, p.flags, colour, p.percent);
}

void RunImage(const ImageSlot& s, int x, int y, uint8_t flags, Colour colour, int16_t percent16) {
    Prepared p;
    if (PrepareImage(s, x, y, flags, percent16, &p)) RunPrepared(p, colour);
}

void RunPart(const ImageSlot& s, int sx, int sy, int w, int h, int tx, int ty, uint8_t flags, Colour colour,
             int16_t percent16) {
    Prepared p;
    if (PreparePart(s, sx, sy, w, h, tx, ty, flags, percent16, &p)) RunPrepared(p, colour);
}

// The part of the target a fill covers, inclusive corners; false when none.
bool FillBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2, const ImageSlot& dst, int* l, int* t, int* r, int* b) {
    int left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
    int top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    if (left < Clip.x0) left = Clip.x0;
    if (top < Clip.y0) top = Clip.y0;
    if (right > Clip.x1 - 1) right = Clip.x1 - 1;
    if (bottom > Clip.y1 - 1) bottom = Clip.y1 - 1;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    if (right > dst.width - 1) right = dst.width - 1;
    if (bottom > dst.height - 1) bottom = dst.height - 1;
    if (right < left || bottom < top) return false;
    *l = left, *t = top, *r = right, *b = bottom;
    return true;
}

void RunFill(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Colour colour, uint8_t mode, int16_t percent) {
    ImageSlot* dst = Target();
    if (!dst) return;
    int left, top, right, bottom;
    if (!FillBox(x1, y1, x2, y2, *dst, &left, &top, &right, &bottom)) return;
    const int n = right - left + 1;
    Colour* base = reinterpret_cast<Colour*>(dst->pixels);
    if (mode == DrawSolid) {
        for (int r = top; r <= bottom; ++r) {
            Colour* d = base + static_cast<size_t>(r) * dst->width + left;
            for (int i = 0; i < n; ++i) d[i] = colour;
        }
    } else if (mode == DrawTint) {
        BlendSetup(colour, percent == -1 ? 50 : percent);
        for (int r = top; r <= bottom; ++r) TintSpan(base + static_cast<size_t>(r) * dst->width + left, n);
    }
}

// --- The kept frame ------------------------------------------------------------

// One draw into the back buffer as it was asked for: what it is compared by
// (kind, slot and its version, the numbers) and the box it may write.
// OpLayer heads the draws of a layer in a kept frame: v[0] of them follow, of layer v[1].
enum : uint8_t { OpImage = 1, OpPart = 2, OpFill = 3, OpLayer = 4 };
struct DrawOp {
    uint8_t kind = 0;
    uint8_t flags = 0;
    int16_t percent = 0;
    Colour colour = 0;
    uint32_t slot = 0;
    uint32_t version = 0;
    int32_t v[6] = {};
    DrawBox box{};
    // What it draws from when it is done: the slot itself, or the copy kept
    // when the slot changed later in the frame. Not compared.
    const ImageSlot* source = nullptr;
    // A layer's head: the plan it is put down by (its generation), 0 when its
    // draws are done one by one. Not compared: both give the same picture.
    uint32_t layerPlan = 0;
};

bool SameOp(const DrawOp& a, const DrawOp& b) {
    return a.kind == b.kind && a.flags == b.flags && a.percent == b.percent && a.colour == b.colour &&
           a.slot == b.slot && a.version == b.version && std::memcmp(a.v, b.v, sizeof a.v) == 0;
}

// A slot as it was when a kept draw was asked for, with its own planes.
struct SlotCopy {
    ImageSlot slot{};
    std::vector<uint8_t> pixels, alpha;
};

struct KeptFrame {
    bool byRectangles = true;  // off: every frame is drawn and handed over whole (--whole-frames)
    bool keeping = false;   // between DrawFrameBegin and DrawFrameEnd
    bool drawn = false;     // this frame's draws were done as they came (something needed the pixels)
    bool lastValid = false;  // the back buffer shows what `last` drew
    bool touched = false;    // the back buffer was changed from outside the draws while keeping
    std::vector<DrawOp> ops, last;
    std::vector<std::unique_ptr<SlotCopy>> copies;
    // Checking: each frame drawn by its boxes is drawn whole again from the
    // picture it started from, and the two pictures are compared.
    bool checking = false;
    std::vector<Colour> before, byBoxes;
    DrawFrameMiss miss{};
};
KeptFrame Kept;

void RunOp(const DrawOp& op) {
    if (op.kind != OpFill && !op.source) return;
    switch (op.kind) {
    case OpImage:
        RunImage(*op.source, op.v[0], op.v[1], op.flags, op.colour, op.percent);
        break;
    case OpPart:
        RunPart(*op.source, op.v[0], op.v[1], op.v[2], op.v[3], op.v[4], op.v[5], op.flags, op.colour, op.percent);
        break;
    case OpFill:
        RunFill(static_cast<int16_t>(op.v[0]), static_cast<int16_t>(op.v[1]), static_cast<int16_t>(op.v[2]),
                static_cast<int16_t>(op.v[3]), op.colour, op.flags, op.percent);
        break;
    default:
        break;
    }
}

// --- Layers -------------------------------------------------------------------

bool Overlap(const DrawBox& a, const DrawBox& b);

// What the draws of a layer do to one target pixel, taken over all of them in
// order: nothing (the pixel shows what lay under), a value of their own
// whatever lay under (a pixel some draw covers fully; what later draws do to
// it is then a value of its own too), or a mix with what lay under.
enum : uint8_t { LayerPass = 0, LayerMixed = 1, LayerOwn = 2 };

inline void LayerNote(uint8_t& state, uint8_t what) {
    if (what == LayerOwn)
        state = LayerOwn;
    else if (what == LayerMixed && state == LayerPass)
        state = LayerMixed;
}

// A layer's plan, made from two frames that drew it alike: the pixels of its
// own value are copied from its picture, the draws are done again (all of
// them, in order, clipped) only inside the boxes that hold a mixed pixel, and
// the pixels it leaves alone are not touched. Each part is exact: a pixel of
// its own value is the same over any background, and one drawn again gets
// every draw, as when nothing is planned.
struct LayerRun {
    int16_t y, x0, x1;
};
struct LayerPlan {
    std::vector<DrawOp> ops;  // the draws last seen, as asked for
    bool valid = false;       // the rest is made from ops
    int width = 0, height = 0;
    Colour key = 0;
    PackRGBFn pack = nullptr;
    std::vector<Colour> picture;
    std::vector<LayerRun> copies;
    std::vector<DrawBox> boxes;    // drawn again, never overlapping
    std::vector<uint16_t> boxOps;  // per box, the draws it meets; boxStart[i] .. boxStart[i + 1]
    std::vector<uint32_t> boxStart;
    uint32_t generation = 0;  // a new one for every plan made
};

struct LayerRecording {
    int layer = -1;  // the layer whose draws are being kept, or -1
    std::vector<DrawOp> ops;
};
// The layer open in a kept frame: its draws are kept draws, after its head.
struct KeptLayerOpen {
    int layer = -1;
    size_t head = 0;
};
KeptLayerOpen KeptLayer;
LayerPlan Layers[DrawLayerCount];
LayerRecording Recording;

bool SameOps(const std::vector<DrawOp>& a, const std::vector<DrawOp>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!SameOp(a[i], b[i])) return false;
    return true;
}

// Does the kept draws of a layer now, as they were asked for, into the back buffer.
void RunLayerOps(const std::vector<DrawOp>& ops) {
    if (ops.empty()) return;
    const uint32_t saved = GetRenderTarget();
    SetRenderTarget(0);
    ImageWillChange(0);
    for (const DrawOp& op : ops) RunOp(op);
    SetRenderTarget(saved);
}

// The layer being kept is done now and the rest of its draws as they come
// (a slot it draws from is about to change, or the back buffer is read).
void LayerFlush() {
    if (Recording.layer < 0) return;
    Layers[Recording.layer].valid = false;
    Layers[Recording.layer].ops.clear();
    Recording.layer = -1;
    RunLayerOps(Recording.ops);
    Recording.ops.clear();
}

// Notes what one draw does to every pixel it reaches, by the same choices the
// span and alpha paths make; anything they would not draw leaves the pixel.
void LayerClassify(const DrawOp& op, uint8_t* state, int width) {
    if (op.kind == OpFill) {
        ImageSlot* dst = Target();
        int l, t, r, b;
        if (!dst || !FillBox(static_cast<int16_t>(op.v[0]), static_cast<int16_t>(op.v[1]),
                             static_cast<int16_t>(op.v[2]), static_cast<int16_t>(op.v[3]), *dst, &l, &t, &r, &b))
            return;
        const uint8_t what = op.flags == DrawSolid ? LayerOwn : op.flags == DrawTint ? LayerMixed : LayerPass;
        if (what == LayerPass) return;
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) LayerNote(state[y * width + x], what);
        return;
    }
    if (!op.source) return;
    Prepared p;
    const bool ready = op.kind == OpImage ? PrepareImage(*op.source, op.v[0], op.v[1], op.flags, op.percent, &p)
                                          : PreparePart(*op.source, op.v[0], op.v[1], op.v[2], op.v[3], op.v[4],
                                                        op.v[5], op.flags, op.percent, &p);
    if (!ready) return;
    const Job& j = p.j;
    const int n = j.right - j.left;
    if (n <= 0 || j.bottom <= j.top) return;
    uint8_t* at = state + static_cast<size_t>(j.posY + j.top) * width + j.posX + j.left;
    if (p.alpha) {
        const uint8_t* alpha = AlphaOf(*j.src);
        if (!alpha) return;
        if (!(p.flags & DrawSolid) && j.src->bytesPerPixel != 2) return;
        const int offset = p.percent >= 100 ? 0 : static_cast<int>(255.0f - static_cast<float>(p.percent) * 2.56f);
        for (int row = j.top; row < j.bottom; ++row, at += width) {
            const uint8_t* a = alpha + static_cast<size_t>(row) * j.src->width + j.left;
            for (int i = 0; i < n; ++i) {
                const int v = static_cast<int16_t>(a[i] - offset);
                LayerNote(at[i], v <= 3 ? LayerPass : v > 251 ? LayerOwn : LayerMixed);
            }
        }
        return;
    }
    if (j.src->bytesPerPixel != 2) return;
    const bool keyed = (p.flags & DrawOpaque) == 0;
    int mode = p.flags & ~DrawOpaque;
    if (mode == DrawTint && p.percent < 2) mode = DrawSolid;
    if (mode == DrawBlend && p.percent < 2) mode = 0;
    if ((mode == DrawTint || mode == DrawBlend) && p.percent > 98) return;
    uint8_t what;
    if (mode == 0 || mode == DrawSolid || mode == DrawCopyTint)
        what = LayerOwn;
    else if (mode == DrawTint || mode == DrawBlend)
        what = LayerMixed;
    else
        return;
    const Colour key = ColourKey;
    for (int row = j.top; row < j.bottom; ++row, at += width) {
        const Colour* src = SrcRow(j, row);
        for (int i = 0; i < n; ++i)
            if (!keyed || src[i] != key) LayerNote(at[i], what);
    }
}

// The boxes a layer is drawn again in are made of cells this size.
constexpr int LayerCellWidth = 8;
constexpr int LayerCellHeight = 4;

void LayerBuild(LayerPlan& plan, const ImageSlot& target) {
    const int w = target.width, h = target.height;
    plan.width = w, plan.height = h;
    plan.key = ColourKey;
    plan.pack = CurrentPixelFormat.PackRGB;
    plan.copies.clear();
    plan.boxes.clear();
    plan.boxOps.clear();
    plan.boxStart.clear();
    // The picture: the draws over anything (black); only its own pixels are used.
    plan.picture.assign(static_cast<size_t>(w) * h, 0);
    ImageSlot scratch = target;
    scratch.pixels = reinterpret_cast<uint8_t*>(plan.picture.data());
    scratch.alpha = nullptr;
    scratch.alphaBytes = 0;
    const ClipBox savedClip = Clip;
    Clip = ClipBox{};
    TargetOverride = &scratch;
    std::vector<uint8_t> state(static_cast<size_t>(w) * h, LayerPass);
    for (const DrawOp& op : plan.ops) {
        RunOp(op);
        LayerClassify(op, state.data(), w);
    }
    TargetOverride = nullptr;
    Clip = savedClip;
    // Cells holding a mixed pixel, joined along each band of cell rows into boxes.
    const int cellsX = (w + LayerCellWidth - 1) / LayerCellWidth;
    std::vector<uint8_t> redrawn(static_cast<size_t>(w) * h, 0);
    // A box of the band above with the same columns grows down instead (the rim's sides).
    size_t above = 0, band = 0;
    for (int cy = 0; cy * LayerCellHeight < h; ++cy) {
        const int y0 = cy * LayerCellHeight, y1 = y0 + LayerCellHeight < h ? y0 + LayerCellHeight : h;
        above = band;
        band = plan.boxes.size();
        int open = -1;
        for (int cx = 0; cx <= cellsX; ++cx) {
            bool mixed = false;
            if (cx < cellsX) {
                const int x0 = cx * LayerCellWidth, x1 = x0 + LayerCellWidth < w ? x0 + LayerCellWidth : w;
                for (int y = y0; y < y1 && !mixed; ++y)
                    for (int x = x0; x < x1 && !mixed; ++x) mixed = state[static_cast<size_t>(y) * w + x] == LayerMixed;
            }
            if (mixed && open < 0) open = cx;
            if (!mixed && open >= 0) {
                const int x1 = cx * LayerCellWidth < w ? cx * LayerCellWidth : w;
                const DrawBox box{static_cast<int16_t>(open * LayerCellWidth), static_cast<int16_t>(y0),
                                  static_cast<int16_t>(x1), static_cast<int16_t>(y1)};
                bool grown = false;
                for (size_t i = above; i < band && !grown; ++i) {
                    DrawBox& up = plan.boxes[i];
                    if (up.x0 == box.x0 && up.x1 == box.x1 && up.y1 == box.y0) {
                        up.y1 = box.y1;
                        // It now reaches this band: the next band looks at it too.
                        std::swap(up, plan.boxes[band - 1]);
                        --band;
                        grown = true;
                    }
                }
                if (!grown) plan.boxes.push_back(box);
                for (int y = y0; y < y1; ++y)
                    std::memset(&redrawn[static_cast<size_t>(y) * w + open * LayerCellWidth], 1,
                                static_cast<size_t>(x1 - open * LayerCellWidth));
                open = -1;
            }
        }
    }
    for (const DrawBox& b : plan.boxes) {
        plan.boxStart.push_back(static_cast<uint32_t>(plan.boxOps.size()));
        for (size_t i = 0; i < plan.ops.size(); ++i)
            if (Overlap(plan.ops[i].box, b) || plan.ops[i].kind == OpFill) plan.boxOps.push_back(static_cast<uint16_t>(i));
    }
    plan.boxStart.push_back(static_cast<uint32_t>(plan.boxOps.size()));
    // The pixels of its own value outside those boxes, in runs along each row.
    for (int y = 0; y < h; ++y) {
        const size_t row = static_cast<size_t>(y) * w;
        for (int x = 0; x < w;) {
            if (state[row + x] != LayerOwn || redrawn[row + x]) {
                ++x;
                continue;
            }
            int end = x + 1;
            while (end < w && state[row + end] == LayerOwn && !redrawn[row + end]) ++end;
            plan.copies.push_back(LayerRun{static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(end)});
            x = end;
        }
    }
    plan.valid = true;
    if (++plan.generation == 0) plan.generation = 1;
}

// Puts a planned layer into the back buffer, inside the clip.
void LayerApply(const LayerPlan& plan, ImageSlot& target) {
    Colour* pixels = reinterpret_cast<Colour*>(target.pixels);
    const int w = target.width;
    for (const LayerRun& r : plan.copies) {
        if (r.y < Clip.y0 || r.y >= Clip.y1) continue;
        const int x0 = r.x0 > Clip.x0 ? r.x0 : Clip.x0, x1 = r.x1 < Clip.x1 ? r.x1 : Clip.x1;
        if (x0 < x1)
            CopyRow(pixels + static_cast<size_t>(r.y) * w + x0, plan.picture.data() + static_cast<size_t>(r.y) * w + x0,
                    x1 - x0);
    }
    const ClipBox savedClip = Clip;
    for (size_t b = 0; b < plan.boxes.size(); ++b) {
        const DrawBox& box = plan.boxes[b];
        Clip = ClipBox{box.x0 > savedClip.x0 ? box.x0 : savedClip.x0, box.y0 > savedClip.y0 ? box.y0 : savedClip.y0,
                       box.x1 < savedClip.x1 ? box.x1 : savedClip.x1, box.y1 < savedClip.y1 ? box.y1 : savedClip.y1};
        if (Clip.x0 >= Clip.x1 || Clip.y0 >= Clip.y1) continue;
        for (uint32_t i = plan.boxStart[b]; i < plan.boxStart[b + 1]; ++i) RunOp(plan.ops[plan.boxOps[i]]);
    }
    Clip = savedClip;
}

// Takes a layer's draws of this frame into its plan (draws is left with the
// last ones). True when the frame before drew it alike and it may be put down
// by its plan, which is made if it is not yet; usable false: it may not.
bool LayerTake(LayerPlan& plan, std::vector<DrawOp>& draws, bool usable) {
    ImageSlot* target = ImageSlotAt(0);
    const bool fits = target && target->pixels && target->bytesPerPixel == 2;
    const bool same = fits && usable && plan.width == target->width && plan.height == target->height &&
                      plan.key == ColourKey && plan.pack == CurrentPixelFormat.PackRGB && SameOps(plan.ops, draws);
    // The draws as they came this time: the slots they name are the ones in the table now.
    plan.ops.swap(draws);
    if (!same) {
        // New draws: done one by one, and planned when the next frame draws them alike.
        plan.valid = false;
        plan.width = fits ? target->width : 0;
        plan.height = fits ? target->height : 0;
        plan.key = ColourKey;
        plan.pack = CurrentPixelFormat.PackRGB;
        return false;
    }
    if (!plan.valid) LayerBuild(plan, *target);
    return true;
}

// Whether the layer headed by ops[at] can be put down by its plan: the plan
// is the one made for these draws, and none of their slots changed since.
bool KeptLayerPlanned(const std::vector<DrawOp>& ops, size_t at) {
    const DrawOp& head = ops[at];
    const size_t n = static_cast<size_t>(head.v[0]);
    if (head.layerPlan == 0 || head.v[1] < 0 || head.v[1] >= DrawLayerCount || at + n >= ops.size()) return false;
    const LayerPlan& plan = Layers[head.v[1]];
    if (!plan.valid || plan.generation != head.layerPlan) return false;
    // A back buffer made again since (another size) is never written by the plan.
    const ImageSlot* target = ImageSlotAt(0);
    if (!target || target->bytesPerPixel != 2 || plan.width != target->width || plan.height != target->height)
        return false;
    for (size_t i = at + 1; i <= at + n; ++i)
        if (ops[i].kind != OpFill && ops[i].source != ImageSlotAt(ops[i].slot)) return false;
    return true;
}

// Does kept draws into the back buffer, in order; with a box, only the draws
// that reach it (the clip is the box). A planned layer is put down whole.
void RunKeptOps(const std::vector<DrawOp>& ops, const DrawBox* box) {
    ImageSlot* target = ImageSlotAt(0);
    for (size_t i = 0; i < ops.size(); ++i) {
        const DrawOp& op = ops[i];
        if (op.kind == OpLayer) {
            if (target && KeptLayerPlanned(ops, i)) {
                LayerApply(Layers[op.v[1]], *target);
                i += static_cast<size_t>(op.v[0]);
            }
            continue;
        }
        if (box && !Overlap(op.box, *box)) continue;
        RunOp(op);
    }
}

// Closes the layer open in a kept frame: it is planned when the frame before
// drew it alike and nothing has been drawn yet.
void KeptLayerEnd() {
    const int layer = KeptLayer.layer;
    const size_t at = KeptLayer.head;
    KeptLayer.layer = -1;
    if (layer < 0 || !Kept.keeping || at >= Kept.ops.size() || Kept.ops[at].kind != OpLayer) return;
    Kept.ops[at].v[0] = static_cast<int32_t>(Kept.ops.size() - at - 1);
    LayerPlan& plan = Layers[layer];
    std::vector<DrawOp> draws(Kept.ops.begin() + static_cast<std::ptrdiff_t>(at) + 1, Kept.ops.end());
    bool live = true;
    for (const DrawOp& op : draws)
        live = live && op.kind != OpLayer && (op.kind == OpFill || op.source == ImageSlotAt(op.slot));
    if (LayerTake(plan, draws, live && !Kept.drawn)) Kept.ops[at].layerPlan = plan.generation;
}

// Does the kept draws of this frame now, whole, and the rest as they come.
void DrawKeptNow() {
    if (!Kept.keeping || Kept.drawn) return;
    Kept.drawn = true;
    const uint32_t saved = GetRenderTarget();
    SetRenderTarget(0);
    RunKeptOps(Kept.ops, nullptr);
    SetRenderTarget(saved);
}

// A slot is about to change or be read.
void Watch(uint32_t index, bool change) {
    if (Recording.layer >= 0) {
        bool used = index == 0;
        for (const DrawOp& op : Recording.ops) used = used || (change && op.slot == index);
        if (used) LayerFlush();
    }
    if (index == 0) {
        // The back buffer read: the kept draws must be in it. Changed from
        // outside the draws: the list no longer says what it shows.
        if (Kept.keeping) DrawKeptNow();
        if (change && Kept.keeping) Kept.touched = true;
        if (change && !Kept.keeping) Kept.lastValid = false;
        return;
    }
    if (!change || !Kept.keeping || Kept.drawn) return;
    // Draws kept from this slot keep a copy of it as it is now.
    const ImageSlot* live = ImageSlotAt(index);
    SlotCopy* copy = nullptr;
    for (DrawOp& op : Kept.ops) {
        if (op.slot != index || op.source != live) continue;
        if (!copy) {
            Kept.copies.push_back(std::make_unique<SlotCopy>());
            copy = Kept.copies.back().get();
            copy->slot = *live;
            if (live->pixels) copy->pixels.assign(live->pixels, live->pixels + live->pixelBytes);
            if (live->alpha) copy->alpha.assign(live->alpha, live->alpha + live->alphaBytes);
            copy->slot.pixels = live->pixels ? copy->pixels.data() : nullptr;
            copy->slot.alpha = live->alpha ? copy->alpha.data() : nullptr;
        }
        op.source = &copy->slot;
    }
}

void WatchOnce() {
    static bool set = false;
    if (set) return;
    ImageSetWatcher(Watch);
    set = true;
}

DrawBox BoxOf(int x0, int y0, int x1, int y1) {
    const auto clamp = [](int v, int hi) { return static_cast<int16_t>(v < 0 ? 0 : v > hi ? hi : v); };
    const ImageSlot* t = ImageSlotAt(0);
    const int w = t ? t->width : 0, h = t ? t->height : 0;
    DrawBox b{clamp(x0, w), clamp(y0, h), clamp(x1, w), clamp(y1, h)};
    if (b.x0 >= b.x1 || b.y0 >= b.y1) b = DrawBox{};
    return b;
}

// Whether a draw goes into the kept frame rather than being done now. A
// draw from the back buffer itself needs its pixels: the frame is done whole.
bool Keeping(uint32_t source) {
    if (!Kept.keeping || GetRenderTarget() != 0) return false;
    if (source == 0) DrawKeptNow();
    return true;
}

// A draw done now into the target: the target changes.
void WillDrawNow() { ImageWillChange(GetRenderTarget()); }

// Whether a draw goes into the layer being kept. A draw from the back buffer
// needs its pixels: the layer is done now.
bool Layering(uint32_t source) {
    if (Recording.layer < 0 || GetRenderTarget() != 0) return false;
    if (source == 0) {
        LayerFlush();
        return false;
    }
    return true;
}

void Keep(DrawOp op) {
    if (op.source == nullptr) op.source = ImageSlotAt(op.slot);
    Kept.ops.push_back(op);
    if (Kept.drawn) RunOp(Kept.ops.back());
}

void LayerKeep(DrawOp op) {
    if (op.source == nullptr) op.source = ImageSlotAt(op.slot);
    Recording.ops.push_back(op);
}

int64_t Area(const DrawBox& b) { return int64_t{b.x1 - b.x0} * (b.y1 - b.y0); }
bool Overlap(const DrawBox& a, const DrawBox& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }
DrawBox Union(const DrawBox& a, const DrawBox& b) {
    return {a.x0 < b.x0 ? a.x0 : b.x0, a.y0 < b.y0 ? a.y0 : b.y0, a.x1 > b.x1 ? a.x1 : b.x1, a.y1 > b.y1 ? a.y1 : b.y1};
}

// Adds a box to at most DrawFrameBoxes boxes that never overlap: one that
// overlaps is merged with it, and past the count the two whose union grows
// least are merged. A pixel drawn again in two boxes would be drawn twice.
void AddBox(DrawBox* boxes, int* count, DrawBox box) {
    if (box.x0 >= box.x1 || box.y0 >= box.y1) return;
    for (;;) {
        bool merged = false;
        for (int i = 0; i < *count; ++i) {
            if (!Overlap(boxes[i], box)) continue;
            box = Union(boxes[i], box);
            boxes[i] = boxes[--*count];
            merged = true;
            break;
        }
        if (merged) continue;
        if (*count < DrawFrameBoxes) {
            boxes[(*count)++] = box;
            return;
        }
        // Full: merge the new box with the one whose union grows least, and look again.
        int best = 0;
        int64_t growth = -1;
        for (int i = 0; i < *count; ++i) {
            const int64_t g = Area(Union(boxes[i], box)) - Area(boxes[i]) - Area(box);
            if (growth < 0 || g < growth) growth = g, best = i;
        }
        box = Union(boxes[best], box);
        boxes[best] = boxes[--*count];
    }
}

}  // namespace

void DrawFrameSetByRectangles(bool on) { Kept.byRectangles = on; }

void DrawFrameSetChecking(bool on) {
    Kept.checking = on;
    Kept.miss = DrawFrameMiss{};
}

DrawFrameMiss DrawFrameCheck() { return Kept.miss; }

namespace {

const ImageSlot* BackBuffer() {
    const ImageSlot* t = ImageSlotAt(0);
    return t && t->pixels && t->bytesPerPixel == 2 ? t : nullptr;
}

void CheckBegin() {
    const ImageSlot* t = BackBuffer();
    if (!Kept.checking || !Kept.keeping || !t) return;
    const Colour* p = reinterpret_cast<const Colour*>(t->pixels);
    Kept.before.assign(p, p + static_cast<size_t>(t->width) * t->height);
}

// The frame was drawn by its boxes: it is drawn whole again from the picture
// it started with, and every pixel that differs, or that changed outside the
// boxes, is a miss.
void CheckEnd(const DrawBox* boxes, int count) {
    ImageSlot* t = ImageSlotAt(0);
    if (!Kept.checking || !BackBuffer() || Kept.before.size() != static_cast<size_t>(t->width) * t->height) return;
    Colour* p = reinterpret_cast<Colour*>(t->pixels);
    const size_t n = Kept.before.size();
    Kept.byBoxes.assign(p, p + n);
    std::memcpy(p, Kept.before.data(), n * sizeof(Colour));
    const uint32_t saved = GetRenderTarget();
    SetRenderTarget(0);
    for (const DrawOp& op : Kept.ops) RunOp(op);
    SetRenderTarget(saved);
    ++Kept.miss.framesChecked;
    for (int y = 0; y < t->height; ++y)
        for (int x = 0; x < t->width; ++x) {
            const size_t i = static_cast<size_t>(y) * t->width + x;
            bool inside = false;
            for (int b = 0; b < count && !inside; ++b)
                inside = x >= boxes[b].x0 && x < boxes[b].x1 && y >= boxes[b].y0 && y < boxes[b].y1;
            if (p[i] == Kept.byBoxes[i] && (inside || p[i] == Kept.before[i])) continue;
            if (Kept.miss.pixels++ > 0) continue;
            Kept.miss.firstFrame = Kept.miss.framesChecked;
            Kept.miss.firstX = static_cast<int16_t>(x), Kept.miss.firstY = static_cast<int16_t>(y);
        }
    Kept.before.clear();
}

}  // namespace


void DrawLayerBegin(int layer) {
    LayerFlush();
    KeptLayerEnd();
    if (layer < 0 || layer >= DrawLayerCount || !ImageIsValid(0)) return;
    WatchOnce();
    if (Kept.keeping) {
        // The layer's draws are kept like any other, after a head that says whose they are.
        DrawOp head;
        head.kind = OpLayer;
        head.slot = 0xFFFFFFFEu;
        head.v[1] = layer;
        Kept.ops.push_back(head);
        KeptLayer = KeptLayerOpen{layer, Kept.ops.size() - 1};
        return;
    }
    Recording.layer = layer;
    Recording.ops.clear();
}

void DrawLayerEnd() {
    if (KeptLayer.layer >= 0) {
        KeptLayerEnd();
        return;
    }
    if (Recording.layer < 0) return;
    LayerPlan& plan = Layers[Recording.layer];
    Recording.layer = -1;
    const bool planned = LayerTake(plan, Recording.ops, true);
    Recording.ops.clear();
    if (!planned) {
        RunLayerOps(plan.ops);
        return;
    }
    ImageWillChange(0);
    LayerApply(plan, *ImageSlotAt(0));
}

void DrawFrameBegin() {
    LayerFlush();
    KeptLayer.layer = -1;
    WatchOnce();
    Kept.ops.clear();
    Kept.copies.clear();
    // Whole frames are drawn as the draws come: there is nothing to compare.
    Kept.keeping = Kept.byRectangles && ImageIsValid(0);
    Kept.drawn = false;
    Kept.touched = false;
    CheckBegin();
}

int DrawFrameEnd(DrawBox* boxes) {
    LayerFlush();
    KeptLayerEnd();
    if (!Kept.keeping) {
        if (Kept.byRectangles || !ImageIsValid(0)) return 0;
        boxes[0] = BoxOf(0, 0, ImageWidth(0), ImageHeight(0));
        return 1;
    }
    const ImageSlot* target = ImageSlotAt(0);
    const DrawBox whole = BoxOf(0, 0, target->width, target->height);
    int count = 0;
    if (!Kept.lastValid || Kept.touched) {
        AddBox(boxes, &count, whole);
    } else {
        // Where the two lists agree at both ends, every pixel outside the
        // draws between is drawn alike in both frames: it cannot differ.
        const size_t n0 = Kept.last.size(), n1 = Kept.ops.size();
        size_t head = 0, tail = 0;
        while (head < n0 && head < n1 && SameOp(Kept.last[head], Kept.ops[head])) ++head;
        while (tail < n0 - head && tail < n1 - head && SameOp(Kept.last[n0 - 1 - tail], Kept.ops[n1 - 1 - tail]))
            ++tail;
        // Once the boxes hold most of it, it is drawn whole (the title's moving blocks): the rest adds nothing.
        const auto most = [&] {
            int64_t area = 0;
            for (int i = 0; i < count; ++i) area += Area(boxes[i]);
            if (area * 4 <= Area(whole) * 3) return false;
            count = 0;
            AddBox(boxes, &count, whole);
            return true;
        };
        bool done = false;
        for (size_t i = head; i < n0 - tail && !done; ++i) AddBox(boxes, &count, Kept.last[i].box), done = most();
        for (size_t i = head; i < n1 - tail && !done; ++i) AddBox(boxes, &count, Kept.ops[i].box), done = most();
    }
    if (!Kept.drawn) {
        const uint32_t saved = GetRenderTarget();
        SetRenderTarget(0);
        int64_t area = 0;
        for (int i = 0; i < count; ++i) area += Area(boxes[i]);
        if (!Kept.byRectangles || area * 4 > Area(whole) * 3) {
            // Most of it changed: drawn whole, as if it had not been kept.
            RunKeptOps(Kept.ops, nullptr);
        } else {
            for (int i = 0; i < count; ++i) {
                Clip = ClipBox{boxes[i].x0, boxes[i].y0, boxes[i].x1, boxes[i].y1};
                RunKeptOps(Kept.ops, &boxes[i]);
            }
            Clip = ClipBox{};
        }
        SetRenderTarget(saved);
        CheckEnd(boxes, count);
    }
    Kept.before.clear();
    Kept.keeping = false;
    Kept.drawn = false;
    Kept.last.swap(Kept.ops);
    Kept.ops.clear();
    Kept.copies.clear();
    Kept.lastValid = !Kept.touched;
    return count;
}

void DrawImage(uint32_t index, int x, int y, uint8_t flags, Colour colour, int16_t percent16) {
    const bool layering = Layering(index);
    if (layering || Keeping(index)) {
        const ImageSlot* s = ImageSlotAt(index);
        DrawOp op;
        op.kind = OpImage, op.flags = flags, op.percent = percent16, op.colour = colour, op.slot = index;
        op.version = s ? s->version : 0;
        op.v[0] = x, op.v[1] = y;
        if (s && s->pixels) {
            const int px = Bound(x) - s->originX, py = Bound(y) - s->originY;
            op.box = BoxOf(px, py, px + s->width, py + s->height);
        }
        layering ? LayerKeep(op) : Keep(op);
        return;
    }
    if (!ImageIsValid(index)) return;
    if (!Target()) return;
    WillDrawNow();
    RunImage(*ImageSlotAt(index), x, y, flags, colour, percent16);
}

void DrawImagePart(uint32_t index, int sx, int sy, int w, int h, int tx, int ty, uint8_t flags, Colour colour,
                   int16_t percent16) {
    const bool layering = Layering(index);
    if (layering || Keeping(index)) {
        const ImageSlot* s = ImageSlotAt(index);
        DrawOp op;
        op.kind = OpPart, op.flags = flags, op.percent = percent16, op.colour = colour, op.slot = index;
        op.version = s ? s->version : 0;
        op.v[0] = sx, op.v[1] = sy, op.v[2] = w, op.v[3] = h, op.v[4] = tx, op.v[5] = ty;
        if (s && s->pixels) {
            // The target rectangle of the part, before it is cut to the slot: never smaller than what is drawn.
            const int bx = Bound(tx) - (sx < 0 ? Bound(sx) : 0), by = Bound(ty) - (sy < 0 ? Bound(sy) : 0);
            op.box = BoxOf(bx, by, bx + (Bound(w) > 0 ? Bound(w) : 0), by + (Bound(h) > 0 ? Bound(h) : 0));
        }
        layering ? LayerKeep(op) : Keep(op);
        return;
    }
    if (!ImageIsValid(index)) return;
    if (!Target()) return;
    WillDrawNow();
    RunPart(*ImageSlotAt(index), sx, sy, w, h, tx, ty, flags, colour, percent16);
}

void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Colour colour, uint8_t mode, int16_t percent) {
    const bool layering = Layering(0xFFFFFFFFu);
    if (layering || Keeping(0xFFFFFFFFu)) {
        DrawOp op;
        op.kind = OpFill, op.flags = mode, op.percent = percent, op.colour = colour, op.slot = 0xFFFFFFFFu;
        op.v[0] = x1, op.v[1] = y1, op.v[2] = x2, op.v[3] = y2;
        op.box = BoxOf(x1 < x2 ? x1 : x2, y1 < y2 ? y1 : y2, (x1 < x2 ? x2 : x1) + 1, (y1 < y2 ? y2 : y1) + 1);
        layering ? LayerKeep(op) : Keep(op);
        return;
    }
    if (!Target()) return;
    WillDrawNow();
    RunFill(x1, y1, x2, y2, colour, mode, percent);
}

void FrameRect(int x1, int y1, int x2, int y2, int thickness, Colour colour, uint8_t mode, int16_t percent) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (thickness < 1) return;
    // Inclusive corners again: a band from y1 to y1 + t is thickness rows high.
    const int t = thickness - 1;
    auto fill = [&](int a, int b, int c, int d) {
        FillRect(static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c), static_cast<int16_t>(d),
                 colour, mode, percent);
    };
    // With thickness 3, t is 2. Rows 0 to 4 would give bands 0 to 2 and 2 to 4, and a tint would
    // change row 2 twice.
    if (y2 - y1 <= 2 * t || x2 - x1 <= 2 * t) {
        fill(x1, y1, x2, y2);  // too small for a hole: the whole rectangle
        return;
    }
    // With thickness 2 and rows 0 to 9, the bands take rows 0 to 1 and 8 to 9 and the sides rows 2
    // to 7, so a tint touches each corner once.
    fill(x1, y1, x2, y1 + t);
    fill(x1, y2 - t, x2, y2);
    fill(x1, y1 + t + 1, x1 + t, y2 - t - 1);
    fill(x2 - t, y1 + t + 1, x2, y2 - t - 1);
}
