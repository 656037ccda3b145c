// SPDX-License-Identifier: MIT
// The program's one resource: the window icon ICO_MOON, 32 x 32 pixels in the standard
// 16-colour palette, written below as rows of palette letters, with its 64 and 128 pixel images
// for high-density screens, and the resource table through which LoadIconA finds it.
#include "window/moon_icon.h"

#include <resource_table.h>

#include <array>
#include <cstdint>

namespace {

constexpr int ICON_SIDE = 32;
constexpr std::uint32_t ALPHA_OPAQUE = 0xFF000000;   // alpha of every pixel that is not '.'

struct palette_letter {
    char letter;
    std::uint32_t rgb;   // 0x00RRGGBB
};

// The standard 16 colours in their palette order, lower case for the dark ones; '.' is
// transparent.
constexpr palette_letter PALETTE[16] = {
    {'k', 0x000000},   // black
    {'r', 0x800000},   // dark red
    {'g', 0x008000},   // dark green
    {'o', 0x808000},   // dark yellow (olive)
    {'n', 0x000080},   // dark blue (navy)
    {'p', 0x800080},   // dark magenta (purple)
    {'t', 0x008080},   // dark cyan (teal)
    {'s', 0xC0C0C0},   // light grey (silver)
    {'d', 0x808080},   // dark grey
    {'R', 0xFF0000},   // red
    {'G', 0x00FF00},   // green
    {'Y', 0xFFFF00},   // yellow
    {'B', 0x0000FF},   // blue
    {'M', 0xFF00FF},   // magenta
    {'C', 0x00FFFF},   // cyan
    {'W', 0xFFFFFF},   // white
};
constexpr char TRANSPARENT_LETTER = '.';

// A black disc, lit along its right edge by a thin crescent of yellow and white in a checker,
// with a dark grey shadow under its lower right rim.
constexpr const char* ICON_ROWS[ICON_SIDE] = {
    "................................", ".............kkkkY..............",
    "..........kkkkkkkkkWY...........", "........kkkkkkkkkkkkkYW.........",
    "......kkkkkkkkkkkkkkkkYWY.......", ".....kkkkkkkkkkkkkkkkkkYWY......",
    "....kkkkkkkkkkkkkkkkkkkkYWY.....", "....kkkkkkkkkkkkkkkkkkkkkYW.....",
    "...kkkkkkkkkkkkkkkkkkkkkkkYW....", "...kkkkkkkkkkkkkkkkkkkkkkkWY....",
    "..kkkkkkkkkkkkkkkkkkkkkkkkYWY...", "..kkkkkkkkkkkkkkkkkkkkkkkkkYW...",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkWY...", ".kkkkkkkkkkkkkkkkkkkkkkkkkkYWY..",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkWYWd.", ".kkkkkkkkkkkkkkkkkkkkkkkkkkYWYdd",
    ".kkkkkkkkkkkkkkkkkkkkkkkkkkWYWd.", ".kkkkkkkkkkkkkkkkkkkkkkkkkkYWYd.",
    "..kkkkkkkkkkkkkkkkkkkkkkkkkWYdd.", "..kkkkkkkkkkkkkkkkkkkkkkkkkYWdd.",
    "..kkkkkkkkkkkkkkkkkkkkkkkkYWYdd.", "...kkkkkkkkkkkkkkkkkkkkkkkWYdd..",
    "...kkkkkkkkkkkkkkkkkkkkkkkYWdd..", "....kkkkkkkkkkkkkkkkkkkkkYWdd...",
    "....kkkkkkkkkkkkkkkkkkkkYWYdd...", ".....kkkkkkkkkkkkkkkkkkYWYdd....",
    "......kkkkkkkkkkkkkkkkYWYdd.....", "........kkkkkkkkkkkkkYWddd......",
    "..........kkkkkkkkkWYdddd.......", ".............kkkkYddddd.........",
    "..............ddddddd...........", "................................",
};

constexpr int palette_index(char letter)
{
    for (int i = 0; i < 16; ++i) {
        if (PALETTE[i].letter == letter) {
            return i;
        }
    }
    return -1;
}

constexpr bool rows_are_valid()
{
    for (const char* row : ICON_ROWS) {
        int length = 0;
        for (; row[length] != '\0'; ++length) {
            if (row[length] != TRANSPARENT_LETTER && palette_index(row[length]) < 0) {
                return false;
            }
        }
        if (length != ICON_SIDE) {
            return false;
        }
    }
    return true;
}
static_assert(rows_are_valid(), "every icon row has 32 letters of the palette or '.'");

// 0xAARRGGBB, rows top down, as the resource table wants them; worked out by the compiler.
constexpr std::array<std::uint32_t, ICON_SIDE * ICON_SIDE> decode_rows()
{
    std::array<std::uint32_t, ICON_SIDE* ICON_SIDE> pixels = {};
    for (int y = 0; y < ICON_SIDE; ++y) {
        for (int x = 0; x < ICON_SIDE; ++x) {
            const char letter = ICON_ROWS[y][x];
            pixels[y * ICON_SIDE + x] = letter == TRANSPARENT_LETTER
                ? 0
                : ALPHA_OPAQUE | PALETTE[palette_index(letter)].rgb;
        }
    }
    return pixels;
}
constexpr std::array<std::uint32_t, ICON_SIDE* ICON_SIDE> ICON_PIXELS = decode_rows();

}   // namespace

// The larger images, rendered at build time from the scalable drawing of the icon
// (moon_icon_images.cpp in the build tree), so that each is drawn smooth at its own size.
extern const std::uint32_t MOON_ICON_64_PIXELS[64 * 64];
extern const std::uint32_t MOON_ICON_128_PIXELS[128 * 128];

extern const char ICO_MOON[] = "ICO_MOON";

// ICO_MOON's images, the 32 x 32 one first, as an icon file holds several sizes of one icon.
extern const ICON_RESOURCE icon_resources[] = {
    {ICO_MOON, ICON_SIDE, ICON_SIDE, ICON_PIXELS.data()},
    {ICO_MOON, 64, 64, MOON_ICON_64_PIXELS},
    {ICO_MOON, 128, 128, MOON_ICON_128_PIXELS},
    {nullptr, 0, 0, nullptr},
};
