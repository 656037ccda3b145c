// SPDX-License-Identifier: MIT
// What the live panel writes to the terminal: whole frames and the once-a-second clock update,
// each as one buffer of text and escape sequences, so that a frame reaches the terminal in one
// write and never shows half drawn.
#pragma once

#include "term/live/moon_shades.h"
#include "term/live/picture_text.h"

// Columns of the value texts, a space included: they are 20 characters wide today and would
// be cut at 21.
constexpr int VALUE_COLUMN_WIDTH = 22;
// The picture stands right of the values: here where the labels' column is 16 wide, as it is
// in English; picture_column() in the user's language.
constexpr int PICTURE_COLUMN = 16 + VALUE_COLUMN_WIDTH;
int picture_column();
// Lines of a frame: the nine rows beside the picture's ten lines, a blank line and the hint.
constexpr int FRAME_LINES = PICTURE_LINES + 2;
// Bytes of the largest frame, with room to spare.
constexpr int FRAME_SIZE = 8192;

// The whole frame for the panel's texts, the phase's name on the line below them where it is not
// null, and, where shades is not null and the terminal is wide enough, the picture, in a terminal
// of columns x rows: cursor home, every line overwritten and cleared to its end, the rest of the
// screen cleared. Lines are cut to the width, so nothing wraps or scrolls. A terminal of fewer
// than FRAME_LINES rows gets one line instead, saying that it is too short, cut to the width.
// style.colour also dims the hint. Returns the length.
int compose_frame(const moon_shades* shades, const char* phase_name, picture_style style,
                  int columns, int rows, char out[FRAME_SIZE]);

// The local-time text (slot SLOT_LOCAL_TIME) written over its place in the frame, cut like it.
// Returns the length; 0 where the terminal has no room for it or is too short for the frame.
int compose_clock_update(int columns, int rows, char out[FRAME_SIZE]);
