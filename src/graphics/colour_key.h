// The colour key: the one colour the game's art paints where a sprite has no pixel.
#pragma once

// Red, green and blue of the key, 8 bits each. The asset generator paints it,
// start-up loading gives it to SetColourKey before the packages are read.
constexpr int ColourKeyRed = 128;
constexpr int ColourKeyGreen = 0;
constexpr int ColourKeyBlue = 168;
