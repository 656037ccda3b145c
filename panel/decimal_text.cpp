// SPDX-License-Identifier: MIT
#include "panel/decimal_text.h"

namespace {

void add_char(text_writer* w, char c)
{
    if (w->length < w->size - 1) {
        w->out[w->length++] = c;
        w->out[w->length] = '\0';
    }
}

}   // namespace

text_writer begin_text(char* out, int size)
{
    text_writer w = {out, size, 0};
    if (size > 0) {
        out[0] = '\0';
    }
    return w;
}

void add_text(text_writer* w, const char* text)
{
    for (const char* p = text; *p != '\0'; ++p) {
        add_char(w, *p);
    }
}

void add_decimal(text_writer* w, long long v, int min_width)
{
    // The magnitude in unsigned arithmetic, so that the most negative value has one too.
    unsigned long long magnitude =
        v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (v < 0) {
        add_char(w, '-');
        --min_width;
    }
    for (int pad = n; pad < min_width; ++pad) {
        add_char(w, '0');
    }
    while (n > 0) {
        add_char(w, digits[--n]);
    }
}
