// SPDX-License-Identifier: MIT
// The nine value texts of the panel, rewritten from one clock reading.
#include <cstdio>

#include "panel/moon_values.h"
#include "panel/panel.h"
#include "panel/panel_state.h"
#include "panel/stamp_text.h"

namespace {

// A formatter's text replaces the slot whole; an empty text (no breakdown) leaves it as it was.
void copy_stamp(int slot, const char* stamp)
{
    if (stamp[0] != '\0') {
        std::snprintf(panel_text[slot], PANEL_TEXT_WIDTH, "%s", stamp);
    }
}

}   // namespace

void refresh_panel(std::time_t now)
{
    compute_panel(now);

    copy_stamp(SLOT_LOCAL_TIME, format_stamp_seconds(panel_time));

    std::tm universal;
    char universal_text[STAMP_TEXT_SIZE];
    if (gmtime_r(&panel_time, &universal) != nullptr &&
        write_stamp(universal_text, STAMP_TEXT_SIZE, universal, false)) {
        copy_stamp(SLOT_UNIVERSAL_TIME, universal_text);
    }

    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        if (panel_fresh.instant[k]) {
            copy_stamp(phase_slot(k), format_stamp(phase_times[k]));
        }
    }

    if (panel_fresh.lit) {
        std::snprintf(panel_text[SLOT_PERCENT], PANEL_TEXT_WIDTH, "%d%% visible",
                      visible_percent(illuminated_fraction));
    }
    if (panel_fresh.age) {
        std::snprintf(panel_text[SLOT_AGE], PANEL_TEXT_WIDTH, "%dd, %dh, %dm", age_whole_days,
                      age_whole_hours, age_whole_minutes);
    }
}
