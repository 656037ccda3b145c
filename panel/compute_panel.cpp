// SPDX-License-Identifier: MIT
// The stored panel's values for one clock reading.
#include "panel/panel.h"
#include "panel/panel_state.h"

// Fills a local record through compute_panel_values, then copies into the module's variables only
// the values whose known flag is set, so the others keep their earlier contents. The flags go to
// panel_fresh, which refresh_panel reads afterwards to choose the slots to rewrite.
void compute_panel(std::time_t now)
{
    panel_values values;
    compute_panel_values(now, &values);

    panel_time = now;
    panel_fresh = values.known;
    if (values.known.phase) {
        phase_fraction = values.phase_fraction;
    }
    if (values.known.lit) {
        illuminated_fraction = values.illuminated_fraction;
    }
    if (values.known.age) {
        age_whole_days = values.age_whole_days;
        age_whole_hours = values.age_whole_hours;
        age_whole_minutes = values.age_whole_minutes;
    }
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        if (values.known.instant[k]) {
            lunation_instants[k] = values.lunation_instants[k];
            phase_times[k] = values.phase_times[k];
        }
    }
}
