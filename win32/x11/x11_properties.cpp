// SPDX-License-Identifier: MIT
#include "x11_properties.h"

// Both functions build their result in a fresh container and keep no reference to the input.
std::string latin1_to_utf8(const char* text)
{
    std::string out;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x80) {
            out += char(*p);
        } else {
            // Two bytes hold any value up to 0xFF: 0xE9 becomes 0xC3 0xA9.
            out += char(0xC0 | (*p >> 6));
            out += char(0x80 | (*p & 0x3F));
        }
    }
    return out;
}

std::vector<long> icon_cardinals(const std::uint32_t* pixels, int width, int height)
{
    std::vector<long> data;
    // Without an image the result lacks even the two size entries, so appending it adds nothing.
    if (!pixels || width <= 0 || height <= 0) return data;
    data.reserve(2 + std::size_t(width) * std::size_t(height));
    data.push_back(width);
    data.push_back(height);
    for (int i = 0; i < width * height; ++i) data.push_back(long(pixels[i]));
    return data;
}
