// SPDX-License-Identifier: MIT
#include "picture/moon_pixels.h"

namespace {

// The pixels of a line along row y from x0 towards x1, the end point left out, clipped to the
// buffer. Drawn leftward, the line covers x1 + 1 to x0.
void paint_line(std::uint32_t* pixels, int width, int height, int y, int x0, int x1,
                std::uint32_t pixel)
{
    if (y < 0 || y >= height) {
        return;
    }
    int from = x0 < x1 ? x0 : x1 + 1;
    int to = x0 < x1 ? x1 : x0 + 1;
    if (from < 0) {
        from = 0;
    }
    if (to > width) {
        to = width;
    }
    std::uint32_t* line = pixels + static_cast<long>(y) * width;
    for (int x = from; x < to; ++x) {
        line[x] = pixel;
    }
}

}   // namespace

void paint_moon_pixels(const moon_rect& rect, double phase_fraction, std::uint32_t lit,
                       std::uint32_t dark, std::uint32_t* pixels, int width, int height)
{
    const bool left_lit = moon_left_part_lit(phase_fraction);
    const std::uint32_t left = left_lit ? lit : dark;
    const std::uint32_t right = left_lit ? dark : lit;
    moon_sweep sweep;
    begin_moon_rows(rect, phase_fraction, &sweep);
    moon_row row;
    while (next_moon_row(&sweep, &row)) {
        paint_line(pixels, width, height, row.y, row.left, row.terminator, left);
        paint_line(pixels, width, height, row.y, row.terminator, row.right, right);
    }
}
