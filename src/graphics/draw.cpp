// Sprite drawing: clipping, the choice of mode and percent, and the row walks of the span and alpha paths.
#include "graphics/draw.h"

#include <utility>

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

// The row walks write Colour values of two bytes, so a target of another depth, or one without
// pixels, counts as no target and the callers return without drawing.
ImageSlot* Target() {
    ImageSlot* t = ImageSlotAt(GetRenderTarget());
    if (!t || !t->pixels || t->bytesPerPixel != 2) return nullptr;
    return t;
}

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

inline void CopyRow(Colour* d, const Colour* s, int n) {
    // memcpy must not be given overlapping ranges, and a row drawn onto itself already holds the
    // right pixels.
    if (d != s) std::memcpy(d, s, static_cast<size_t>(n) * 2);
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

// Clips once into a Job, settles the percent for the mode, then hands over to AlphaPath or
// SpanPath, which do no clipping of their own.
void DrawImage(uint32_t index, int x, int y, uint8_t flags, Colour colour, int16_t percent16) {
    if (!ImageIsValid(index)) return;
    ImageSlot* dst = Target();
    if (!dst) return;
    const ImageSlot& s = *ImageSlotAt(index);
    // The hot spot is taken off here: with originX 5 and x 3, posX is -2, so left becomes 2 and
    // the first two columns are skipped.
    Job j{&s, dst, 0, 0, s.width, s.height, Bound(x) - s.originX, Bound(y) - s.originY};
    // On a target 100 wide, a picture 20 wide at posX 90 keeps right = 10, that is columns 0 to 9.
    if (j.posX + j.right > dst->width) j.right = dst->width - j.posX;
    if (j.posY + j.bottom > dst->height) j.bottom = dst->height - j.posY;
    if (j.right <= 0 || j.bottom <= 0) return;
    j.left = j.posX < 0 ? -j.posX : 0;
    j.top = j.posY < 0 ? -j.posY : 0;
    // An empty job with left equal to right gets through here; the paths stop it with their own
    // size tests.
    if (j.left > j.right || j.top > j.bottom) return;

    int percent = percent16;
    if (flags & DrawAlpha) {
        if (percent == -1) percent = 100;
        // Without a full plane the bit is dropped, so DrawAlpha alone ends as the plain copy of
        // SpanPath, which doesn't use the percent.
        if (!AlphaOf(s)) flags &= static_cast<uint8_t>(~DrawAlpha);
    } else if (flags & DrawCopyTint) {
        CopyTintPercent(flags, percent);
    } else if (percent == -1) {
        percent = 50;
    }
    // This has to follow CopyTintPercent, which may replace the whole flag byte. It also relies on
    // hasKey matching the pixels: a key pixel in a slot marked as having none would be copied like
    // a colour.
    if (!s.hasKey) flags |= DrawOpaque;
    if (flags & DrawAlpha)
        AlphaPath(j, flags, colour, percent);
    else
        SpanPath(j, flags, colour, percent);
}

void DrawImagePart(uint32_t index, int sx, int sy, int w, int h, int tx, int ty, uint8_t flags, Colour colour,
                   int16_t percent16) {
    if (!ImageIsValid(index)) return;
    ImageSlot* dst = Target();
    if (!dst) return;
    const ImageSlot& s = *ImageSlotAt(index);
    sx = Bound(sx);
    sy = Bound(sy);
    w = Bound(w);
    h = Bound(h);
    tx = Bound(tx);
    ty = Bound(ty);
    // A rectangle starting left of or above the slot loses the part outside it.
    if (sx < 0) {
        // With sx -4, w 10 and tx 20 the part becomes sx 0, w 6 and tx 24, so the remaining pixels
        // stay where they would have been.
        tx -= sx;
        w += sx;
        sx = 0;
    }
    if (sy < 0) {
        ty -= sy;
        h += sy;
        sy = 0;
    }
    // A Job is placed by source pixel (0, 0), not by the corner of the part: sx 8 at tx 20 gives
    // posX 12, and column 8 lands on 20.
    Job j{&s, dst, 0, 0, 0, 0, tx - sx, ty - sy};
    // A zero or negative w, or an sx beyond the slot, leaves right at or below left, and the job
    // is then dropped here or in the paths.
    j.right = s.width < sx + w ? s.width : sx + w;
    j.bottom = s.height < sy + h ? s.height : sy + h;
    if (tx + (j.right - sx) > dst->width) j.right = sx + dst->width - tx;
    // With tx -3 and sx 8 the drawing starts at source column 11, which lands on target column 0.
    j.left = tx < 0 ? sx - tx : sx;
    if (j.right < j.left) return;
    if (ty + (j.bottom - sy) > dst->height) j.bottom = sy + dst->height - ty;
    j.top = ty < 0 ? sy - ty : sy;
    if (j.bottom < j.top) return;

    int percent = percent16;
    if (flags & DrawCopyTint) {
        CopyTintPercent(flags, percent);
    } else if (percent == -1) {
        percent = 50;
    }
    if ((flags & DrawAlpha) && !AlphaOf(s)) flags &= static_cast<uint8_t>(~DrawAlpha);
    if (flags & DrawAlpha)
        AlphaPath(j, flags, colour, percent);
    else
        SpanPath(j, flags, colour, percent);
}

void FillRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2, Colour colour, uint8_t mode, int16_t percent) {
    ImageSlot* dst = Target();
    if (!dst) return;
    int left = x1 < x2 ? x1 : x2, right = x1 < x2 ? x2 : x1;
    int top = y1 < y2 ? y1 : y2, bottom = y1 < y2 ? y2 : y1;
    if (left < 0) left = 0;
    if (top < 0) top = 0;
    // The corners are inclusive, so the limit is the last column and n adds 1: columns 3 to 5 are
    // three pixels.
    if (right > dst->width - 1) right = dst->width - 1;
    if (bottom > dst->height - 1) bottom = dst->height - 1;
    if (right < left || bottom < top) return;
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
