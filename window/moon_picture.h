// SPDX-License-Identifier: MIT
// The moon picture: a disc of horizontal lines, each row split at the terminator into its lit
// (white) and dark (black) parts, drawn from the phase fraction of the last full refresh.
#pragma once

#include <windows.h>

// Draws the moon for the phase fraction phase (0 new, 0.25 first quarter, 0.5 full, 0.75 last
// quarter, up to 1) into rect of dc, a disc of radius min((width + 1) / 2, (height + 1) / 2)
// centred on (left + (width + 1) / 2, top + (height + 1) / 2): the rows of picture/moon_rows.h,
// each as two lines of a white and a black pen. Paints the disc's rows and nothing outside them; creates and
// deletes its own two pens and hands dc back in the state in which it came.
void draw_moon(HDC dc, const RECT& rect, double phase);

// Paints picture (the main window's square picture control, its side scaled to the screen's
// dpi) from the panel's stored phase_fraction, inside BeginPaint and EndPaint on it.
void paint_moon(HWND picture);
