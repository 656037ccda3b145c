// SPDX-License-Identifier: MIT
// The moon picture painted from the picture's rows into pixels in memory, as the window draws it.
#include <cstdint>

#include "picture/moon_pixels.h"
#include "term/live/moon_shades.h"

namespace {

// The picture in pixels, sky where nothing is painted; kept between drawings.
std::uint32_t picture_pixels[PICTURE_PIXELS * PICTURE_PIXELS];

}   // namespace

void draw_moon_shades(double phase_fraction, bool south, moon_shades* shades)
{
    for (std::uint32_t& pixel : picture_pixels) {
        pixel = PIXEL_SKY;
    }
    // The whole square of pixels, drawn as the window draws its picture control at any size.
    const moon_rect picture{0, 0, PICTURE_PIXELS, PICTURE_PIXELS};
    paint_moon_pixels(picture, phase_fraction, PIXEL_LIT, PIXEL_DARK, picture_pixels,
                      PICTURE_PIXELS, PICTURE_PIXELS);
    reduce_picture(picture_pixels, south, shades);
}
