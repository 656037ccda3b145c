// SPDX-License-Identifier: MIT
#include "window/moon_picture.h"

#include "panel/panel.h"
#include "picture/moon_rows.h"

void draw_moon(HDC dc, const RECT& rect, double phase)
{
    const int saved = SaveDC(dc);
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    const bool left_lit = moon_left_part_lit(phase);
    HPEN left_pen = left_lit ? white : black;
    HPEN right_pen = left_lit ? black : white;

    moon_sweep sweep;
    begin_moon_rows(moon_rect{rect.left, rect.top, rect.right, rect.bottom}, phase, &sweep);
    moon_row row;
    while (next_moon_row(&sweep, &row)) {
        // LineTo stops short of its end point, as the rows are measured.
        SelectObject(dc, left_pen);
        MoveToEx(dc, row.left, row.y, nullptr);
        LineTo(dc, row.terminator, row.y);
        SelectObject(dc, right_pen);
        LineTo(dc, row.right, row.y);
    }

    // Restoring deselects both pens before they are deleted.
    RestoreDC(dc, saved);
    DeleteObject(black);
    DeleteObject(white);
}

void paint_moon(HWND picture)
{
    RECT rect = {};
    GetWindowRect(picture, &rect);
    // The control's own rectangle at the origin of its device context: (0, 0, side, side).
    rect.right -= rect.left;
    rect.bottom -= rect.top;
    rect.left = 0;
    rect.top = 0;

    PAINTSTRUCT paint;
    HDC dc = BeginPaint(picture, &paint);
    draw_moon(dc, rect, phase_fraction);
    EndPaint(picture, &paint);
}
