// SPDX-License-Identifier: MIT
#include "window/moon_picture.h"

#include <cmath>

#include "panel/panel.h"

namespace {

constexpr double EIGHTH_PI = 0.39269908169872414;   // radians: the angle step times the centre row
constexpr double HALF_PI = 1.5707963267948966;      // radians: the last angle of the sweep

}   // namespace

void draw_moon(HDC dc, const RECT& rect, double phase_fraction)
{
    const int saved = SaveDC(dc);
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));

    // Halving truncates toward zero.
    const int hw = (rect.right - rect.left + 1) / 2;
    const int hh = (rect.bottom - rect.top + 1) / 2;
    const int r = hw < hh ? hw : hh;
    const int cx = rect.left + hw;
    const int cy = rect.top + hh;

    // Waxing, the lit part grows from the right edge; waning (from exactly 0.5), the dark part
    // does. f is the share of each row that the right-hand part takes.
    double f;
    HPEN left_pen, right_pen;
    if (phase_fraction < 0.5) {
        f = phase_fraction * 2;
        left_pen = black;
        right_pen = white;
    } else {
        f = (phase_fraction - 0.5) * 2;
        left_pen = white;
        right_pen = black;
    }

    // The divisor is the centre row, not the radius: for a rectangle at the origin the two differ
    // by at most one, and r * step stays within pi/8, so no row offset is skipped. A centre row
    // of 0 makes the step infinite, one above the origin makes it negative: either way the
    // sweep is a single pass at angle 0.
    const double step = EIGHTH_PI / cy;
    double theta = 0;
    int previous_dy = -1;
    do {
        const int dy = static_cast<int>(r * std::sin(theta));
        if (dy != previous_dy) {
            const int dx = static_cast<int>(r * std::cos(theta));
            // From the unrounded product, not from dx: near f = 1 it can reach 2 * dx + 1.
            const int w = static_cast<int>(std::cos(theta) * (f * 2 * r));
            const int xt = cx + dx - w;
            // The row below the centre, then the one above (the same row when dy is 0). LineTo
            // stops short of its end point, so the row covers cx - dx to cx + dx - 1.
            const int rows[2] = {cy + dy, cy - dy};
            for (int y : rows) {
                SelectObject(dc, left_pen);
                MoveToEx(dc, cx - dx, y, nullptr);
                LineTo(dc, xt, y);
                SelectObject(dc, right_pen);
                LineTo(dc, cx + dx, y);
            }
        }
        previous_dy = dy;
        theta += step;
    } while (step > 0 && theta <= HALF_PI);

    // Restoring deselects both pens before they are deleted.
    RestoreDC(dc, saved);
    DeleteObject(black);
    DeleteObject(white);
}

void paint_moon(HWND picture)
{
    RECT rect = {};
    GetWindowRect(picture, &rect);
    // The control's own rectangle at the origin of its device context: (0, 0, 100, 100).
    rect.right -= rect.left;
    rect.bottom -= rect.top;
    rect.left = 0;
    rect.top = 0;

    PAINTSTRUCT paint;
    HDC dc = BeginPaint(picture, &paint);
    draw_moon(dc, rect, phase_fraction);
    EndPaint(picture, &paint);
}
