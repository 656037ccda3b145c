// SPDX-License-Identifier: MIT
#include "term/coming_phases.h"

#include "panel/panel.h"

void coming_phase_times(std::time_t now, std::time_t times[COMING_PHASE_COUNT],
                        bool known[COMING_PHASE_COUNT])
{
    // phase_times[1..4] are this lunation's first quarter, full moon, last quarter and next new
    // moon, in the order of coming_phase.
    bool all_ahead = true;
    for (int k = 0; k < COMING_PHASE_COUNT; ++k) {
        times[k] = phase_times[k + 1];
        known[k] = phase_times[k + 1] > now;
        all_ahead = all_ahead && known[k];
    }
    if (all_ahead) {
        return;
    }

    // A day after this lunation's next new moon lies inside the next lunation, before its first
    // quarter (about a week later).
    const std::time_t next_new_moon = phase_times[4];
    if (next_new_moon > now) {
        compute_panel(next_new_moon + 86400);
    } else {
        // The next new moon falls within the second of now (its seconds are truncated): the
        // lunation after it is the next one.
        compute_panel(now + 86400);
    }
    for (int k = 0; k < COMING_PHASE_COUNT; ++k) {
        if (!known[k] && phase_times[k + 1] > now) {
            times[k] = phase_times[k + 1];
            known[k] = true;
        }
    }
    compute_panel(now);
}
