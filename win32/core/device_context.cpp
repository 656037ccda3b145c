// SPDX-License-Identifier: MIT
// Device contexts: a view of a surface with an origin and a clip rectangle, the selected pen and
// brush, the text colour and background mode, and a stack of saved states. Lines and fills.
#include "internal.h"

#include <algorithm>
#include <cstdlib>

// The target must not be null, as its size bounds the clip. The clip is in surface coordinates;
// the origin is not added to it.
TICK_PATH HDC dc_create(dc_kind kind, surface* target, window* owner, int origin_x, int origin_y,
                        const RECT& clip)
{
    std::unique_ptr<gdi_object> o = gdi_spare_dc();
    if (!o) {
        o = std::make_unique<gdi_object>();
        o->kind = GDI_DC;
        o->dc = std::make_unique<device_context>();
    }
    device_context* d = o->dc.get();
    // A spare still holds its last user's values, so each field is set anew from here on.
    d->saved.clear();   // a spare keeps its room for saved states
    d->touched = RECT{};
    d->kind = kind;
    d->target = target;
    d->owner = owner;
    d->origin_x = origin_x;
    d->origin_y = origin_y;
    d->clip = rect_intersect(clip, RECT{0, 0, target->width, target->height});
    d->state.pen = stock_black_pen();
    // The pen's colour as a pixel, kept beside the pen because LineTo draws with it and does not
    // look at the pen; the two must change together.
    d->state.pen_pixel = 0;
    d->state.brush = stock_white_brush();
    d->state.bk_mode = OPAQUE;
    d->state.text_colour = GetSysColor(COLOR_WINDOWTEXT);
    d->state.bk_colour = RGB(255, 255, 255);
    d->state.position = POINT{0, 0};
    return static_cast<HDC>(gdi_add(std::move(o)));
}

TICK_PATH device_context* dc_find(HDC dc)
{
    gdi_object* o = gdi_find(dc, GDI_DC);
    return o ? o->dc.get() : nullptr;
}

TICK_PATH void dc_destroy(HDC dc)
{
    // The lookup checks the kind, so the handle of a pen or brush is left alone.
    if (dc_find(dc)) gdi_remove(dc);
}

TICK_PATH RECT dc_clip(const device_context* dc)
{
    // The surface's size is read again at each use, so the bounds are those it has now, not those
    // at dc_create.
    return rect_intersect(dc->clip, RECT{0, 0, dc->target->width, dc->target->height});
}

TICK_PATH void dc_fill(device_context* dc, const RECT& rect, std::uint32_t pixel,
                       const std::vector<RECT>& holes)
{
    RECT clip = dc_clip(dc);
    // With the origin at (10, 5), {0, 0, 50, 20} becomes {10, 5, 60, 25}; a clip of {0, 0, 40, 40}
    // leaves {10, 5, 40, 25}.
    RECT area = rect_intersect(rect_offset(rect, dc->origin_x, dc->origin_y), clip);
    if (rect_empty(area)) return;
    fill_surface(dc->target, area, clip, pixel, holes);
    dc_touch(dc, area);
}

int WINAPI SaveDC(HDC dc)
{
    device_context* d = dc_find(dc);
    if (!d) return 0;
    // Only the state is copied: the origin and the clip lie outside it, so RestoreDC does not
    // bring them back. The number returned is the new depth, counted from 1.
    d->saved.push_back(d->state);
    return int(d->saved.size());
}

// saved > 0: back to the state that SaveDC numbered so; saved < 0: that many states back.
BOOL WINAPI RestoreDC(HDC dc, int saved)
{
    device_context* d = dc_find(dc);
    if (!d) return FALSE;
    int depth = int(d->saved.size());
    // With three states saved, -1 gives level 3 and -3 gives level 1; -4 gives 0 and is refused.
    int level = saved > 0 ? saved : depth + 1 + saved;
    if (saved == 0 || level < 1 || level > depth) return FALSE;
    d->state = d->saved[std::size_t(level - 1)];
    // The restored state goes too, with those above it: after a return to level 2 of 3 one is
    // left, and the next SaveDC returns 2 again.
    d->saved.resize(std::size_t(level - 1));
    return TRUE;
}

TICK_PATH int WINAPI SetBkMode(HDC dc, int mode)
{
    device_context* d = dc_find(dc);
    if (!d || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = d->state.bk_mode;
    d->state.bk_mode = mode;
    return previous;
}

COLORREF WINAPI SetTextColor(HDC dc, COLORREF colour)
{
    device_context* d = dc_find(dc);
    if (!d) return 0xFFFFFFFF;   // CLR_INVALID
    COLORREF previous = d->state.text_colour;
    // Without its top byte a stored colour cannot equal the 0xFFFFFFFF that reports failure.
    d->state.text_colour = colour & 0x00FFFFFF;
    return previous;
}

BOOL WINAPI MoveToEx(HDC dc, int x, int y, LPPOINT previous)
{
    device_context* d = dc_find(dc);
    if (!d) return FALSE;
    if (previous) *previous = d->state.position;
    d->state.position = POINT{x, y};
    return TRUE;
}

// A line from the current position to (x, y), the end point itself not drawn, in the selected
// pen's colour, one pixel wide; the current position becomes (x, y).
BOOL WINAPI LineTo(HDC dc, int x, int y)
{
    device_context* d = dc_find(dc);
    if (!d) return FALSE;
    std::uint32_t pixel = d->state.pen_pixel;
    int x0 = d->state.position.x + d->origin_x, y0 = d->state.position.y + d->origin_y;
    int x1 = x + d->origin_x, y1 = y + d->origin_y;
    // Set before the early returns below, so that a line wholly clipped away still moves the
    // position.
    d->state.position = POINT{x, y};

    surface* s = d->target;
    const RECT clip = dc_clip(d);
    // Leftwards from 10 to 4 the span is 5 up to but not including 11, so the start is drawn and
    // the end is not. Equal ends give an empty span.
    if (y0 == y1) {
        // A row: one span, the end point left out.
        int from = x0 < x1 ? x0 : x1 + 1, to = x0 < x1 ? x1 : x0 + 1;
        RECT span = rect_intersect(RECT{from, y0, to, y0 + 1}, clip);
        if (!rect_empty(span)) {
            std::uint32_t* row = s->pixels + std::size_t(y0) * std::size_t(s->width);
            fill_pixels(row + span.left, span.right - span.left, pixel);
            dc_touch(d, span);
        }
        return TRUE;
    }
    // The added 1 keeps the box of a vertical line from being empty, which would skip the line.
    RECT box = {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1) + 1, std::max(y0, y1) + 1};
    if (rect_empty(rect_intersect(box, clip))) return TRUE;
    RECT drawn = {};
    // Bresenham's walk, with dy held negative. From (0, 0) to (3, 1) the error starts at 2, and
    // the pixels are (0, 0), (1, 0) and (2, 1); the loop ends on reaching (3, 1).
    int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        // Clipped pixels are still stepped through, so the visible part of a line has the same
        // pixels whatever the clip.
        if (rect_contains(clip, x0, y0)) {
            s->pixels[std::size_t(y0) * std::size_t(s->width) + std::size_t(x0)] = pixel;
            drawn = rect_union(drawn, RECT{x0, y0, x0 + 1, y0 + 1});
        }
        // Taken once, as both tests need the error from before either step changes it.
        int e2 = 2 * error;
        if (e2 >= dy) {
            error += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            error += dx;
            y0 += sy;
        }
    }
    dc_touch(d, drawn);
    return TRUE;
}

TICK_PATH int WINAPI FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    device_context* d = dc_find(dc);
    COLORREF colour;
    // The colour is set only when brush_colour succeeds, so this test must come before its use.
    if (!d || !rect || !brush_colour(brush, &colour)) return 0;
    dc_fill(d, *rect, colour_to_pixel(colour));
    return 1;
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y)
{
    device_context* d = dc_find(dc);
    if (!d) return 0xFFFFFFFF;
    x += d->origin_x;
    y += d->origin_y;
    // Tested after the origin is added, since the clip is in surface coordinates; it also keeps
    // the index below within the pixels.
    if (!rect_contains(dc_clip(d), x, y)) return 0xFFFFFFFF;   // CLR_INVALID
    return pixel_to_colour(
        d->target->pixels[std::size_t(y) * std::size_t(d->target->width) + std::size_t(x)]);
}

int WINAPI GetDeviceCaps(HDC dc, int index)
{
    if (!dc_find(dc)) return 0;
    // The answers describe the whole screen, whichever context asks; the handle is only checked.
    host_rect screen = host_screen();
    switch (index) {
        case HORZRES:
            return screen.width;
        case VERTRES:
            return screen.height;
        case LOGPIXELSX:
        case LOGPIXELSY:
            return layer_dpi();
        default:
            return 0;
    }
}

void dc_release_window(window* w)
{
    // Collected first and destroyed afterwards, so that no context is removed while
    // gdi_for_each_dc is still walking them.
    std::vector<HDC> doomed;
    gdi_for_each_dc([&](HDC dc, device_context* d) {
        if (d->owner == w) doomed.push_back(dc);
    });
    for (HDC dc : doomed) dc_destroy(dc);
}
