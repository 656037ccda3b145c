// SPDX-License-Identifier: MIT
#include "x11_properties.h"

#include <algorithm>

std::string utf8_to_latin1(const char* text)
{
    std::string out;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
    while (*p) {
        if (*p < 0x80) {
            out += char(*p++);
            continue;
        }
        // The lead byte's count of continuation bytes; an invalid lead counts as one byte.
        int more = (*p & 0xE0) == 0xC0 ? 1 : (*p & 0xF0) == 0xE0 ? 2 : (*p & 0xF8) == 0xF0 ? 3 : 0;
        unsigned c = *p & (0x3F >> more);
        int taken = 1;
        while (taken <= more && (p[taken] & 0xC0) == 0x80) c = (c << 6) | (p[taken++] & 0x3Fu);
        const bool whole = more > 0 && taken == more + 1;
        out += whole && c >= 0x80 && c <= 0xFF ? char(c) : '?';
        p += taken;
    }
    return out;
}

std::vector<long> icon_cardinals(const std::uint32_t* pixels, int width, int height)
{
    std::vector<long> data;
    if (!pixels || width <= 0 || height <= 0) return data;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    data.resize(2 + count);
    data[0] = width;
    data[1] = height;
    std::copy_n(pixels, count, data.begin() + 2);
    return data;
}
