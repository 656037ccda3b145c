// SPDX-License-Identifier: MIT
#include "window/window_state.h"

// Defines the window's shared state, which static storage zeroes, so every handle starts null.
HINSTANCE app_instance;
HWND value_controls[VALUE_CONTROL_COUNT];
HWND picture_control;
RECT picture_area;
HBRUSH static_background_brush;
SIZE window_size;
std::time_t next_refresh;
