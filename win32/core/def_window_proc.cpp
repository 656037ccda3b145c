// SPDX-License-Identifier: MIT
// DefWindowProcA: what the system does with a message that a window procedure passes on.
#include "internal.h"

namespace {

// lParam of a keyboard WM_CONTEXTMENU: no point, the menu goes to the window's corner.
constexpr LPARAM KEYBOARD_POINT = -1;

void open_menu_at_corner(window* w)
{
    RECT client = window_client_on_screen(w);
    // Both keyboard routes, SC_KEYMENU and a WM_CONTEXTMENU without a point, pass true here; a
    // menu opened at a given point passes false.
    open_system_menu(w, client.left, client.top, true);
}

LRESULT on_syscommand(window* w, WPARAM command)
{
    // The low four bits of a system command are not part of its number: 0xF063 still counts as
    // SC_CLOSE, 0xF060.
    switch (command & 0xFFF0) {
        case SC_CLOSE:
            // Sent as a message so that the window's own procedure may decline; DestroyWindow
            // follows when it passes WM_CLOSE on.
            send_message(w, WM_CLOSE, 0, 0);
            break;
        case SC_MINIMIZE:
            ShowWindow(w->handle, SW_MINIMIZE);
            break;
        case SC_RESTORE:
            ShowWindow(w->handle, SW_RESTORE);
            break;
        case SC_MOVE:
            if (w->host) host_begin_move(w->host);
            break;
        case SC_KEYMENU:
            if (w->style & WS_SYSMENU) open_menu_at_corner(w);
            break;
        default:
            break;   // sizing and maximizing are not offered: no such window here takes them
    }
    return 0;
}

LRESULT on_context_menu(window* w, LPARAM lparam)
{
    // Climbs one parent at a time while the procedures pass it on: wParam names the child just
    // left, lParam keeps its screen point.
    if (w->parent) return send_message(w->parent, WM_CONTEXTMENU, WPARAM(w->handle), lparam);
    if (!(w->style & WS_SYSMENU)) return 0;
    if (lparam == KEYBOARD_POINT)
        open_menu_at_corner(w);
    else
        open_system_menu(w, short(lparam & 0xFFFF), short((lparam >> 16) & 0xFFFF), false);
    return 0;
}

}   // namespace

// Keys and the right button become WM_SYSCOMMAND or WM_CONTEXTMENU, sent to the window's own
// procedure first; what that passes on comes back here to be carried out.
TICK_PATH LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM wparam, LPARAM lparam)
{
    window* w = window_find(handle);
    if (!w) return 0;
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            // Begun and ended with nothing drawn, since by the Win32 rules this validates the
            // window; otherwise WM_PAINT would keep coming.
            BeginPaint(handle, &ps);
            EndPaint(handle, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return erase_background(w, reinterpret_cast<HDC>(wparam)) ? 1 : 0;
        case WM_SETTEXT:
            w->text = lparam ? reinterpret_cast<const char*>(lparam) : "";
            // font_generation numbers loaded fonts from 1, so 0 matches none of them.
            w->text_width_font = 0;
            if (w->host) host_set_title(w->host, w->text.c_str());
            return TRUE;
        case WM_CLOSE:
            DestroyWindow(handle);
            return 0;
        case WM_SYSCOMMAND:
            return on_syscommand(w, wparam);
        case WM_SYSKEYDOWN:
            if (wparam == VK_F4) return send_message(w, WM_SYSCOMMAND, SC_CLOSE, 0);
            if (wparam == VK_SPACE) return send_message(w, WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return 0;
        case WM_KEYDOWN:
            if (wparam == VK_F10 && key_shift_down())
                return send_message(w, WM_CONTEXTMENU, WPARAM(handle), KEYBOARD_POINT);
            return 0;
        case WM_RBUTTONUP: {
            // From the window's own coordinates to the screen's: a client corner at 200, an origin
            // of 30 and a click at 5 give x = 235.
            RECT client = window_client_on_screen(window_top_level(w));
            POINT o = window_surface_origin(w);
            int x = client.left + o.x + short(lparam & 0xFFFF);
            int y = client.top + o.y + short((lparam >> 16) & 0xFFFF);
            // WORD keeps a negative x out of the upper half: (-10, 20) packs as 0x0014FFF6, and
            // the short casts in on_context_menu read -10 back.
            return send_message(w, WM_CONTEXTMENU, WPARAM(handle),
                                LPARAM(std::uint32_t(WORD(x)) | (std::uint32_t(WORD(y)) << 16)));
        }
        case WM_CONTEXTMENU:
            return on_context_menu(w, lparam);
        case WM_CTLCOLORSTATIC: {
            HDC dc = reinterpret_cast<HDC>(wparam);
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            if (device_context* d = dc_find(dc)) d->state.bk_colour = GetSysColor(COLOR_BTNFACE);
            return LRESULT(COLOR_BTNFACE + 1);   // the system colour brush
        }
        default:
            return 0;
    }
}
