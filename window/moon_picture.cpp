// SPDX-License-Identifier: MIT
#include "window/moon_picture.h"

#include "panel/panel.h"
#include "picture/moon_rows.h"

namespace {

// The row offsets of the largest picture whose rows are remembered: a side of 2046 pixels. A
// larger picture is painted whole, from the sweep, at every refresh.
constexpr int OFFSET_CAPACITY = 1024;

// The picture control's rows as last painted: the offsets of its rectangle, which no phase
// changes, and for each offset the terminator of the phase painted. Every pixel of the control
// is that phase's picture on the control's black.
struct painted_rows {
    bool offsets_known;   // offsets hold the rows of rect
    bool painted;         // terminators and left_lit hold what the control shows
    RECT rect;            // the control's own rectangle, at the origin
    moon_sweep sweep;     // begun in rect: its centre and radius
    int offset_count;
    moon_offset offsets[OFFSET_CAPACITY];
    int terminators[OFFSET_CAPACITY];
    bool left_lit;
};
painted_rows painted;

// picture's own rectangle at the origin of its device context: (0, 0, side, side).
RECT picture_rect(HWND picture)
{
    RECT rect = {};
    GetWindowRect(picture, &rect);
    rect.right -= rect.left;
    rect.bottom -= rect.top;
    rect.left = 0;
    rect.top = 0;
    return rect;
}

bool same_rect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Makes painted hold the offsets of rect. False when rect has more than it can hold.
bool know_offsets(const RECT& rect)
{
    if (painted.offsets_known && same_rect(painted.rect, rect)) {
        return true;
    }
    painted.offsets_known = false;
    painted.painted = false;
    painted.rect = rect;
    // The offsets are the same for every phase.
    begin_moon_rows(moon_rect{rect.left, rect.top, rect.right, rect.bottom}, 0, &painted.sweep);
    moon_sweep sweep = painted.sweep;
    int count = 0;
    moon_offset offset;
    while (next_moon_offset(&sweep, &offset)) {
        if (count == OFFSET_CAPACITY) {
            return false;
        }
        painted.offsets[count++] = offset;
    }
    painted.offset_count = count;
    painted.offsets_known = true;
    return true;
}

// Grows *area (empty: right <= left) to hold the pixels x0 to x1 - 1 of row y.
void add_to_area(RECT* area, int y, int x0, int x1)
{
    if (area->right <= area->left) {
        *area = RECT{x0, y, x1, y + 1};
        return;
    }
    area->left = x0 < area->left ? x0 : area->left;
    area->right = x1 > area->right ? x1 : area->right;
    area->top = y < area->top ? y : area->top;
    area->bottom = y + 1 > area->bottom ? y + 1 : area->bottom;
}

// Draws the remembered rows of fraction that lie within rows top to bottom - 1: first
// every left part with its pen, then every right part over them with the other, so that each
// pen is selected once. Each row's right part still comes after its left part, as draw_moon
// draws them. Remembers the terminators drawn.
void draw_remembered_rows(HDC dc, double fraction, int top, int bottom)
{
    moon_sweep sweep;
    const RECT& r = painted.rect;
    begin_moon_rows(moon_rect{r.left, r.top, r.right, r.bottom}, fraction, &sweep);
    for (int i = 0; i < painted.offset_count; ++i) {
        painted.terminators[i] = moon_offset_terminator(sweep, painted.offsets[i]);
    }
    painted.left_lit = moon_left_part_lit(fraction);
    painted.painted = true;

    const int saved = SaveDC(dc);
    HPEN white = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HPEN black = CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
    const int cx = sweep.centre_x, cy = sweep.centre_y;
    for (int part = 0; part < 2; ++part) {
        const bool left = part == 0;
        SelectObject(dc, left == painted.left_lit ? white : black);
        for (int i = 0; i < painted.offset_count; ++i) {
            const moon_offset& o = painted.offsets[i];
            // LineTo stops short of its end point, as the rows are measured.
            const int from = left ? cx - o.dx : painted.terminators[i];
            const int to = left ? painted.terminators[i] : cx + o.dx;
            // The row below the centre, then the one above it; the centre row once.
            if (cy + o.dy >= top && cy + o.dy < bottom) {
                MoveToEx(dc, from, cy + o.dy, nullptr);
                LineTo(dc, to, cy + o.dy);
            }
            if (o.dy != 0 && cy - o.dy >= top && cy - o.dy < bottom) {
                MoveToEx(dc, from, cy - o.dy, nullptr);
                LineTo(dc, to, cy - o.dy);
            }
        }
    }
    // Restoring deselects both pens before they are deleted.
    RestoreDC(dc, saved);
    DeleteObject(black);
    DeleteObject(white);
}

}   // namespace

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
    const RECT rect = picture_rect(picture);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(picture, &paint);
    // Nothing of the control to paint: the main window was painted for another reason.
    if (paint.rcPaint.right > paint.rcPaint.left && paint.rcPaint.bottom > paint.rcPaint.top) {
        if (know_offsets(rect)) {
            draw_remembered_rows(dc, phase_fraction, paint.rcPaint.top, paint.rcPaint.bottom);
        } else {
            draw_moon(dc, rect, phase_fraction);
        }
    }
    EndPaint(picture, &paint);
}

void invalidate_moon_changes(HWND window, HWND picture, const RECT& area, double fraction)
{
    const RECT rect = picture_rect(picture);
    RECT changed = {};
    if (!painted.painted || !same_rect(painted.rect, rect) ||
        painted.left_lit != moon_left_part_lit(fraction)) {
        changed = rect;
    } else {
        moon_sweep sweep;
        begin_moon_rows(moon_rect{rect.left, rect.top, rect.right, rect.bottom}, fraction, &sweep);
        for (int i = 0; i < painted.offset_count; ++i) {
            const int before = painted.terminators[i];
            const int now = moon_offset_terminator(sweep, painted.offsets[i]);
            if (now != before) {
                // A row's pixels from its terminator on are the right part's, those before it
                // the left part's (and where the terminator lies left of the row, the one pixel
                // there is the right part's): what changes lies between the two terminators.
                const int x0 = now < before ? now : before;
                const int x1 = now < before ? before : now;
                add_to_area(&changed, sweep.centre_y + painted.offsets[i].dy, x0, x1);
                add_to_area(&changed, sweep.centre_y - painted.offsets[i].dy, x0, x1);
            }
        }
    }
    if (changed.right <= changed.left) {
        return;
    }
    // The main window paints the picture; the rest of the window looks as it did.
    RECT in_window = {area.left + changed.left, area.top + changed.top, area.left + changed.right,
                      area.top + changed.bottom};
    InvalidateRect(window, &in_window, FALSE);
    // The picture's black ground again before it is drawn: just before full and new moon some
    // rows reach one pixel left of the disc, and a later picture may not paint there.
    InvalidateRect(picture, &changed, TRUE);
}

void forget_painted_moon()
{
    painted.offsets_known = false;
    painted.painted = false;
}
