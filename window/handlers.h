// SPDX-License-Identifier: MIT
// The main window's message handlers, one for each message that it acts on. Each takes the
// message's window and parameters and returns the message's result, having passed the message on
// to DefWindowProcA itself where the message is also the system's.
#pragma once

#include <windows.h>

LRESULT on_create(HWND window, WPARAM wparam, LPARAM lparam);
LRESULT on_destroy(HWND window, WPARAM wparam, LPARAM lparam);
LRESULT on_paint(HWND window, WPARAM wparam, LPARAM lparam);
LRESULT on_get_min_max_info(HWND window, WPARAM wparam, LPARAM lparam);
LRESULT on_sys_command(HWND window, WPARAM wparam, LPARAM lparam);
LRESULT on_timer(HWND window, WPARAM wparam, LPARAM lparam);
LRESULT on_ctl_color_static(HWND window, WPARAM wparam, LPARAM lparam);
