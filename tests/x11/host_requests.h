// SPDX-License-Identifier: MIT
// What the X11 host's tests ask of the host: the main window's request, and a pattern of pixels
// with every channel's whole range to present in it.
#pragma once

#include <cstdint>

#include "host.h"

// A fixed-size main window of the given place and size, titled and classed as the program's.
inline host_window_request main_window_request(int x = 100, int y = 80, int width = 200,
                                               int height = 150)
{
    host_window_request s = {};
    s.kind = HOST_MAIN_WINDOW;
    s.title = "Varidiv";
    s.class_name = "varidiv";
    s.x = x;
    s.y = y;
    s.width = width;
    s.height = height;
    s.fixed_size = true;
    return s;
}

// The pixel at (x, y) of a pattern with every channel's whole range.
inline std::uint32_t pattern(int x, int y)
{
    return std::uint32_t((x * 1237 + y * 7919) & 0xFFFFFF);
}
