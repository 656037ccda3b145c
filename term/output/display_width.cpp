// SPDX-License-Identifier: MIT
#include "term/output/display_width.h"

#include <cstring>
#include <cwchar>

namespace {

// The bytes and columns of the character at text (length > 0 bytes left).
int next_character(const char* text, int length, int* columns)
{
    // A fresh zero state for each character, so that a failed decode leaves nothing behind to
    // spoil the next one.
    std::mbstate_t state{};
    wchar_t c = 0;
    const std::size_t bytes = std::mbrtowc(&c, text, static_cast<std::size_t>(length), &state);
    // An invalid byte, a character cut short and a NUL each advance by one byte. Passing on
    // mbrtowc's 0 for a NUL would keep fit_columns's loop from ever moving on.
    if (bytes == static_cast<std::size_t>(-1) || bytes == static_cast<std::size_t>(-2) ||
        bytes == 0) {
        *columns = 1;
        return 1;
    }
    const int width = wcwidth(c);
    *columns = width < 0 ? 1 : width;
    return static_cast<int>(bytes);
}

}   // namespace

int display_width(const char* text, int length)
{
    int width = 0;
    fit_columns(text, length, 1 << 30, &width);
    return width;
}

int fit_columns(const char* text, int length, int columns, int* width)
{
    int at = 0;
    *width = 0;
    while (at < length) {
        int character_columns = 0;
        const int bytes = next_character(text + at, length - at, &character_columns);
        // Tested before adding: with 3 columns, a second two-column character stays out and the
        // width is 2. A combining mark adds 0, so it still joins its character at the limit.
        if (*width + character_columns > columns) {
            break;
        }
        *width += character_columns;
        at += bytes;
    }
    return at;
}

int pad_columns(char* out, int size, const char* text, int columns, int cut)
{
    if (size <= 0) {
        return 0;
    }
    int width = 0;
    int bytes = fit_columns(text, static_cast<int>(std::strlen(text)), cut, &width);
    if (bytes > size - 1) {
        // Fitted again within out's room, which also brings width down to what is copied, as the
        // padding counts from it.
        bytes = fit_columns(text, size - 1, cut, &width);
    }
    std::memcpy(out, text, static_cast<std::size_t>(bytes));
    while (width < columns && bytes < size - 1) {
        out[bytes++] = ' ';
        ++width;
    }
    out[bytes] = '\0';
    return bytes;
}
