// Seam tints: the colour in which the seams between two boxes of one colour are drawn, per box colour.
#pragma once

#include <cstdint>

// Red, green and blue for box colours 0..5. The asset generator's mock-up of
// the game screen draws its seams in the same tints.
constexpr uint8_t SeamTint[6][3] = {
    {240, 126, 110}, {112, 142, 255}, {77, 220, 77}, {255, 255, 150}, {255, 134, 250}, {50, 50, 50},
};
