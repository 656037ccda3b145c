// SPDX-License-Identifier: MIT
// The built-in class "STATIC": text aligned left, centred or right and word-wrapped within the
// control, on the brush that the parent gives for WM_CTLCOLORSTATIC, in the DC's text colour;
// SS_BLACKRECT, a rectangle in the window-frame colour.
//
// New text on one line, left aligned, repaints only the columns that change: from the first
// character that differs to the last, or to the end where the rest moves, with the ink that
// reaches past their cells. Painting clipped to them gives the pixels that painting the whole
// control would give.
#include "internal.h"
#include "text_layout.h"

#include <algorithm>
#include <cstring>

namespace {

// A byte that continues a UTF-8 character rather than beginning one.
inline bool is_continuation(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The default font's width of w's text: measured once for each text and loading of the font.
TICK_PATH int text_width_of(window* w)
{
    if (!font_ready()) return 0;
    if (w->text_width_font != font_generation()) {
        w->text_width = font_text_width(w->text.c_str(), int(w->text.size()));
        w->text_width_font = font_generation();
    }
    return w->text_width;
}

// The part of w's client area that showing next in place of its present text changes. When it
// measures next, *next_width receives its width; else it is left alone. Only the characters
// that differ are measured: the present text's width is known, and both texts begin alike.
TICK_PATH RECT changed_area(window* w, const char* next, int* next_width)
{
    RECT all = window_client_rect(w);
    if ((w->style & SS_TYPEMASK) != SS_LEFT || !font_ready()) return all;
    const char* old = w->text.c_str();
    int old_n = int(w->text.size()), new_n = int(std::strlen(next));
    if (std::memchr(old, '\n', std::size_t(old_n)) || std::memchr(next, '\n', std::size_t(new_n)))
        return all;
    int same = 0;   // the characters that both begin with
    while (same < old_n && same < new_n && old[same] == next[same]) ++same;
    // Both parts end and begin between whole UTF-8 characters, never inside one.
    while (same > 0 && (is_continuation(old[same]) || is_continuation(next[same]))) --same;
    const int old_width = text_width_of(w);
    const int x = old_width - font_text_width(old + same, old_n - same);   // of the beginning
    const int new_width = x + font_text_width(next + same, new_n - same);
    *next_width = new_width;
    if (old_width > all.right || new_width > all.right) return all;   // wrapped
    if (same == old_n && same == new_n) return RECT{};
    // The characters that both end with stay in place when what comes before them is as wide,
    // that is when both texts are.
    int tail = 0;
    if (old_width == new_width)
        while (tail < old_n - same && tail < new_n - same &&
               old[old_n - 1 - tail] == next[new_n - 1 - tail])
            ++tail;
    while (tail > 0 && is_continuation(next[new_n - tail])) --tail;
    int old_left, old_right, new_left, new_right;
    font_text_extent(old + same, old_n - same - tail, &old_left, &old_right);
    font_text_extent(next + same, new_n - same - tail, &new_left, &new_right);
    return RECT{x + std::min(old_left, new_left), 0, x + std::max(old_right, new_right),
                all.bottom};
}

TICK_PATH HBRUSH background_brush(window* w, HDC dc)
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

TICK_PATH void paint_text(window* w, HDC dc)
{
    RECT client = window_client_rect(w);
    HWND handle = w->handle;
    HBRUSH brush = background_brush(w, dc);
    if (!(w = window_find(handle))) return;
    FillRect(dc, &client, brush);
    device_context* d = dc_find(dc);
    if (!d || !font_ready()) return;
    // Left-aligned text that fits one line, ending in a word, is that one line whole.
    const char* text = w->text.c_str();
    int length = int(w->text.size());
    if ((w->style & SS_TYPEMASK) == SS_LEFT && length > 0 && text[length - 1] != ' ' &&
        text[length - 1] != '\t' && !std::memchr(text, '\n', std::size_t(length)) &&
        text_width_of(w) <= client.right) {
        if (client.bottom > 0) font_draw_text(d, 0, 0, text, length);
        return;
    }
    // What the lines need, in one place, so that the visitor holds one reference and its
    // std::function allocates nothing.
    struct line_painter {
        device_context* d;
        DWORD kind;
        RECT client;
        int line_height;
        int y;
    } p = {d, DWORD(w->style & SS_TYPEMASK), client, font_get_metrics().height, 0};
    layout_lines(text, length, client.right, [&p](const char* s, int n, int line_width) {
        if (p.y < p.client.bottom) {
            int x = 0;
            if (p.kind == SS_RIGHT)
                x = p.client.right - line_width;
            else if (p.kind == SS_CENTER)
                x = (p.client.right - line_width) / 2;
            font_draw_text(p.d, x, p.y, s, n);
        }
        p.y += p.line_height;
    });
}

}   // namespace

TICK_PATH LRESULT CALLBACK static_control_proc(HWND handle, UINT message, WPARAM wparam,
                                               LPARAM lparam)
{
    window* w = window_find(handle);
    if (!w) return 0;
    switch (message) {
        case WM_SETTEXT: {
            // The system keeps the text; the control shows anew what changed.
            int width = -1;
            RECT changed =
                changed_area(w, lparam ? reinterpret_cast<const char*>(lparam) : "", &width);
            DefWindowProcA(handle, message, wparam, lparam);
            if (width >= 0) {
                w->text_width = width;
                w->text_width_font = font_generation();
            }
            invalidate(w, changed, true);
            return TRUE;
        }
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
