// SPDX-License-Identifier: MIT
// The one-second tick: the local time every second, everything once a minute.
#include <ctime>

#include "panel/panel.h"
#include "window/handlers.h"
#include "window/main_window.h"
#include "window/moon_picture.h"
#include "window/tick_pace.h"
#include "window/tray.h"
#include "window/window_state.h"

namespace {

constexpr std::time_t CLOCK_FAILED = -1;   // what time() returns when it cannot read the clock

// The whole panel for now: new deadline, new values, the picture and every value control.
void refresh_everything(HWND window, std::time_t now)
{
    next_refresh = next_minute_deadline(now);
    refresh_panel(now);
    // The picture where its pixels change; the rest of the window, labels included, looks as it
    // did, and each value control repaints what its new text changes.
    invalidate_moon_changes(window, picture_control, picture_area, phase_fraction);
    // The table ends at the first null entry: entry 9 always, or a control that was not created.
    for (int k = 0; value_controls[k] != nullptr; ++k) {
        SetWindowTextA(value_controls[k], panel_text[k]);
    }
}

}   // namespace

TICK_PATH LRESULT on_timer(HWND window, WPARAM wparam, LPARAM lparam)
{
    if (wparam == REFRESH_TIMER_ID) {
        const std::time_t now = std::time(nullptr);
        // -1 is time()'s failure, no instant: every text stays as it is, and the next good
        // reading is shown (with the full refresh if it is due by then).
        const tick_work work = tick_work_due(now, now == CLOCK_FAILED, next_refresh);
        switch (work) {
            case TICK_NOTHING:
                break;
            case TICK_FULL_REFRESH:
                refresh_everything(window, now);
                break;
            case TICK_LOCAL_TIME:
                refresh_local_time(now);
                SetWindowTextA(value_controls[SLOT_LOCAL_TIME], panel_text[SLOT_LOCAL_TIME]);
                break;
        }
        // In the panel: the icon and tooltip after a full refresh, and the pace of the ticks.
        tray_after_tick(window, now, work == TICK_FULL_REFRESH);
        // Out of it: nothing to tick while nobody can see the window but the minute's refresh.
        if (!tray_running()) {
            pace_refresh_timer(window, now, -1);
        }
    }
    return DefWindowProcA(window, WM_TIMER, wparam, lparam);
}
