// SPDX-License-Identifier: MIT
// Where windows are and how big: showing and hiding, moving and sizing within the tracking sizes
// that WM_GETMINMAXINFO reports, window and client rectangles, the desktop window.
#include "internal.h"

#include <algorithm>

namespace {

// The desktop window is no window of ours: it only stands for the screen.
HWND const DESKTOP = reinterpret_cast<HWND>(std::uintptr_t(0x10008));

// The smallest frame a user can size a window to, as Windows' SM_CXMINTRACK and SM_CYMINTRACK.
constexpr int MIN_TRACK_WIDTH = 112;
constexpr int MIN_TRACK_HEIGHT = 27;

void set_size(window* w, int width, int height)
{
    if (window_tracks_size(w)) {
        MINMAXINFO mm = window_minmax(w);
        width = std::clamp<int>(width, mm.ptMinTrackSize.x,
                                std::max(mm.ptMinTrackSize.x, mm.ptMaxTrackSize.x));
        height = std::clamp<int>(height, mm.ptMinTrackSize.y,
                                 std::max(mm.ptMinTrackSize.y, mm.ptMaxTrackSize.y));
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == w->rect.right - w->rect.left && height == w->rect.bottom - w->rect.top) return;
    if (w->parent && window_is_visible(w)) invalidate(w->parent, w->rect, true);
    w->rect.right = w->rect.left + width;
    w->rect.bottom = w->rect.top + height;
    if (!w->parent) {
        RECT client = window_client_on_screen(w);
        surface_resize(w->pixels.get(), client.right - client.left, client.bottom - client.top,
                       colour_to_pixel(GetSysColor(COLOR_WINDOW)));
        w->unpresented =
            rect_intersect(w->unpresented, RECT{0, 0, w->pixels->width, w->pixels->height});
    }
    invalidate_tree(w, true);
}

void set_position(window* w, int x, int y)
{
    if (x == w->rect.left && y == w->rect.top) return;
    if (w->parent && window_is_visible(w)) invalidate(w->parent, w->rect, true);
    w->rect = rect_offset(w->rect, x - w->rect.left, y - w->rect.top);
    if (w->parent) invalidate_tree(w, true);
}

void place_on_host(window* w)
{
    if (!w->host) return;
    RECT client = window_client_on_screen(w);
    host_place_window(w->host, client.left, client.top, w->pixels->width, w->pixels->height);
    // At a new size the host's memory is new too.
    surface_lend(w->pixels.get(), host_window_pixels(w->host));
}

}   // namespace

bool window_tracks_size(const window* w)
{
    return !w->parent && ((w->style & WS_THICKFRAME) || !(w->style & WS_POPUP));
}

MINMAXINFO window_minmax(window* w)
{
    host_rect screen = host_screen();
    int b = frame_border(w->style);
    MINMAXINFO mm = {};
    mm.ptMaxSize = POINT{screen.width + 2 * b, screen.height + 2 * b};
    mm.ptMaxPosition = POINT{-b, -b};
    mm.ptMinTrackSize = POINT{MIN_TRACK_WIDTH, MIN_TRACK_HEIGHT};
    mm.ptMaxTrackSize = POINT{screen.width + 2 * b, screen.height + 2 * b};
    send_message(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    return mm;
}

bool window_fixed_size(window* w)
{
    if (!(w->style & WS_THICKFRAME)) return true;
    MINMAXINFO mm = window_minmax(w);
    return mm.ptMinTrackSize.x == mm.ptMaxTrackSize.x && mm.ptMinTrackSize.y == mm.ptMaxTrackSize.y;
}

void window_enable(window* w, bool enabled)
{
    w->enabled = enabled;
    if (enabled)
        w->style &= ~DWORD(WS_DISABLED);
    else
        w->style |= WS_DISABLED;
}

// The host moved a top-level window: its client area now begins at (x, y) on the screen.
void window_moved_by_host(window* w, int x, int y)
{
    RECT client = window_client_on_screen(w);
    w->rect = rect_offset(w->rect, x - client.left, y - client.top);
}

BOOL WINAPI ShowWindow(HWND handle, int show)
{
    window* w = window_find(handle);
    if (!w) return FALSE;
    bool was_visible = (w->style & WS_VISIBLE) != 0;
    if (show == SW_HIDE) {
        if (!was_visible) return FALSE;
        if (w->parent && window_is_visible(w->parent)) invalidate(w->parent, w->rect, true);
        w->style &= ~DWORD(WS_VISIBLE);
        if (w->host) host_show_window(w->host, false);
        return TRUE;
    }
    bool minimize = show == SW_MINIMIZE || show == SW_SHOWMINIMIZED || show == SW_SHOWMINNOACTIVE;
    w->style |= WS_VISIBLE;
    if (!was_visible) {
        if (w->host) host_show_window(w->host, true);
        // The window and its children are erased at once, so the first WM_PAINT finds no erase
        // pending and nothing erases over a child's painting later.
        invalidate_tree(w, true);
        erase_now(w, true);
    }
    if (!w->parent) {
        if (minimize && !w->minimized) {
            w->minimized = true;
            w->style |= WS_MINIMIZE;
            if (w->host) host_iconify(w->host);
        } else if (!minimize && w->minimized && (show == SW_RESTORE || show == SW_SHOWNORMAL)) {
            w->minimized = false;
            w->iconic = false;
            w->style &= ~DWORD(WS_MINIMIZE);
            window_seen_changed(w);
            if (w->host) host_show_window(w->host, true);
        }
    }
    return was_visible ? TRUE : FALSE;
}

BOOL WINAPI SetWindowPos(HWND handle, HWND, int x, int y, int width, int height, UINT flags)
{
    window* w = window_find(handle);
    if (!w) return FALSE;
    if (!(flags & SWP_NOSIZE)) set_size(w, width, height);
    if (!(flags & SWP_NOMOVE)) set_position(w, x, y);
    if (!w->parent && (flags & (SWP_NOSIZE | SWP_NOMOVE)) != (SWP_NOSIZE | SWP_NOMOVE))
        place_on_host(w);
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND handle, LPRECT rect)
{
    if (!rect) return FALSE;
    if (handle == DESKTOP) {
        host_rect s = host_screen();
        *rect = RECT{s.x, s.y, s.x + s.width, s.y + s.height};
        return TRUE;
    }
    window* w = window_find(handle);
    if (!w) return FALSE;
    *rect = w->rect;
    // A child's rectangle is given on the screen, as for every window.
    for (window* p = w->parent; p; p = p->parent) {
        RECT origin = p->parent ? p->rect : window_client_on_screen(p);
        *rect = rect_offset(*rect, origin.left, origin.top);
    }
    return TRUE;
}

BOOL WINAPI GetClientRect(HWND handle, LPRECT rect)
{
    if (!rect) return FALSE;
    if (handle == DESKTOP) {
        host_rect s = host_screen();
        *rect = RECT{0, 0, s.width, s.height};
        return TRUE;
    }
    window* w = window_find(handle);
    if (!w) return FALSE;
    *rect = window_client_rect(w);
    return TRUE;
}

HWND WINAPI GetDesktopWindow(void)
{
    return DESKTOP;
}

bool is_desktop(HWND handle)
{
    return handle == DESKTOP;
}

BOOL WINAPI IsWindowVisible(HWND handle)
{
    window* w = window_find(handle);
    return w && window_is_visible(w) ? TRUE : FALSE;
}

BOOL WINAPI IsIconic(HWND handle)
{
    window* w = window_find(handle);
    return w && w->minimized ? TRUE : FALSE;
}

// The layer's windows are one program's: the one it names is active once it is shown (a window
// manager gives the focus to a window that it maps), so there is nothing more to do here.
BOOL WINAPI SetForegroundWindow(HWND handle)
{
    return window_find(handle) ? TRUE : FALSE;
}
