// SPDX-License-Identifier: MIT
// The desktop's dpi from its sources: the program's own variable (named for the window class it
// registers, in capitals, then _DPI), then the Xft.dpi resource that desktops set on the root window when the user picks a
// scale, then GDK_SCALE, then 96.
#include "x11_dpi.h"

#include <X11/Xlib.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int VALUE_SHOWN = 40;   // characters of a bad value quoted in its warning

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// A whole number of decimal digits and nothing else, within [low, high].
bool parse_whole(const char* text, int low, int high, int* value)
{
    if (!*text) return false;
    long n = 0;
    for (const char* p = text; *p; ++p) {
        if (!is_digit(*p)) return false;
        n = n * 10 + (*p - '0');
        if (n > high) return false;
    }
    if (n < low) return false;
    *value = int(n);
    return true;
}

// Digits with an optional fraction ("96", "96.0", "144.5"), as Xft reads its dpi, rounded to
// the nearest whole dpi and then within [low, high].
bool parse_decimal(const char* text, int low, int high, int* value)
{
    const char* p = text;
    double n = 0;
    int digits = 0;
    for (; is_digit(*p); ++p, ++digits) {
        n = n * 10 + (*p - '0');
        if (n > high + 1) return false;
    }
    if (*p == '.') {
        double place = 0.1;
        for (++p; is_digit(*p); ++p, ++digits, place /= 10) n += (*p - '0') * place;
    }
    if (*p || digits == 0) return false;
    long rounded = std::lround(n);
    if (rounded < low || rounded > high) return false;
    *value = int(rounded);
    return true;
}

// The value of Xft.dpi in a resource database's text as X's resource manager finds it, as the
// toolkits read it: "Xft.dpi", "Xft*dpi", "*dpi" and the like all match, the most specific
// wins, the last of equals, and a line continued with a backslash is one. Its blanks trimmed;
// empty when nothing matches.
std::string xft_dpi_of(const char* resources)
{
    XrmInitialize();
    XrmDatabase database = XrmGetStringDatabase(resources);
    if (!database) return "";
    std::string found;
    char* type = nullptr;
    XrmValue value = {};
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr) {
        const char* p = value.addr;
        while (*p == ' ' || *p == '\t') ++p;
        const char* last = p + std::strlen(p);
        while (last > p && (last[-1] == ' ' || last[-1] == '\t' || last[-1] == '\r')) --last;
        found.assign(p, last);
    }
    XrmDestroyDatabase(database);
    return found;
}

// One line of warning: the source, its value as far as it can be shown on one line, and why.
void warn(std::string* warnings, const char* program, const char* source, const char* value,
          const char* expected)
{
    std::string shown;
    for (const char* p = value; *p && int(shown.size()) < VALUE_SHOWN; ++p)
        shown += (static_cast<unsigned char>(*p) < 32 || *p == 127) ? '?' : *p;
    if (std::strlen(value) > std::size_t(VALUE_SHOWN)) shown += "...";
    *warnings += program;
    *warnings += ": ";
    *warnings += source;
    *warnings += " \"" + shown + "\" is not " + expected + "; ignored\n";
}

}   // namespace

std::string dpi_override_name(const char* class_name)
{
    std::string name;
    for (const char* p = class_name; *p; ++p) {
        const char c = *p;
        if (c >= 'a' && c <= 'z')
            name += char(c - 'a' + 'A');
        else if ((c >= 'A' && c <= 'Z') || is_digit(c))
            name += c;
        else
            name += '_';
    }
    return name + "_DPI";
}

int choose_dpi(const dpi_sources& sources, std::string* warnings)
{
    const char* program = sources.program;
    int dpi = 0;
    if (sources.override_dpi && *sources.override_dpi) {
        if (parse_whole(sources.override_dpi, DPI_LOWEST, DPI_HIGHEST, &dpi)) return dpi;
        warn(warnings, program, sources.override_name, sources.override_dpi,
             "a whole number from 48 to 480");
    }
    if (sources.resources) {
        std::string xft = xft_dpi_of(sources.resources);
        if (!xft.empty()) {
            if (parse_decimal(xft.c_str(), DPI_LOWEST, DPI_HIGHEST, &dpi)) return dpi;
            warn(warnings, program, "Xft.dpi", xft.c_str(), "a number from 48 to 480");
        }
    }
    if (sources.gdk_scale && *sources.gdk_scale) {
        int scale = 0;
        if (parse_whole(sources.gdk_scale, 1, DPI_HIGHEST / DPI_DEFAULT, &scale))
            return scale * DPI_DEFAULT;
        warn(warnings, program, "GDK_SCALE", sources.gdk_scale, "a whole number from 1 to 5");
    }
    return DPI_DEFAULT;
}
