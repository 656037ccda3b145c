// SPDX-License-Identifier: MIT
#include "window/tick_pace.h"

#include "window/main_window.h"
#include "window/window_state.h"

namespace {

constexpr int SECOND_MS = 1000;
constexpr std::time_t CLOCK_FAILED = -1;

UINT timer_period_ms = REFRESH_PERIOD_MS;   // the refresh timer's period as last set

void set_refresh_timer(HWND window, UINT period_ms)
{
    SetTimer(window, REFRESH_TIMER_ID, period_ms, nullptr);
    timer_period_ms = period_ms;
}

}   // namespace

bool window_can_be_seen(HWND window)
{
    if (!IsWindowVisible(window)) {
        return false;
    }
    HDC dc = GetDC(window);
    RECT box;
    // A failed call gives ERROR, not NULLREGION, so the window then counts as seen and keeps its
    // one-second tick.
    const int kind = GetClipBox(dc, &box);
    ReleaseDC(window, dc);
    return kind != NULLREGION;
}

void pace_refresh_timer(HWND window, std::time_t now, std::time_t wake_wanted)
{
    if (window_can_be_seen(window)) {
        if (timer_period_ms != REFRESH_PERIOD_MS) {
            set_refresh_timer(window, REFRESH_PERIOD_MS);
        }
        return;
    }
    // The full refresh falls one second after the minute begins.
    const std::time_t wake =
        wake_wanted != -1 && wake_wanted < next_refresh + 1 ? wake_wanted : next_refresh + 1;
    // With next_refresh 100, now 70 and no earlier wake, this is 101 - 70 = 31 seconds, a period
    // of 31000 ms.
    std::time_t seconds = wake - now;
    // A wake already past would be negative here and turn huge in the cast to UINT.
    if (now == CLOCK_FAILED || seconds < 1) {
        seconds = 1;
    } else if (seconds > 60) {
        seconds = 60;
    }
    set_refresh_timer(window, UINT(seconds) * SECOND_MS);
}

void pace_refresh_timer_reset()
{
    // Changes only the record; on_create has just called SetTimer with this same period.
    timer_period_ms = REFRESH_PERIOD_MS;
}
