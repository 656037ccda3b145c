// SPDX-License-Identifier: MIT
#include "term/clock/panel_tick.h"

tick_work tick_panel(std::time_t now, panel_tick_state* state)
{
    // The wall clock has no failed reading: clock_gettime of CLOCK_REALTIME does not fail.
    if (!state->refreshed || tick_work_due(now, false, state->next_refresh) == TICK_FULL_REFRESH) {
        state->next_refresh = next_minute_deadline(now);
        state->refreshed = true;
        refresh_panel(now);
        return TICK_FULL_REFRESH;
    }
    refresh_local_time(now);
    return TICK_LOCAL_TIME;
}
