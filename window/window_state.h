// SPDX-License-Identifier: MIT
// The main window's module-level storage, one of each, shared by its handlers.
#pragma once

#include <windows.h>

#include <ctime>

#include "panel/panel.h"

// One value control per panel slot, then a null entry that ends the table.
constexpr int VALUE_CONTROL_COUNT = PANEL_SLOT_COUNT + 1;

extern HINSTANCE app_instance;                     // the instance of every child control
extern HWND value_controls[VALUE_CONTROL_COUNT];   // entry k shows panel_text slot k
extern HWND picture_control;                       // the moon picture, its side scaled to the dpi
// The picture's place in the main window's client area; empty until WM_CREATE sets it.
extern RECT picture_area;
// The controls' background, from WM_CREATE to WM_DESTROY.
extern HBRUSH static_background_brush;
// The outer size in pixels, width then height; zero until WM_CREATE sets it.
extern SIZE window_size;
// The next full refresh comes at the first tick whose clock reading is later than this.
extern std::time_t next_refresh;
