// SPDX-License-Identifier: MIT
// The main window's small handlers: destruction, painting, tracking sizes, system commands and
// the static controls' background.
#include "window/about_text.h"
#include "window/handlers.h"
#include "window/main_window.h"
#include "window/moon_picture.h"
#include "window/tray.h"
#include "window/window_state.h"

LRESULT on_destroy(HWND window, WPARAM wparam, LPARAM lparam)
{
    KillTimer(window, REFRESH_TIMER_ID);
    tray_stop(window);
    DeleteObject(static_background_brush);
    PostQuitMessage(0);
    // The handles die with the window: keep none of them, so that nothing can reach a dead
    // control and a later window starts from the zero state as the first one did.
    static_background_brush = nullptr;
    picture_control = nullptr;
    forget_painted_moon();
    picture_area = RECT{0, 0, 0, 0};
    for (HWND& control : value_controls) {
        control = nullptr;
    }
    window_size = SIZE{0, 0};
    return DefWindowProcA(window, WM_DESTROY, wparam, lparam);
}

LRESULT on_paint(HWND window, WPARAM wparam, LPARAM lparam)
{
    paint_moon(picture_control);
    // The system's handling validates the main window itself.
    return DefWindowProcA(window, WM_PAINT, wparam, lparam);
}

LRESULT on_get_min_max_info(HWND, WPARAM, LPARAM lparam)
{
    // Minimum and maximum equal: the user cannot resize the window. Before WM_CREATE the size is
    // still zero.
    MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lparam);
    info->ptMinTrackSize.x = window_size.cx;
    info->ptMinTrackSize.y = window_size.cy;
    info->ptMaxTrackSize.x = window_size.cx;
    info->ptMaxTrackSize.y = window_size.cy;
    return 0;
}

LRESULT on_sys_command(HWND window, WPARAM wparam, LPARAM lparam)
{
    // Compared whole: the system's own commands keep flags in their low four bits, ours has none.
    if (wparam == ABOUT_COMMAND_ID) {
        MessageBoxA(window, about_text(), about_caption(), MB_OK);
    }
    // Always the system's too, so that moving, minimising and closing work as usual.
    return DefWindowProcA(window, WM_SYSCOMMAND, wparam, lparam);
}

TICK_PATH LRESULT on_ctl_color_static(HWND, WPARAM wparam, LPARAM)
{
    // The text keeps its colour; the brush paints behind it.
    SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
    return reinterpret_cast<LRESULT>(static_background_brush);
}
