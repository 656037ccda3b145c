// SPDX-License-Identifier: MIT
#include "term/live/picture_text.h"

#include <cstring>

namespace {

const char* const UPPER_HALF = "\u2580";    // ▀
const char* const LOWER_HALF = "\u2584";    // ▄
const char* const FULL_BLOCK = "\u2588";    // █
const char* const LIGHT_SHADE = "\u2591";   // ░

// Colours as SGR codes, foreground and background, of the lit and the dark part; the sky is the
// terminal's own (39, 49). On a dark background the lit part is bright white and the dark part
// bright black (grey); on a light one the lit part is grey and the dark part black, so that the
// lit part keeps its contrast with the background and stays lighter than the dark part.
struct shade_colours {
    int lit_foreground, lit_background, dark_foreground, dark_background;
};

const shade_colours ON_DARK = {97, 107, 90, 100};
const shade_colours ON_LIGHT = {90, 100, 30, 40};

struct line_writer {
    char* out;
    int length;
    int foreground, background;   // SGR codes in force; 39 and 49 at the start of the line
    const shade_colours* colours;
};

int foreground_code(const line_writer* w, moon_shade s)
{
    return s == SHADE_LIT ? w->colours->lit_foreground
        : s == SHADE_DARK ? w->colours->dark_foreground
                          : 39;
}

int background_code(const line_writer* w, moon_shade s)
{
    return s == SHADE_LIT ? w->colours->lit_background
        : s == SHADE_DARK ? w->colours->dark_background
                          : 49;
}

void put(line_writer* w, const char* text)
{
    const int n = static_cast<int>(std::strlen(text));
    std::memcpy(w->out + w->length, text, static_cast<std::size_t>(n));
    w->length += n;
}

void put_code(line_writer* w, int code)
{
    if (code >= 100) {
        w->out[w->length++] = static_cast<char>('0' + code / 100);
    }
    w->out[w->length++] = static_cast<char>('0' + code / 10 % 10);
    w->out[w->length++] = static_cast<char>('0' + code % 10);
}

void set_colours(line_writer* w, int foreground, int background)
{
    if (foreground == w->foreground && background == w->background) {
        return;
    }
    put(w, "\x1b[");
    put_code(w, foreground);
    put(w, ";");
    put_code(w, background);
    put(w, "m");
    w->foreground = foreground;
    w->background = background;
}

// One cell in colour with half blocks: the glyph's ink is the foreground.
void colour_block_cell(line_writer* w, moon_shade upper, moon_shade lower)
{
    if (upper == SHADE_SKY && lower == SHADE_SKY) {
        set_colours(w, 39, 49);
        put(w, " ");
    } else if (upper == SHADE_SKY) {
        set_colours(w, foreground_code(w, lower), 49);
        put(w, LOWER_HALF);
    } else if (upper == lower) {
        set_colours(w, foreground_code(w, upper), 49);
        put(w, FULL_BLOCK);
    } else {
        set_colours(w, foreground_code(w, upper), background_code(w, lower));
        put(w, UPPER_HALF);
    }
}

const char* plain_block_glyph(moon_shade upper, moon_shade lower)
{
    const bool upper_lit = upper == SHADE_LIT, lower_lit = lower == SHADE_LIT;
    if (upper_lit && lower_lit) {
        return FULL_BLOCK;
    }
    if (upper_lit) {
        return UPPER_HALF;
    }
    if (lower_lit) {
        return LOWER_HALF;
    }
    return upper == SHADE_DARK || lower == SHADE_DARK ? LIGHT_SHADE : " ";
}

char ascii_glyph(moon_shade upper, moon_shade lower)
{
    const bool upper_lit = upper == SHADE_LIT, lower_lit = lower == SHADE_LIT;
    if (upper_lit && lower_lit) {
        return '#';
    }
    if (upper_lit) {
        return '"';
    }
    if (lower_lit) {
        return ',';
    }
    return upper == SHADE_DARK || lower == SHADE_DARK ? '.' : ' ';
}

}   // namespace

int render_picture_line(const moon_shades& shades, int line, picture_style style,
                        char out[PICTURE_LINE_SIZE])
{
    line_writer w{out, 0, 39, 49, style.light_background ? &ON_LIGHT : &ON_DARK};
    for (int column = 0; column < PICTURE_COLUMNS; ++column) {
        const moon_shade upper = shades.at[2 * line][column];
        const moon_shade lower = shades.at[2 * line + 1][column];
        if (style.unicode && style.colour) {
            colour_block_cell(&w, upper, lower);
        } else if (style.unicode) {
            put(&w, plain_block_glyph(upper, lower));
        } else {
            const char glyph[2] = {ascii_glyph(upper, lower), '\0'};
            if (style.colour) {
                const bool lit = upper == SHADE_LIT || lower == SHADE_LIT;
                set_colours(
                    &w, glyph[0] == ' ' ? 39 : foreground_code(&w, lit ? SHADE_LIT : SHADE_DARK),
                    49);
            }
            put(&w, glyph);
        }
    }
    if (w.foreground != 39 || w.background != 49) {
        put(&w, "\x1b[0m");
    }
    out[w.length] = '\0';
    return w.length;
}
