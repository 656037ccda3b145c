// SPDX-License-Identifier: MIT
// The pace of the refresh timer: each second while someone can see the window; while nobody
// can (hidden, iconified, or wholly covered, as the system reports it), the next full refresh's
// second, or an earlier wake that is asked for, and not before.
#pragma once

#include <windows.h>

#include <ctime>

// Whether anyone can see the window: visible, and neither iconified nor wholly covered (its
// device context's clip box is not empty). Minimised where nothing iconifies it, it is seen.
bool window_can_be_seen(HWND window);
// Takes the main window, the tick's instant and an earlier wake wanted while unseen (-1 for
// none); sets the refresh timer's period for the next tick where it changes.
void pace_refresh_timer(HWND window, std::time_t now, std::time_t wake_wanted);
// The timer as the window's creation sets it: one tick a second.
void pace_refresh_timer_reset();
