// SPDX-License-Identifier: MIT
// The shades of the moon picture as lines of terminal text.
#pragma once

#include "term/live/moon_shades.h"

constexpr int PICTURE_LINES = SHADE_SIDE / 2;   // two shade rows to a character line
constexpr int PICTURE_COLUMNS = SHADE_SIDE;
// Bytes of the longest line: each cell a three-byte glyph after a colour change of at most
// 10 bytes ("\x1b[97;100m"), then a reset and the terminator.
constexpr int PICTURE_LINE_SIZE = PICTURE_COLUMNS * 13 + 8;

struct picture_style {
    bool unicode;                    // half blocks (UTF-8); else ASCII
    bool colour;                     // ANSI colours for the lit and dark parts
    bool light_background = false;   // with colour: the colours that stand out from a light one
};

// Writes line (0 .. PICTURE_LINES - 1) of the picture into out, PICTURE_COLUMNS columns wide,
// and returns its length in bytes. With colour the line ends with the colours reset; the lit part
// is bright white and the dark part grey on a dark background, and on a light one the lit part
// grey and the dark part black, so that the lit part stands out from either.
//   unicode: each cell shows its upper shade row in the top half, its lower in the bottom half:
//            with colour as '▀' in the upper's colour on the lower's, without it lit halves as
//            blocks and a cell of dark disc alone as '░'.
//   ASCII:   '#' both halves lit, '"' the upper, ',' the lower, '.' dark disc alone.
int render_picture_line(const moon_shades& shades, int line, picture_style style,
                        char out[PICTURE_LINE_SIZE]);
