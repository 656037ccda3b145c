// SPDX-License-Identifier: MIT
// Varidiv in the panel (--tray): the moon as a status icon with its tooltip and menu, the
// window shown and hidden from it, and a notice at each principal phase.
#pragma once

#include <windows.h>

#include <cstddef>
#include <ctime>

#include "panel/translation.h"

// The status icon's callback message and identifier, and the commands of its menu (their texts
// are shown translated).
constexpr UINT TRAY_CALLBACK_MESSAGE = WM_USER + 1;
constexpr UINT TRAY_ICON_ID = 1;
constexpr UINT_PTR TRAY_SHOW_COMMAND = 201;
constexpr UINT_PTR TRAY_ABOUT_COMMAND = 202;
constexpr UINT_PTR TRAY_QUIT_COMMAND = 203;
constexpr const char* TRAY_SHOW_TEXT = N_("Show window");
constexpr const char* TRAY_ABOUT_TEXT = N_("About");
constexpr const char* TRAY_QUIT_TEXT = N_("Quit");

// The icon's sizes: those panels ask for, and the three smaller ones again at the screen's dpi.
constexpr int TRAY_ICON_SIZE_LIMIT = 9;
constexpr int TRAY_LARGEST_ICON = 128;

// Takes the main window, created and hidden, and whether notices are wanted; adds the icon with
// the panel's present values and sets the hidden window's slow tick. False where the icon cannot
// be added (the window then runs as without --tray).
bool tray_start(HWND window, bool notices);
// Whether the program runs in the panel.
bool tray_running();
// After a tick's work (full refresh or not) at now: the icon, tooltip and notices follow a full
// refresh; then the timer is set for what the window's state needs: each second while it is
// shown, the next full refresh's second while it is hidden.
void tray_after_tick(HWND window, std::time_t now, bool full_refresh);
// Takes now, after a full refresh of the panel at now, and a buffer of size bytes; writes the
// icon's tooltip: "Waxing gibbous, 57% visible", the age, and the next principal phase with its
// local date and time, cut at a whole character where it does not fit.
void write_tooltip(std::time_t now, char* tip, std::size_t size);
// The window's destruction: the icon and its menu go.
void tray_stop(HWND window);

// The main window's handlers of the icon's callback, its menu's commands and the close request.
LRESULT on_tray_callback(HWND window, WPARAM wparam, LPARAM lparam);
LRESULT on_command(HWND window, WPARAM wparam, LPARAM lparam);
LRESULT on_close(HWND window, WPARAM wparam, LPARAM lparam);
