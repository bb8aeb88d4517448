#include "platform/sdl/smooth_stretch.h"

#include <algorithm>
#include <cstring>
#include <numeric>

bool SmoothStretchRows(SDL_Surface* whole, SDL_Surface* target, const SDL_Rect& view, int row0, int row1,
                       std::vector<uint32_t>* scratch, SDL_Rect* sent) {
    *sent = SDL_Rect{view.x, view.y, 0, 0};
    if (!whole || !target || view.w <= 0 || view.h <= 0 || whole->h <= 0) return false;
    row0 = std::max(row0, 0);
    row1 = std::min(row1, whole->h);
    if (row0 >= row1) return true;
    // Blocks: `blocks` of them, each `from` picture rows stretched to `to` view rows.
    const int blocks = std::gcd(whole->h, view.h);
    const int from = whole->h / blocks, to = view.h / blocks;
    // The blocks that changed: those holding a changed row or a row beside one, which their
    // edge rows blend with.
    const int first = std::max(row0 - 1, 0) / from, last = (std::min(row1 + 1, whole->h) + from - 1) / from;
    const int band0 = std::max(first - 1, 0), band1 = std::min(last + 1, blocks);
    if (band0 == 0 && band1 == blocks) {
        SDL_Rect all = view;
        if (SDL_SoftStretchLinear(whole, nullptr, target, &all) != 0) return false;
        *sent = view;
        return true;
    }
    const int rows = (band1 - band0) * to;
    scratch->resize(static_cast<size_t>(view.w) * static_cast<size_t>(rows));
    SDL_Surface* band =
        SDL_CreateRGBSurfaceWithFormatFrom(scratch->data(), view.w, rows, 32, view.w * 4, whole->format->format);
    if (!band) return false;
    SDL_Rect source{0, band0 * from, whole->w, (band1 - band0) * from};
    const bool done = SDL_SoftStretchLinear(whole, &source, band, nullptr) == 0;
    SDL_FreeSurface(band);
    if (!done) return false;
    // Of the band, the changed blocks are right; the blocks around them blended with rows cut off.
    const int y0 = first * to, y1 = last * to;
    const size_t bytes = static_cast<size_t>(view.w) * 4;
    auto* out = static_cast<uint8_t*>(target->pixels);
    for (int y = y0; y < y1; ++y)
        std::memcpy(out + static_cast<intptr_t>(view.y + y) * target->pitch + static_cast<intptr_t>(view.x) * 4,
                    scratch->data() + static_cast<size_t>(y - band0 * to) * static_cast<size_t>(view.w), bytes);
    *sent = SDL_Rect{view.x, view.y + y0, view.w, y1 - y0};
    return true;
}
