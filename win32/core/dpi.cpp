// SPDX-License-Identifier: MIT
// The screen's scale: its dots per inch, from the host, and the arithmetic that scales the
// layer's own lengths (frames, menus, the message box, the font's size) by it.
#include "internal.h"

#include <cstdint>
#include <limits>

namespace {

constexpr int BASE_DPI = 96;   // the dpi at which every length of the layer is given

const char* program_class = nullptr;   // the first class that the program registered

}   // namespace

int WINAPI MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0) return -1;
    std::int64_t product = std::int64_t{number} * numerator;
    std::int64_t divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    // Half the divisor away from zero, then a division that truncates toward zero.
    std::int64_t half = divisor / 2;
    std::int64_t quotient = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    if (quotient > std::numeric_limits<int>::max() || quotient < std::numeric_limits<int>::min())
        return -1;
    return int(quotient);
}

void set_program_class(const char* name)
{
    if (!name || !program_class) program_class = name;
}

TICK_PATH int layer_dpi()
{
    int dpi = host_dpi(program_class);
    return dpi > 0 ? dpi : BASE_DPI;
}

TICK_PATH int dpi_scale(int pixels)
{
    return MulDiv(pixels, layer_dpi(), BASE_DPI);
}
