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
// dpi) from the panel's stored phase_fraction, inside BeginPaint and EndPaint on it: the rows
// that cross the area to paint, with the pixels that draw_moon gives them, each pen selected
// once. Remembers the rows painted.
void paint_moon(HWND picture);

// Marks for painting the pixels where the picture for fraction differs from the one last
// painted: in picture with its black ground erased first, and at area (the picture's place in
// window, the main window, whose paint paints the picture) in window. Nothing when they are the
// same; the whole picture when nothing is remembered of it (it has not been painted yet, its
// size has changed, or it is too large to remember), and when the lit part changes sides.
void invalidate_moon_changes(HWND window, HWND picture, const RECT& area, double fraction);

// Forgets the rows painted: the picture control is gone, and a new one starts unpainted.
void forget_painted_moon();
