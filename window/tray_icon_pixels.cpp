// SPDX-License-Identifier: MIT
#include "window/tray_icon_pixels.h"

#include "picture/moon_pixels.h"

void draw_tray_icon(int side, double phase_fraction, std::uint32_t* pixels)
{
    for (int i = 0; i < side * side; ++i) {
        pixels[i] = ICON_OUTSIDE;
    }
    // The rim: one pixel in sixteen of the side, at least one; the moon inside it.
    const int rim = side / 16 > 0 ? side / 16 : 1;
    paint_moon_pixels(moon_rect{0, 0, side, side}, phase_fraction, ICON_RIM, ICON_RIM, pixels, side,
                      side);
    paint_moon_pixels(moon_rect{rim, rim, side - rim, side - rim}, phase_fraction, ICON_LIT,
                      ICON_DARK, pixels, side, side);
}
