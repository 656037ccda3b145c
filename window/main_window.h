// SPDX-License-Identifier: MIT
// The main window: its class and procedure, the identifiers and texts that it uses, and the
// placement on the screen.
#pragma once

#include <windows.h>

#include "panel/translation.h"

constexpr const char* MAIN_CLASS_NAME = "varidiv";
constexpr const char* MAIN_WINDOW_TITLE = "Varidiv";
constexpr DWORD MAIN_WINDOW_STYLE = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;

constexpr UINT_PTR REFRESH_TIMER_ID = 100;
constexpr UINT REFRESH_PERIOD_MS = 1000;
// The About item's system-menu command. The same number as the timer's; the two never meet.
constexpr UINT_PTR ABOUT_COMMAND_ID = 100;
// The About item's text in English, its A underlined to choose it; on_create inserts it
// translated.
constexpr const char* ABOUT_ITEM_TEXT = N_("&About Varidiv");

// The window procedure of the class "varidiv": hands each message to its handler.
LRESULT CALLBACK main_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// Moves window, keeping its size: centred horizontally on the screen and vertically within the
// screen's upper three quarters, kept inside both. Only the reference's (the desktop window's)
// top-left corner is used.
void center_on_desktop(HWND window, HWND reference);

// size->cx = right - left + 1 and size->cy = bottom - top + 1: one more than the width and height.
void rect_extent(const RECT& rect, SIZE* size);
