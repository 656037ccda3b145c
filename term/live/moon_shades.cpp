// SPDX-License-Identifier: MIT
#include "term/live/moon_shades.h"

// Turns the drawn pixels into the terminal's coarse grid by counting lit, dark and other pixels in
// each block. With south only the target column changes, so column 0 is stored in column 19.
void reduce_picture(const std::uint32_t* pixels, bool south, moon_shades* shades)
{
    constexpr int HALF_BLOCK = SHADE_BLOCK * SHADE_BLOCK / 2;
    for (int row = 0; row < SHADE_SIDE; ++row) {
        for (int column = 0; column < SHADE_SIDE; ++column) {
            int lit = 0, dark = 0, sky = 0;
            for (int y = row * SHADE_BLOCK; y < (row + 1) * SHADE_BLOCK; ++y) {
                for (int x = column * SHADE_BLOCK; x < (column + 1) * SHADE_BLOCK; ++x) {
                    const std::uint32_t p = pixels[y * PICTURE_PIXELS + x];
                    if (p == PIXEL_LIT) {
                        ++lit;
                    } else if (p == PIXEL_DARK) {
                        ++dark;
                    } else {
                        ++sky;
                    }
                }
            }
            // A block has 25 pixels and HALF_BLOCK is 12, so 13 sky pixels make it sky; with 12
            // sky, 7 lit and 6 dark it is lit.
            const moon_shade shade = sky > HALF_BLOCK ? SHADE_SKY
                : lit >= dark                         ? SHADE_LIT
                                                      : SHADE_DARK;
            shades->at[row][south ? SHADE_SIDE - 1 - column : column] = shade;
        }
    }
}
