// SPDX-License-Identifier: MIT
// The moon picture reduced to the coarse grid that a terminal shows: the picture is drawn
// 100 x 100 pixels in memory (the size of the window's at 96 dpi, which grows with the DPI there)
// and becomes 20 x 20 shades, 5 x 5 pixels each. A terminal cell is about twice as
// tall as wide, so with two shades to a cell (half blocks) the grid is 20 columns by 10 lines
// and the disc stays round.
#pragma once

#include <cstdint>

constexpr int PICTURE_PIXELS = 100;   // side of the drawn picture
constexpr int SHADE_SIDE = 20;        // shades per row and per column
constexpr int SHADE_BLOCK = PICTURE_PIXELS / SHADE_SIDE;

enum moon_shade : unsigned char {
    SHADE_SKY,    // outside the disc
    SHADE_DARK,   // the disc's dark part
    SHADE_LIT,    // the disc's lit part
};

struct moon_shades {
    moon_shade at[SHADE_SIDE][SHADE_SIDE];   // [row][column], row 0 at the top
};

// The colours of the drawn picture (0x00RRGGBB): the lit and dark parts as painted, and the sky
// that the pixels are filled with beforehand, a colour that drawing never uses.
constexpr std::uint32_t PIXEL_LIT = 0xFFFFFF;
constexpr std::uint32_t PIXEL_DARK = 0x000000;
constexpr std::uint32_t PIXEL_SKY = 0x0000FF;

// Reduces a PICTURE_PIXELS-square picture (row y at pixels + y * PICTURE_PIXELS): a block is sky
// where more than half its pixels are neither lit nor dark, else lit where at least as many of
// its pixels are lit as dark. south mirrors the picture left to right, as the moon is seen from
// the southern hemisphere.
void reduce_picture(const std::uint32_t* pixels, bool south, moon_shades* shades);

// Draws the moon for phase_fraction (0 new, 0.5 full, up to 1) as the window does, into pixels in
// memory, and reduces it.
void draw_moon_shades(double phase_fraction, bool south, moon_shades* shades);
