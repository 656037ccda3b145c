// SPDX-License-Identifier: MIT
#include "x11_properties.h"

// Turns each UTF-8 sequence into one byte; a broken one gives a single question mark, and decoding
// resumes at the first byte that did not fit.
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
        // For C3 A9, more is 1: 0xC3 & 0x1F gives 3, then 3 << 6 | 0x29 gives 0xE9.
        unsigned c = *p & (0x3F >> more);
        // The terminating zero is no continuation byte, so a cut-off sequence never runs past it.
        int taken = 1;
        while (taken <= more && (p[taken] & 0xC0) == 0x80) c = (c << 6) | (p[taken++] & 0x3Fu);
        const bool whole = more > 0 && taken == more + 1;
        // The lower bound turns overlong forms such as C0 80 into a question mark.
        out += whole && c >= 0x80 && c <= 0xFF ? char(c) : '?';
        p += taken;
    }
    return out;
}

void append_icon_cardinals(std::vector<long>* out, const std::uint32_t* pixels, int width,
                           int height)
{
    if (!pixels || width <= 0 || height <= 0) return;
    out->push_back(width);
    out->push_back(height);
    // Each pixel widens to a long of its own.
    out->insert(out->end(), pixels, pixels + std::size_t(width) * std::size_t(height));
}
