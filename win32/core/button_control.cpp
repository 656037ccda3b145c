// SPDX-License-Identifier: MIT
// The built-in class "BUTTON", as much of it as the message box needs: a raised push button with
// its text centred and the thick border of the default button. Clicks are the dialog's to judge.
#include "internal.h"

namespace {

void paint(window* w, HDC dc)
{
    device_context* d = dc_find(dc);
    if (!d) return;
    RECT r = window_client_rect(w);
    std::uint32_t face = colour_to_pixel(GetSysColor(COLOR_BTNFACE));
    std::uint32_t light = colour_to_pixel(GetSysColor(COLOR_BTNHIGHLIGHT));
    std::uint32_t shadow = colour_to_pixel(GetSysColor(COLOR_BTNSHADOW));
    std::uint32_t frame = colour_to_pixel(GetSysColor(COLOR_WINDOWFRAME));
    dc_fill(d, r, face);
    // The default button's black frame, then the raised edge inside it, each one line wide: a
    // pixel at 96 dpi, scaled to the screen's.
    const int n = dpi_scale(1);
    dc_fill(d, RECT{r.left, r.top, r.right, r.top + n}, frame);
    dc_fill(d, RECT{r.left, r.bottom - n, r.right, r.bottom}, frame);
    dc_fill(d, RECT{r.left, r.top, r.left + n, r.bottom}, frame);
    dc_fill(d, RECT{r.right - n, r.top, r.right, r.bottom}, frame);
    dc_fill(d, RECT{r.left + n, r.top + n, r.right - 2 * n, r.top + 2 * n}, light);
    dc_fill(d, RECT{r.left + n, r.top + n, r.left + 2 * n, r.bottom - 2 * n}, light);
    dc_fill(d, RECT{r.left + n, r.bottom - 2 * n, r.right - n, r.bottom - n}, shadow);
    dc_fill(d, RECT{r.right - 2 * n, r.top + n, r.right - n, r.bottom - n}, shadow);
    int tw = font_text_width(w->text.c_str(), int(w->text.size()));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    TextOutA(dc, (r.right - tw) / 2, (r.bottom - font_get_metrics().height) / 2, w->text.c_str(),
             int(w->text.size()));
}

}   // namespace

LRESULT CALLBACK button_proc(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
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
            return 1;
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(handle, &ps);
            paint(w, dc);
            EndPaint(handle, &ps);
            return 0;
        }
        default:
            return DefWindowProcA(handle, message, wparam, lparam);
    }
}
