// SPDX-License-Identifier: MIT
// The moon picture's rows painted into a buffer of pixels, for a front end that draws without a
// device context.
#pragma once

#include <cstdint>

#include "picture/moon_rows.h"

// Paints the rows for rect and phase_fraction into pixels (width x height, row y at
// pixels + y * width) exactly as lines that leave out their end points draw them, the lit parts in
// lit and the dark parts in dark. Pixels off the buffer are left out, the others untouched.
void paint_moon_pixels(const moon_rect& rect, double phase_fraction, std::uint32_t lit,
                       std::uint32_t dark, std::uint32_t* pixels, int width, int height);
