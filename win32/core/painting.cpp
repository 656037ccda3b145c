// SPDX-License-Identifier: MIT
// Invalidation and painting: update rectangles, the order of WM_PAINT, BeginPaint and EndPaint,
// GetDC and ReleaseDC, erasing with the class brush, and presenting what was drawn.
//
// Each window keeps one update rectangle and an erase flag. A parent without WS_CLIPCHILDREN
// hands the invalidated area on to its children. BeginPaint validates, so a child that someone
// else has painted through BeginPaint is not painted again. Erasing leaves visible children
// alone: they paint their own backgrounds.
//
// A top-level window that nobody sees (minimised, or covered by other windows) is neither
// painted nor presented: its update rectangles and unpresented area only grow. When it is seen
// again it is painted once, with everything that became due meanwhile, and presented whole.
#include "internal.h"

namespace {

// GetDC of no window: a device context that measures text and tells the screen, drawing nothing.
surface screen_stand_in;

// False once a search has found nothing to paint, until the next invalidation: the message loop
// asks at every turn, and most turns nothing has changed. Every update rectangle is made by
// invalidate(), and a window becomes visible only through a call that invalidates it.
bool paint_may_be_due = true;
// How many windows have an update rectangle: none, and the search need not run at all (as after
// the one paint that a tick asks for). It never counts too few.
int windows_with_update = 0;
// The window whose update rectangle was the only one when it was made (null if none is known):
// while the count is one and this window's rectangle is not empty, it is the one to paint, and
// the search need not walk the windows before it (a tick invalidates one control).
window* sole_update = nullptr;

// w's ancestors are visible: the search comes down from a top-level window.
TICK_PATH window* first_to_paint(window* w)
{
    if (!(w->style & WS_VISIBLE)) return nullptr;
    if (!rect_empty(w->update)) return w;
    for (window* c : w->children)
        if (window* found = first_to_paint(c)) return found;
    return nullptr;
}

TICK_PATH void end_dc(HDC dc)
{
    device_context* d = dc_find(dc);
    if (!d) return;
    if (d->owner) {
        window* top = window_top_level(d->owner);
        top->unpresented = rect_union(top->unpresented, d->touched);
    }
    dc_destroy(dc);
}

}   // namespace

TICK_PATH void invalidate(window* w, const RECT& area, bool erase)
{
    if (!window_is_visible(w)) return;
    RECT a = rect_intersect(area, window_client_rect(w));
    if (rect_empty(a)) return;
    if (rect_empty(w->update)) sole_update = ++windows_with_update == 1 ? w : nullptr;
    w->update = rect_union(w->update, a);
    paint_may_be_due = true;
    if (erase) w->erase_pending = true;
    if (w->style & WS_CLIPCHILDREN) return;
    for (window* c : w->children) {
        RECT part = rect_intersect(a, c->rect);
        if (!rect_empty(part)) invalidate(c, rect_offset(part, -c->rect.left, -c->rect.top), erase);
    }
}

void invalidate_tree(window* w, bool erase)
{
    invalidate(w, window_client_rect(w), erase);
    for (window* c : w->children) invalidate_tree(c, erase);
}

void erase_now(window* w, bool all)
{
    if (!window_is_visible(w)) return;
    if (w->erase_pending && !rect_empty(w->update)) {
        w->erase_pending = false;
        POINT o = window_surface_origin(w);
        RECT clip = rect_intersect(window_surface_clip(w), rect_offset(w->update, o.x, o.y));
        HDC dc = dc_create(DC_WINDOW, window_top_level(w)->pixels.get(), w, o.x, o.y, clip);
        HWND handle = w->handle;
        send_message(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        end_dc(dc);
        if (!(w = window_find(handle))) return;
    }
    if (all)
        for (window* c : std::vector<window*>(w->children))
            if (window_find(c->handle)) erase_now(c, true);
}

TICK_PATH window* next_window_to_paint()
{
    if (!paint_may_be_due || windows_with_update == 0) return nullptr;
    if (windows_with_update == 1 && sole_update && !rect_empty(sole_update->update)) {
        // The only window to paint: the search would find it where it and its ancestors are
        // visible and its top-level window is seen, and nothing otherwise.
        if (window_is_visible(sole_update) && window_seen(window_top_level(sole_update)))
            return sole_update;
        paint_may_be_due = false;
        return nullptr;
    }
    for (window* w : top_level_windows())
        if (window_seen(w))
            if (window* found = first_to_paint(w)) return found;
    paint_may_be_due = false;
    return nullptr;
}

bool erase_background(window* w, HDC dc)
{
    device_context* d = dc_find(dc);
    COLORREF colour;
    if (!d || !w->cls->background || !brush_colour(w->cls->background, &colour)) return false;
    std::vector<RECT> holes;
    POINT o = window_surface_origin(w);
    for (window* c : w->children)
        if (c->style & WS_VISIBLE) holes.push_back(rect_offset(c->rect, o.x, o.y));
    dc_fill(d, window_client_rect(w), colour_to_pixel(colour), holes);
    return true;
}

void painting_forget(window* w)
{
    if (!rect_empty(w->update)) --windows_with_update;
    w->update = RECT{};
    if (sole_update == w) sole_update = nullptr;
}

void painting_reset()
{
    paint_may_be_due = true;
    windows_with_update = 0;
    sole_update = nullptr;
}

void window_seen_changed(window* top)
{
    if (!window_seen(top)) return;
    timers_due_when_seen(top);
    if (!top->pixels) return;
    paint_may_be_due = true;
    top->unpresented = RECT{0, 0, top->pixels->width, top->pixels->height};
}

TICK_PATH void present_window(window* w)
{
    if (!w->host || rect_empty(w->unpresented) || !window_seen(w)) return;
    RECT r = rect_intersect(w->unpresented, RECT{0, 0, w->pixels->width, w->pixels->height});
    w->unpresented = RECT{};
    if (rect_empty(r)) return;
    host_pixels view = {w->pixels->pixels, w->pixels->width, w->pixels->height, w->pixels->width};
    host_present(w->host, view, host_rect{r.left, r.top, r.right - r.left, r.bottom - r.top});
}

TICK_PATH void present_all()
{
    for (window* w : top_level_windows()) present_window(w);
}

BOOL WINAPI InvalidateRect(HWND handle, const RECT* rect, BOOL erase)
{
    window* w = window_find(handle);
    if (!w) return FALSE;
    invalidate(w, rect ? *rect : window_client_rect(w), erase != FALSE);
    return TRUE;
}

BOOL WINAPI InvalidateRgn(HWND handle, HRGN region, BOOL erase)
{
    window* w = window_find(handle);
    if (!w) return FALSE;
    if (!region) {
        invalidate(w, window_client_rect(w), erase != FALSE);
        return TRUE;
    }
    gdi_object* r = gdi_find(region, GDI_REGION);
    if (!r) return FALSE;
    invalidate(w, r->region, erase != FALSE);
    return TRUE;
}

TICK_PATH HDC WINAPI BeginPaint(HWND handle, LPPAINTSTRUCT paint)
{
    window* w = window_find(handle);
    if (!w || !paint) return nullptr;
    *paint = PAINTSTRUCT{};
    POINT o = window_surface_origin(w);
    RECT update = window_is_visible(w) ? w->update : RECT{};
    bool erase = w->erase_pending && !rect_empty(update);
    if (!rect_empty(w->update)) --windows_with_update;
    w->update = RECT{};
    w->erase_pending = false;
    RECT clip = rect_intersect(window_surface_clip(w), rect_offset(update, o.x, o.y));
    HDC dc = dc_create(DC_PAINT, window_top_level(w)->pixels.get(), w, o.x, o.y, clip);
    paint->hdc = dc;
    paint->rcPaint = update;
    if (erase)
        paint->fErase =
            send_message(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

TICK_PATH BOOL WINAPI EndPaint(HWND handle, const PAINTSTRUCT* paint)
{
    if (!paint) return FALSE;
    device_context* d = dc_find(paint->hdc);
    if (!d || d->kind != DC_PAINT || !d->owner || d->owner->handle != handle) return FALSE;
    end_dc(paint->hdc);
    return TRUE;
}

HDC WINAPI GetDC(HWND handle)
{
    if (!handle || is_desktop(handle)) {
        if (!screen_stand_in.pixels) surface_resize(&screen_stand_in, 1, 1, 0);
        return dc_create(DC_SCREEN, &screen_stand_in, nullptr, 0, 0, RECT{});
    }
    window* w = window_find(handle);
    if (!w) return nullptr;
    POINT o = window_surface_origin(w);
    RECT clip = window_is_visible(w) || !w->parent ? window_surface_clip(w) : RECT{};
    return dc_create(DC_WINDOW, window_top_level(w)->pixels.get(), w, o.x, o.y, clip);
}

int WINAPI GetClipBox(HDC dc, LPRECT rect)
{
    device_context* d = dc_find(dc);
    if (!d || !rect) return 0;   // ERROR
    RECT clip = dc_clip(d);
    if (d->owner && !window_seen(window_top_level(d->owner))) clip = RECT{};
    if (rect_empty(clip)) {
        *rect = RECT{};
        return NULLREGION;
    }
    *rect = RECT{clip.left - d->origin_x, clip.top - d->origin_y, clip.right - d->origin_x,
                 clip.bottom - d->origin_y};
    return SIMPLEREGION;
}

int WINAPI ReleaseDC(HWND, HDC dc)
{
    device_context* d = dc_find(dc);
    if (!d || (d->kind != DC_WINDOW && d->kind != DC_SCREEN)) return 0;
    end_dc(dc);
    return 1;
}
