// SPDX-License-Identifier: MIT
// The main window's arrangement: three columns of static controls (row labels, their values, and
// on the right the percentage and the age over the picture), measured once in the default font.
#pragma once

#include <windows.h>

constexpr int LAYOUT_MARGIN = 10;         // pixels around and between the columns' contents
constexpr int RIGHT_COLUMN_WIDTH = 100;   // the percentage, the age and the picture
constexpr int PICTURE_SIDE = 100;

struct panel_layout {
    int text_height;   // T: the default font's tmHeight, one row per line of text
    int label_width;   // L: the widest row label, the last two ("Phase", "Age of moon") included
    int value_width;   // V: the widest text of the rows' values
    int rows;          // R: the labelled rows, all labels but the last two
};

// Measures T, L, V and R on window's display context from row_labels and the panel's texts as
// they stand. V also covers the local time's text with every month's abbreviation in place of its
// own, so that the local time still fits its line after the month changes.
panel_layout measure_panel(HWND window);

// Creates the seventeen controls, children of window: labels, values, percentage, age, picture.
// Fills value_controls and picture_control.
void create_panel_controls(HWND window, const panel_layout& layout);

// The main window's outer size for the layout: the content plus twice the menu-bar height.
SIZE main_window_extent(const panel_layout& layout);
