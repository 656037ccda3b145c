// SPDX-License-Identifier: MIT
#include "panel/decimal_text.h"

namespace {

// Adds the n characters at text, as many as there is room for, and the terminator after them.
void add_chars(text_writer* w, const char* text, int n)
{
    const int room = w->size - 1 - w->length;
    if (room <= 0) {
        return;   // full: the terminator is in place
    }
    if (n > room) {
        n = room;
    }
    char* out = w->out + w->length;
    for (int i = 0; i < n; ++i) {
        out[i] = text[i];
    }
    w->length += n;
    w->out[w->length] = '\0';
}

}   // namespace

TICK_PATH text_writer begin_text(char* out, int size)
{
    text_writer w = {out, size, 0};
    if (size > 0) {
        out[0] = '\0';
    }
    return w;
}

TICK_PATH void add_text(text_writer* w, const char* text)
{
    int n = 0;
    while (text[n] != '\0') {
        ++n;
    }
    add_chars(w, text, n);
}

void add_chars_of(text_writer* w, const char* text, int n)
{
    add_chars(w, text, n);
}

TICK_PATH void add_decimal(text_writer* w, long long v, int min_width)
{
    if (v >= 0 && v < 100 && min_width <= 2) {
        // Nearly every number of a stamp: a day, an hour, a minute or a second.
        const char pair[2] = {static_cast<char>('0' + v / 10), static_cast<char>('0' + v % 10)};
        const bool one_digit = v < 10 && min_width < 2;
        add_chars(w, one_digit ? pair + 1 : pair, one_digit ? 1 : 2);
        return;
    }
    // The digits from the right end of the buffer leftwards, the magnitude in unsigned
    // arithmetic so that the most negative value has one too; then the zeros and the sign.
    char text[48];
    int at = static_cast<int>(sizeof text);
    unsigned long long magnitude =
        v < 0 ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        text[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    const int digits_wanted = v < 0 ? min_width - 1 : min_width;
    while (static_cast<int>(sizeof text) - at < digits_wanted && at > 1) {
        text[--at] = '0';
    }
    if (v < 0) {
        text[--at] = '-';
    }
    add_chars(w, text + at, static_cast<int>(sizeof text) - at);
}

void add_form(text_writer* w, const char* form, const long long* values, int count)
{
    int next = 0;
    const char* p = form;
    while (*p != '\0') {
        const char* percent = p;
        while (*percent != '\0' && *percent != '%') {
            ++percent;
        }
        add_chars(w, p, static_cast<int>(percent - p));
        if (*percent == '\0') {
            return;
        }
        p = percent + 1;
        if (*p == '%') {
            add_chars(w, "%", 1);
            ++p;
            continue;
        }
        int index = next;
        const char* after = p;
        if (*after >= '1' && *after <= '9' && after[1] == '$') {
            index = *after - '1';
            after += 2;
        }
        if (*after == 'd' && index < count) {
            add_decimal(w, values[index]);
            next = index + 1;
            p = after + 1;
        } else {
            add_chars(w, "%", 1);   // not a conversion of ours: kept as it stands
        }
    }
}
