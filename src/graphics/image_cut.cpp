// Sprite cutting, trimming, brightness and soft alpha masks, copying, tinting and resizing of slots.
#include "graphics/image_cut.h"

#include <cmath>
#include <cstring>

#include "core/memory_pool.h"
#include "graphics/draw.h"
#include "graphics/image_table.h"

// Derives slots from other slots by way of the 16-bit key colour. A cut runs from the trimmed
// rectangle through a copy into a fresh destination to an optional alpha plane computed from the
// source, and a glow then tints the result. Resizing turns the two sides into step sizes and walks
// two tables of source indices. Those tables are global and keep their last contents, so a
// repeated resize with the same lengths and steps skips the rebuild; ScaleTablesRelease gives
// their memory back to the pool. Code that moves the render target puts the caller's target back
// before it returns.
ScaleTable ScaleColumns = {nullptr, 0, 0, 0.0f};
ScaleTable ScaleRows = {nullptr, 0, 0, 0.0f};

namespace {

// The 16-bit pixel (x, y) of a slot, or false when the slot has no such pixel (outside the
// plane, or not a 16-bit plane).
inline bool PixelAt(const ImageSlot& s, int x, int y, Colour* out) {
    if (s.bytesPerPixel != 2 || !s.pixels || x < 0 || y < 0 || x >= s.width || y >= s.height) return false;
    *out = reinterpret_cast<const Colour*>(s.pixels)[static_cast<size_t>(y) * s.width + x];
    return true;
}

// Covered by the source's shape: inside the slot and not the key.
inline bool Solid(const ImageSlot& s, int x, int y) {
    Colour c;
    return PixelAt(s, x, y, &c) && c != ColourKey;
}

// Fills alpha, which must hold the rectangle's width times height, row by row. Pixels the source
// does not have, or a source that is not 16-bit, give 0.
void BrightnessAlpha(const ImageSlot& src, const ImageRect& r, uint8_t* alpha) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            Colour c;
            int a = 0;
            if (PixelAt(src, r.left + j, r.top + i, &c)) {
                uint8_t cr, cg, cb;
                ColourToRGB(c, &cr, &cg, &cb);
                // The factor is 1 / 2.9, a little more than a plain average, so near-white becomes
                // fully opaque: a sum of 600 gives 206, and a sum of 740 already reaches 255.
                // Brighter sums pass 255, hence the clamp.
                a = static_cast<int>((cr + cg + cb) * 0.3448275862068966);
                if (a > 255) a = 255;
            }
            alpha[static_cast<size_t>(i) * w + j] = static_cast<uint8_t>(a);
        }
    }
}

// Sets each alpha to the weighted share of solid pixels in a square around it, nearer ones
// counting more. Without glow, pixels off the shape stay 0, so only the inside edge softens; with
// glow they are computed too, which makes the halo outside the shape.
void SoftAlpha(const ImageSlot& src, const ImageRect& r, uint8_t* alpha, int radius, bool glow) {
    const int m = glow ? static_cast<int>(static_cast<float>(radius) * 1.6f) : radius;
    // The window reaches R pixels each way, at least 1. Radius 10 gives R = 1 without glow; with
    // glow m is 16 and R is 2.
    const int R = m / 8 > 1 ? m / 8 : 1;
    const float bonus = 6.0f / static_cast<float>(m + 1);
    auto dist = [](int dx, int dy) { return static_cast<int>(std::sqrt(static_cast<double>(dx * dx + dy * dy))); };
    // One more than the corner's truncated distance, so even the corner weighs 1. For R = 1 the
    // centre weighs 2 and its eight neighbours 1 each.
    const int reach = dist(R, R) + 1;
    const int w = r.right - r.left, h = r.bottom - r.top;
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            uint8_t& out = alpha[static_cast<size_t>(i) * w + j];
            if (!glow && !Solid(src, r.left + j, r.top + i)) {
                out = 0;
                continue;
            }
            float total = 4.0f * bonus;
            float covered = 0.0f;
            for (int dx = -R; dx <= R; ++dx) {
                for (int dy = -R; dy <= R; ++dy) {
                    const int weight = reach - dist(dx, dy);
                    total += static_cast<float>(weight);
                    const int cx = j + dx, cy = i + dy;
                    // The weight is already in total, so a neighbour outside the rectangle counts
                    // as empty even if the source has a solid pixel there. A shape that touches
                    // the rectangle's edge therefore fades at it.
                    if (cx < 0 || cy < 0 || cx >= w || cy >= h || !Solid(src, r.left + cx, r.top + cy)) continue;
                    covered += static_cast<float>(weight);
                    // The centre and its four direct neighbours earn the bonus, five in all, while
                    // total holds four. Full cover thus comes out above 256 and is clamped below.
                    // For radius 10 a pixel on a straight vertical edge gets 7 + 4 * 0.545 of
                    // 12.18, an alpha of 192.
                    if ((dx == 0 && (dy >= -1 && dy <= 1)) || (dy == 0 && (dx == -1 || dx == 1))) covered += bonus;
                }
            }
            int a = static_cast<int>((256.0f / total) * covered);
            out = static_cast<uint8_t>(a < 0 ? 0 : a > 255 ? 255 : a);
        }
    }
}

// Colours only the partly transparent pixels. Needs the alpha plane filled first, and does nothing
// on a plane that is not 16-bit, such as the 8-bit one ImageCreateAlpha makes for an empty slot.
void GlowTint(ImageSlot& d, Colour colour) {
    if (d.bytesPerPixel != 2 || !d.alpha) return;
    uint8_t cr, cg, cb;
    ColourToRGB(colour, &cr, &cg, &cb);
    Colour* p = reinterpret_cast<Colour*>(d.pixels);
    const int32_t n = static_cast<int32_t>(d.width) * d.height;
    for (int32_t k = 0; k < n && k < d.alphaBytes; ++k) {
        const int a = d.alpha[k];
        if (a == 0 || a == 255) continue;
        // A key pixel has no colour of its own to blend with, so it takes the tint whole and stops
        // being key.
        if (p[k] == ColourKey) {
            p[k] = colour;
            continue;
        }
        uint8_t pr, pg, pb;
        ColourToRGB(p[k], &pr, &pg, &pb);
        // Blends toward the pixel twice, so the tint fades faster than alpha rises. With a = 128,
        // tint 200 and pixel 100, the first pass gives 149 and the second 123.
        auto twice = [a](int c, int px) {
            const int first = (c * (255 - a) + px * a) >> 8;
            return static_cast<uint8_t>(((first * (255 - a) + px * a) >> 8) & 0xFF);
        };
        p[k] = CurrentPixelFormat.PackRGB(twice(cr, pr), twice(cg, pg), twice(cb, pb));
    }
}

// Entry k is the truncated sum of k steps: step 1.5 gives 0, 1, 3, 4. The block only grows, so a
// shorter table reuses it.
bool BuildTable(ScaleTable& t, int length, float step) {
    if (t.capacity < length) {
        if (t.entries) PoolFree(t.entries);
        t.entries = static_cast<int32_t*>(PoolAlloc(static_cast<uint32_t>(length) * sizeof(int32_t), PoolKeep));
        t.capacity = t.entries ? length : 0;
        // A new block holds no indices yet, so the remembered length and step are cleared to force
        // the fill below. After a failed allocation capacity is 0, and the next call tries again.
        t.lastLength = 0;
        t.lastStep = 0.0f;
        if (!t.entries) return false;
    }
    if (step != t.lastStep || length != t.lastLength) {
        float s = 0.0f;
        for (int k = 0; k < length; ++k) {
            t.entries[k] = static_cast<int32_t>(s);
            s += step;
        }
        t.lastStep = step;
        t.lastLength = length;
    }
    return true;
}

// Clearing the whole record lets a later build start from nothing and makes a second release
// harmless.
void FreeTable(ScaleTable& t) {
    if (t.entries) PoolFree(t.entries);
    t = ScaleTable{nullptr, 0, 0, 0.0f};
}

}  // namespace

bool TrimToContent(uint32_t slot, ImageRect* rect) {
    if (!ImageIsValid(slot) || !rect) return true;
    const ImageSlot& s = *ImageSlotAt(slot);
    // Tested before the depth, so a rectangle outside the slot fails at any depth. The scans below
    // index the plane without further checks and rely on this.
    if (rect->left < 0 || rect->top < 0 || rect->right > s.width || rect->bottom > s.height) return false;
    if ((Images.pixelDepth != 8 && Images.pixelDepth != 16) || s.bytesPerPixel != 2) return true;
    const Colour* p = reinterpret_cast<const Colour*>(s.pixels);
    const Colour key = ColourKey;
    int L = rect->left, T = rect->top, W = rect->right - rect->left, H = rect->bottom - rect->top;
    if (W <= 0 || H <= 0) return true;
    auto rowEmpty = [&](int y) {
        const Colour* row = p + static_cast<size_t>(y) * s.width + L;
        for (int x = 0; x < W; ++x)
            if (row[x] != key) return false;
        return true;
    };
    auto columnEmpty = [&](int x) {
        for (int y = T; y < T + H; ++y)
            if (p[static_cast<size_t>(y) * s.width + x] != key) return false;
        return true;
    };
    // Stops at one row, so an all-key rectangle does not shrink to nothing. Rows go first; the
    // column scans then cover only the rows that are left.
    while (H > 1 && rowEmpty(T)) {
        ++T;
        --H;
    }
    while (W > 1 && columnEmpty(L)) {
        ++L;
        --W;
    }
    // The bottom and right steps never look at relative row or column 0, so content in a
    // single row or column keeps one neighbour.
    int r = H - 1;
    while (r >= 1 && rowEmpty(T + r)) --r;
    // With content in the first of five rows, r falls to 0, is raised to 1, and H becomes 2. When
    // H is already 1 the next test fails and H stays 1.
    if (r < 1) r = 1;
    if (r < H - 1) H = r + 1;
    int c = W - 1;
    while (c >= 1 && columnEmpty(L + c)) --c;
    if (c < 1) c = 1;
    if (c < W - 1) W = c + 1;
    *rect = ImageRect{L, T, L + W, T + H};
    return true;
}

bool ImageCut(uint32_t dst, uint32_t src, uint16_t x, uint16_t y, uint16_t w, uint16_t h, uint8_t flags, int radius,
              Colour colour) {
    if (!ImageIsValid(src) || !ImageSlotAt(dst)) return false;
    ImageWillChange(dst);
    const uint32_t saved = GetRenderTarget();
    ImageRect rect{x, y, x + w, y + h};
    // Trimming to the shape would remove the empty border in which the halo is drawn.
    if (flags & CutGlow) flags |= CutNoTrim;
    bool result = true;
    // The reference outlives the ImageCreate calls below, since they replace a slot's planes and
    // not the slot itself.
    ImageSlot& d = *ImageSlotAt(dst);
    // Runs once; each break leads to the shared ending, which rescans the key and restores the
    // render target on failure too.
    do {
        if (!(flags & CutNoTrim)) {
            SetRenderTarget(src);
            if (!TrimToContent(src, &rect)) {
                result = false;
                break;
            }
        }
        const int rw = rect.right - rect.left, rh = rect.bottom - rect.top;
        if (!(flags & CutAlphaFromBrightness)) {
            if (src == dst || !ImageCreate(dst, rw, rh, ImageDepth(src))) {
                result = false;
                break;
            }
            const ImageSlot& s = *ImageSlotAt(src);
            SetRenderTarget(dst);
            DrawImage(src, s.originX - rect.left, s.originY - rect.top, DrawOpaque, ColourWhite, -1);
            // The origin records what the trim removed: a cut at x = 10 whose first three columns
            // are key has rect.left = 13 and gets origin -3. Untrimmed cuts get 0.
            ImageSetOrigin(dst, x - rect.left, y - rect.top);
            SetRenderTarget(saved);
        }
        ImageScanKey(dst);
        if (!(flags & (CutAlphaFromBrightness | CutSoftAlpha | CutGlow))) break;
        // Both planes must have the same size. This matters when only alpha is added to an
        // existing picture; a picture copied above already fits.
        if (d.pixels && (rw != d.width || rh != d.height)) {
            result = false;
            break;
        }
        if (!ImageCreateAlpha(dst, rw, rh)) {
            result = false;
            break;
        }
        const ImageSlot& s = *ImageSlotAt(src);
        // Brightness wins when soft alpha or glow is requested as well, though the glow tint below
        // still applies.
        if (flags & CutAlphaFromBrightness)
            BrightnessAlpha(s, rect, d.alpha);
        else
            SoftAlpha(s, rect, d.alpha, radius, (flags & CutGlow) != 0);
        if (flags & CutGlow) GlowTint(d, colour);
    } while (false);
    // GlowTint may have replaced key pixels, so the flag has to be worked out again.
    ImageScanKey(dst);
    SetRenderTarget(saved);
    return result;
}

void ImageCopy(uint32_t src, uint32_t dst, int rows) {
    if (src == dst || !ImageIsValid(src)) return;
    const ImageSlot& s = *ImageSlotAt(src);
    if (rows <= 0 || rows > s.height) rows = s.height;
    const int64_t bytes = static_cast<int64_t>(rows) * s.width * s.bytesPerPixel;
    if (ImageIsValid(dst)) {
        ImageSlot& d = *ImageSlotAt(dst);
        // The straight copy leaves the destination's further rows and its alpha plane as they
        // were.
        if (d.width == s.width && d.height >= rows && bytes <= d.pixelBytes) {
            ImageWillChange(dst);
            std::memcpy(d.pixels, s.pixels, static_cast<size_t>(bytes));
            ImageSetOrigin(dst, s.originX, s.originY);
            ImageScanKey(dst);
            return;
        }
    }
    // With no flags the cut trims, so the new picture can be smaller than the rows asked for. The
    // radius and colour are not used without an alpha flag.
    ImageCut(dst, src, 0, 0, s.width, static_cast<uint16_t>(rows), 0, 10, ColourBlack);
    ImageSetOrigin(dst, s.originX, s.originY);
}

void ImageTint(uint32_t slot, Colour colour, int amount) {
    if (!ImageIsValid(slot)) return;
    const uint32_t saved = GetRenderTarget();
    SetRenderTarget(slot);
    // The slot is drawn onto itself at its own origin. The last argument runs opposite to amount:
    // 30 percent passes 70.
    DrawImage(slot, ImageOriginX(slot), ImageOriginY(slot), DrawTint, colour, static_cast<int16_t>(100 - amount));
    SetRenderTarget(saved);
}

// A length of 0 is accepted and needs no block. If the rows fail, the column table has already
// changed.
bool ScaleTablesBuild(int nw, int nh, float sx, float sy) {
    if (nw < 0 || nh < 0) return false;
    if (!BuildTable(ScaleColumns, nw, sx)) return false;
    return BuildTable(ScaleRows, nh, sy);
}

void ScaleTablesRelease() {
    FreeTable(ScaleColumns);
    FreeTable(ScaleRows);
}

void ImageResize(uint32_t src, uint32_t dst, int nw, int nh, uint8_t flags) {
    if (!ImageIsValid(src) || src == dst || nw < 0 || nh < 0 || (nw == 0 && nh == 0)) return;
    ImageWillChange(dst);
    // Without pixels the destination is no longer valid, so ImageCreate below gives it the new
    // size. Slot 0 is never released and keeps its size.
    if (flags & ResizeFresh) ImageRelease(dst);
    const ImageSlot& s = *ImageSlotAt(src);
    if (nw == s.width && nh == s.height) {
        ImageCopy(src, dst, 0);
        return;
    }
    // Sides are 16-bit, so a size beyond that (given or implied by the aspect) draws nothing.
    constexpr float MaxSide = 65535.0f;
    if (nw > 65535 || nh > 65535) return;
    float sx, sy;
    if (nw >= 1 && nh >= 1) {
        // Steps are source pixels per destination pixel: 100 columns scaled to 40 give 2.5.
        sx = static_cast<float>(s.width) / static_cast<float>(nw);
        sy = static_cast<float>(s.height) / static_cast<float>(nh);
    } else if (nw == 0) {
        // The missing side follows from the other's step: a 100 by 200 source with nh = 50 has a
        // step of 4 and becomes 25 wide.
        sy = static_cast<float>(s.height) / static_cast<float>(nh);
        const float w = static_cast<float>(s.width) / sy;
        if (!(w <= MaxSide)) return;
        nw = static_cast<int>(w);
        sx = sy;
    } else {
        sx = static_cast<float>(s.width) / static_cast<float>(nw);
        const float h = static_cast<float>(s.height) / sx;
        if (!(h <= MaxSide)) return;
        nh = static_cast<int>(h);
        sy = sx;
    }
    if (ImageIsValid(dst)) {
        ImageFill(dst, ColourKey, 0);
    } else if (!ImageCreate(dst, nw, nh, ImageDepth(src))) {
        return;
    }
    ImageSlot& d = *ImageSlotAt(dst);
    if (!ScaleTablesBuild(nw, nh, sx, sy)) return;
    if (s.bytesPerPixel == 2 && d.bytesPerPixel == 2) {
        // Half the spare room goes on each side, and a negative value crops a picture larger than
        // the destination. With nw = 16 in a width of 10, left is -3 and columns 3 to 12 are
        // drawn.
        const int left = (d.width - nw) >> 1, top = (d.height - nh) >> 1;
        const int j0 = left < 0 ? -left : 0, j1 = nw < d.width - left ? nw : d.width - left;
        const int i0 = top < 0 ? -top : 0, i1 = nh < d.height - top ? nh : d.height - top;
        const Colour* sp = reinterpret_cast<const Colour*>(s.pixels);
        Colour* dp = reinterpret_cast<Colour*>(d.pixels);
        const Colour key = ColourKey;
        const int32_t* col = ScaleColumns.entries;
        const int32_t* row = ScaleRows.entries;
        auto clampIndex = [](int v, int size) { return v < 0 ? 0 : v >= size ? size - 1 : v; };
        for (int i = i0; i < i1; ++i) {
            Colour* out = dp + static_cast<size_t>(top + i) * d.width + left;
            // Summed float steps can drift past the last source row, so the index is clamped.
            const int sy0 = clampIndex(row[i], s.height);
            int bh = 1;
            // A block spans the gap to the next table entry, and the last two rows always take one
            // source row. For 10 rows scaled to 4 the entries are 0, 2, 5, 7 and the heights 2, 3,
            // 1, 1.
            if (i < nh - 2 && row[i + 1] - row[i] > 1) bh = row[i + 1] - row[i];
            if (sy0 + bh > s.height) bh = s.height - sy0;
            for (int j = j0; j < j1; ++j) {
                const int sx0 = clampIndex(col[j], s.width);
                if (!(flags & ResizeAverage)) {
                    const Colour c = sp[static_cast<size_t>(sy0) * s.width + sx0];
                    // The skipped pixel keeps what ImageFill or ImageCreate put there.
                    if ((flags & ResizeKeyed) && c == key) continue;
                    out[j] = c;
                    continue;
                }
                int bw = 1;
                if (j < nw - 2 && col[j + 1] - col[j] > 1) bw = col[j + 1] - col[j];
                if (sx0 + bw > s.width) bw = s.width - sx0;
                int sr = 0, sg = 0, sb = 0, count = 0;
                for (int by = 0; by < bh; ++by) {
                    const Colour* line = sp + static_cast<size_t>(sy0 + by) * s.width + sx0;
                    for (int bx = 0; bx < bw; ++bx) {
                        // Key pixels stay out of both the sum and the count, so the key colour
                        // does not bleed into the shape's edges. A block of four with one key
                        // pixel is divided by 3, and an all-key block stays key.
                        if (line[bx] == key) continue;
                        uint8_t r, g, b;
                        ColourToRGB(line[bx], &r, &g, &b);
                        sr += r;
                        sg += g;
                        sb += b;
                        ++count;
                    }
                }
                out[j] = count ? ColourFromRGB(sr / count, sg / count, sb / count) : key;
            }
        }
    }
    ImageSetOrigin(dst, static_cast<int>(static_cast<float>(s.originX) / sx),
                   static_cast<int>(static_cast<float>(s.originY) / sy));
    ImageScanKey(dst);
}
