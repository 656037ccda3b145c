// SPDX-License-Identifier: MIT
// The desktop's dots per inch, from the places where a user or a desktop sets the scale.
#pragma once

#include <string>

constexpr int DPI_DEFAULT = 96;    // 100 %
constexpr int DPI_LOWEST = 48;     // 50 %
constexpr int DPI_HIGHEST = 480;   // 500 %

struct dpi_sources {
    const char* program;         // the running program's name, which begins each warning
    const char* override_name;   // the program's own variable (dpi_override_name)
    const char* override_dpi;    // ... and its value, a whole number of dpi; null when unset
    const char* resources;       // the root window's RESOURCE_MANAGER text, for Xft.dpi; or null
    const char* gdk_scale;       // GDK_SCALE: a whole factor of 96 dpi; null when unset
};

// The program's own variable for the name of the window class that it registers: "varidiv"
// gives VARIDIV_DPI, "my-tool.bin" MY_TOOL_BIN_DPI. Letters are put in capitals; anything but a
// letter or a digit becomes an underscore.
std::string dpi_override_name(const char* class_name);

// The first of the program's own variable, Xft.dpi and GDK_SCALE x 96 that holds a valid value,
// else 96. Every source read on the way that holds something invalid (not a number, out of 48
// to 480 dpi) adds one line to *warnings naming it, and is passed over; an empty variable counts
// as unset.
int choose_dpi(const dpi_sources& sources, std::string* warnings);
