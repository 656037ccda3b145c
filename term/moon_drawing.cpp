// SPDX-License-Identifier: MIT
// The moon picture drawn by the window's own draw_moon, on a surface in memory.
#include <memory_surface.h>
#include <windows.h>

#include "term/moon_shades.h"
#include "window/moon_picture.h"

bool draw_moon_shades(double phase_fraction, bool south, moon_shades* shades)
{
    memory_surface* surface =
        create_memory_surface(PICTURE_PIXELS, PICTURE_PIXELS, RGB(0, 0, 255));   // PIXEL_SKY
    if (surface == nullptr) {
        for (auto& row : shades->at) {
            for (moon_shade& shade : row) {
                shade = SHADE_SKY;
            }
        }
        return false;
    }
    // The rectangle that the window's picture control hands to draw_moon: 100 x 100 at the origin.
    const RECT picture{0, 0, PICTURE_PIXELS, PICTURE_PIXELS};
    draw_moon(memory_surface_dc(surface), picture, phase_fraction);
    reduce_picture(memory_surface_pixels(surface), south, shades);
    destroy_memory_surface(surface);
    return true;
}
