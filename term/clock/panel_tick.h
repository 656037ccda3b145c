// SPDX-License-Identifier: MIT
// The panel's refresh rule as both of the terminal's loops apply it, the live panel's and
// --follow's, so that the terminal ticks as the window does.
#pragma once

#include <ctime>

#include "panel/panel.h"

struct panel_tick_state {
    bool refreshed;             // a full refresh has been done
    std::time_t next_refresh;   // the deadline that the last full refresh set
};

// Takes a wall-clock reading now and the loop's *state (zero before the first tick); does the
// tick's work on the stored panel and gives it: the first tick, and every tick that the panel's
// tick_work_due finds due, is a full refresh (refresh_panel(now), and the deadline moved on);
// any other tick is the local time alone (refresh_local_time(now), which empties the text where
// now cannot be formatted).
tick_work tick_panel(std::time_t now, panel_tick_state* state);
