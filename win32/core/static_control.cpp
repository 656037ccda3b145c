// SPDX-License-Identifier: MIT
// The built-in class "STATIC": text aligned left, centred or right and word-wrapped within the
// control, on the brush that the parent gives for WM_CTLCOLORSTATIC, in the DC's text colour;
// SS_BLACKRECT, a rectangle in the window-frame colour.
#include "internal.h"
#include "text_layout.h"

namespace {

HBRUSH background_brush(window* w, HDC dc)
{
    if (!w->parent) return reinterpret_cast<HBRUSH>(LRESULT(COLOR_BTNFACE + 1));
    LRESULT r = send_message(w->parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                             reinterpret_cast<LPARAM>(w->handle));
    COLORREF unused;
    if (r && brush_colour(reinterpret_cast<HBRUSH>(r), &unused)) return reinterpret_cast<HBRUSH>(r);
    return reinterpret_cast<HBRUSH>(DefWindowProcA(w->parent->handle, WM_CTLCOLORSTATIC,
                                                   reinterpret_cast<WPARAM>(dc),
                                                   reinterpret_cast<LPARAM>(w->handle)));
}

void paint_text(window* w, HDC dc)
{
    RECT client = window_client_rect(w);
    HWND handle = w->handle;
    HBRUSH brush = background_brush(w, dc);
    if (!(w = window_find(handle))) return;
    FillRect(dc, &client, brush);
    device_context* d = dc_find(dc);
    if (!d || !font_ready()) return;
    DWORD kind = w->style & SS_TYPEMASK;
    int line_height = font_get_metrics().height;
    int y = 0;
    layout_lines(w->text.c_str(), int(w->text.size()), client.right,
                 [&](const char* s, int n, int line_width) {
                     if (y < client.bottom) {
                         int x = 0;
                         if (kind == SS_RIGHT)
                             x = client.right - line_width;
                         else if (kind == SS_CENTER)
                             x = (client.right - line_width) / 2;
                         font_draw_text(d, x, y, s, n);
                     }
                     y += line_height;
                 });
}

}   // namespace

LRESULT CALLBACK static_control_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    window* w = window_find(handle);
    if (!w) return 0;
    switch (message) {
        case WM_SETTEXT:
            // The system keeps the text; the control shows it anew.
            DefWindowProcA(handle, message, wparam, lparam);
            invalidate(w, window_client_rect(w), true);
            return TRUE;
        case WM_ERASEBKGND:
            // A rectangle's background is its colour, so that it shows wherever a paint through
            // someone else's BeginPaint leaves it alone; text fills its background as it paints.
            if ((w->style & SS_TYPEMASK) == SS_BLACKRECT)
                dc_fill(dc_find(reinterpret_cast<HDC>(wparam)), window_client_rect(w),
                        colour_to_pixel(GetSysColor(COLOR_WINDOWFRAME)));
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(handle, &ps);
            if ((w->style & SS_TYPEMASK) == SS_BLACKRECT) {
                RECT client = window_client_rect(w);
                dc_fill(dc_find(dc), client, colour_to_pixel(GetSysColor(COLOR_WINDOWFRAME)));
            } else {
                paint_text(w, dc);
            }
            EndPaint(handle, &ps);
            return 0;
        }
        default:
            return DefWindowProcA(handle, message, wparam, lparam);
    }
}
