// SPDX-License-Identifier: MIT
// The status icon's picture: the moon of picture/ at one size, with an alpha channel.
#pragma once

#include <cstdint>

// Pixels of the icon, 0xAARRGGBB: the lit part light, the dark part dim, a grey rim around the
// disc so that it stands out on light and dark panels alike (a new moon still shows as a disc),
// and outside the disc transparent.
constexpr std::uint32_t ICON_LIT = 0xFFF4EFD8;
constexpr std::uint32_t ICON_DARK = 0xFF3C4250;
constexpr std::uint32_t ICON_RIM = 0xFF8C929C;
constexpr std::uint32_t ICON_OUTSIDE = 0x00000000;

// Takes a side in pixels (1 to 256) and the phase fraction (0 new, 0.5 full, up to 1); fills
// pixels (side x side, rows top down) with the icon drawn at that size.
void draw_tray_icon(int side, double phase_fraction, std::uint32_t* pixels);
