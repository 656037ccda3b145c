// The main window's module-level storage, one of each, shared by its handlers.
#pragma once

#include <windows.h>

#include <ctime>

#include "panel/panel.h"

// One value control per panel slot, then a null entry that ends the table.
constexpr int VALUE_CONTROL_COUNT = PANEL_SLOT_COUNT + 1;

extern HINSTANCE app_instance;                     // the instance of every child control
extern HWND value_controls[VALUE_CONTROL_COUNT];   // entry k shows panel_text slot k
extern HWND picture_control;                       // the 100 x 100 moon picture
extern HBRUSH static_background_brush;             // the controls' background, WM_CREATE to WM_DESTROY
extern SIZE window_size;                           // outer size in pixels; zero until WM_CREATE sets it
extern std::time_t next_refresh;                   // the full refresh comes at the first tick after it
