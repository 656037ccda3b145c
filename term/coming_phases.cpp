// SPDX-License-Identifier: MIT
#include "term/coming_phases.h"

#include "panel/panel.h"

void coming_phase_times(std::time_t now, std::time_t times[COMING_PHASE_COUNT],
                        bool known[COMING_PHASE_COUNT])
{
    // Coming phase k is lunation phase k + 1: this lunation's first quarter, full moon, last
    // quarter and next new moon, in the order of coming_phase.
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
    const std::time_t next_new_moon = phase_times[PHASE_NEXT_NEW_MOON];
    panel_values next;
    if (next_new_moon > now) {
        compute_panel_values(next_new_moon + 86400, &next);
    } else {
        // The next new moon falls within the second of now (its seconds are truncated): the
        // lunation after it is the next one.
        compute_panel_values(now + 86400, &next);
    }
    for (int k = 0; k < COMING_PHASE_COUNT; ++k) {
        if (!known[k] && next.known.instant[k + 1] && next.phase_times[k + 1] > now) {
            times[k] = next.phase_times[k + 1];
            known[k] = true;
        }
    }
}
