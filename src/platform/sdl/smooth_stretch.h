// SDL host, the Fill scaling's stretch: the whole-number picture stretched smoothly into the view
// by SDL's bilinear stretch, again only where rows of it changed. Private to the SDL host's files.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

// Stretches `whole` (a four-byte surface) into the rectangle `view` of `target` (a surface of the
// same format), where rows [row0, row1) of `whole` changed since the view last showed it; all
// rows stretch a view that has not been drawn. The view rows those rows reach are drawn again,
// exactly as a stretch of the whole picture draws them: the view's rows and the picture's repeat
// in blocks of the same proportion (9 view rows from 8 rows of a 960-row picture in a 1080-row
// view), so the blocks holding changed rows (or rows beside them) are stretched with a block more
// on either side, for the rows their edge rows blend with, into `scratch`, and copied into the
// view. The result is the whole stretch's to a level or two of a channel: SDL steps through the
// picture in fixed point, rounded down, so a stretch started at a block lags a whole one by
// 2/65536 of a row per block. False when SDL refuses; else *sent is the rectangle of `target`
// that changed.
bool SmoothStretchRows(SDL_Surface* whole, SDL_Surface* target, const SDL_Rect& view, int row0, int row1,
                       std::vector<uint32_t>* scratch, SDL_Rect* sent);
