// SPDX-License-Identifier: MIT
#include "panel/coming_phases.h"

#include "panel/panel.h"

namespace {

// Coming phase k is lunation phase k + 1: this lunation's first quarter, full moon, last quarter
// and next new moon, in the order of coming_phase.
constexpr int lunation_phase_of(int coming)
{
    return PHASE_FIRST_QUARTER + coming;
}

}   // namespace

void coming_phase_times(std::time_t now, std::time_t times[COMING_PHASE_COUNT],
                        bool known[COMING_PHASE_COUNT])
{
    bool all_ahead = true;
    for (int k = 0; k < COMING_PHASE_COUNT; ++k) {
        times[k] = phase_times[lunation_phase_of(k)];
        known[k] = phase_times[lunation_phase_of(k)] > now;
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
        const int phase = lunation_phase_of(k);
        if (!known[k] && next.known.instant[phase] && next.phase_times[phase] > now) {
            times[k] = next.phase_times[phase];
            known[k] = true;
        }
    }
}
