// SPDX-License-Identifier: MIT
#include "window/handlers.h"
#include "window/main_window.h"
#include "window/tray.h"

// Routes each message of the main window to its handler and returns the handler's result as the
// procedure's own. A message without a case goes to DefWindowProcA with its parameters unchanged.
// WM_GETMINMAXINFO can arrive before WM_CREATE, so its handler must cope with window state that
// on_create has not yet filled in.
TICK_PATH LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
        case WM_CREATE:
            return on_create(window, wparam, lparam);
        case WM_DESTROY:
            return on_destroy(window, wparam, lparam);
        case WM_PAINT:
            return on_paint(window, wparam, lparam);
        case WM_GETMINMAXINFO:
            return on_get_min_max_info(window, wparam, lparam);
        case WM_SYSCOMMAND:
            return on_sys_command(window, wparam, lparam);
        case WM_TIMER:
            return on_timer(window, wparam, lparam);
        case WM_CTLCOLORSTATIC:
            return on_ctl_color_static(window, wparam, lparam);
        case WM_CLOSE:
            return on_close(window, wparam, lparam);
        case WM_COMMAND:
            return on_command(window, wparam, lparam);
        case TRAY_CALLBACK_MESSAGE:
            return on_tray_callback(window, wparam, lparam);
        default:
            return DefWindowProcA(window, message, wparam, lparam);
    }
}
