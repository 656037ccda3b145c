// SPDX-License-Identifier: MIT
// The sixteen colours of a terminal as a common default palette gives them, and the contrast
// between two colours as accessibility guidelines measure it, for the term tests' colour checks.
#pragma once

#include <cmath>
#include <cstdint>

// The colour (0xRRGGBB) of an SGR code of the sixteen colours: 30..37 and 40..47 the normal
// ones, 90..97 and 100..107 the bright ones; -1 for any other code.
inline long palette_colour(int code)
{
    static const std::uint32_t PALETTE[16] = {
        0x000000, 0xcd0000, 0x00cd00, 0xcdcd00, 0x0000ee, 0xcd00cd, 0x00cdcd, 0xe5e5e5,
        0x7f7f7f, 0xff0000, 0x00ff00, 0xffff00, 0x5c5cff, 0xff00ff, 0x00ffff, 0xffffff,
    };
    const int base = code % 10, range = code / 10;
    if (base > 7 || (range != 3 && range != 4 && range != 9 && range != 10)) {
        return -1;
    }
    return PALETTE[base + (range >= 9 ? 8 : 0)];
}

// Relative luminance of 0xRRGGBB, 0 black to 1 white.
inline double relative_luminance(std::uint32_t rgb)
{
    const auto linear = [](std::uint32_t channel) {
        const double c = channel / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(rgb >> 16 & 0xff) + 0.7152 * linear(rgb >> 8 & 0xff) +
        0.0722 * linear(rgb & 0xff);
}

// The contrast ratio of two colours, 1 (the same) to 21 (black and white); graphics read at 3.
inline double contrast_ratio(std::uint32_t a, std::uint32_t b)
{
    const double la = relative_luminance(a), lb = relative_luminance(b);
    return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}
