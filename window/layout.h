// SPDX-License-Identifier: MIT
// The main window's arrangement: three columns of static controls (row labels, their values, and
// on the right the percentage and the age over the picture), measured once in the default font.
#pragma once

#include <windows.h>

// Pixels at 96 dpi; the layout scales each to the screen's dpi with MulDiv(n, dpi, 96).
constexpr int BASE_DPI = 96;
constexpr int LAYOUT_MARGIN = 10;         // around and between the columns' contents
constexpr int RIGHT_COLUMN_WIDTH = 100;   // the percentage, the age and the picture, at least
constexpr int PICTURE_SIDE = 100;
constexpr int FRAME_WIDTH = 20;   // the window's frame, both sides together
// Added to L + V for the window's width: the margins left of the labels, between the columns and
// left of the right column, the right column itself, and the frame; a right column widened for
// its texts widens the window by as much.
constexpr int EXTRA_WIDTH = 3 * LAYOUT_MARGIN + RIGHT_COLUMN_WIDTH + FRAME_WIDTH;

struct panel_layout {
    int text_height;      // T: the default font's tmHeight, one row per line of text
    int label_width;      // L: the widest row label, the last two ("Phase", "Age of moon") included
    int value_width;      // V: the widest text of the rows' values
    int rows;             // R: the labelled rows, all labels but the last two
    int dpi = BASE_DPI;   // the screen's LOGPIXELSY, which scales the numbers above
    // C: the widest text that the percentage or the age can show, 0 where not measured. The font
    // grows with the dpi a little faster than the scaled column at some dpi, where C is wider.
    int right_text_width = 0;
};

// A layout number, given in pixels at 96 dpi, at the layout's dpi.
int layout_scaled(const panel_layout& layout, int pixels);
// The right column's width: RIGHT_COLUMN_WIDTH at the layout's dpi, or right_texts where a
// translated percentage or age is wider.
int right_column_width(const panel_layout& layout);

// The right column's width: RIGHT_COLUMN_WIDTH at the layout's dpi, or C where that is wider.
int right_column_width(const panel_layout& layout);

// Measures T, L, V and R on window's display context from the translated labels and the
// panel's texts as
// they stand, and reads its dpi (LOGPIXELSY). V also covers the local time's text with every
// month's abbreviation in place of its own, so that the local time still fits its line after the
// month changes; and C over every percentage (0 to 100) and every age (0d, 0h, 0m to 29d, 23h,
// 59m), so that the right column holds whichever comes.
panel_layout measure_panel(HWND window);

// Creates the seventeen controls, children of window: labels, values, percentage, age, picture.
// Fills value_controls and picture_control.
void create_panel_controls(HWND window, const panel_layout& layout);

// The main window's outer size for the layout: the content plus twice the menu-bar height.
SIZE main_window_extent(const panel_layout& layout);
