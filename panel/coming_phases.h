// SPDX-License-Identifier: MIT
// The next instant of each phase, for "how long until the full moon".
#pragma once

#include <ctime>

// Indexes of coming_phase_times' result.
enum coming_phase { COMING_FIRST_QUARTER, COMING_FULL_MOON, COMING_LAST_QUARTER, COMING_NEW_MOON };
constexpr int COMING_PHASE_COUNT = 4;

// For each phase, the first instant of it strictly after now: the current lunation's where it is
// still to come, else the next lunation's. Call it after compute_panel(now) or refresh_panel(now):
// the current lunation is the stored panel's. The next lunation comes from compute_panel_values
// for an instant inside it; the stored panel is not touched. A phase that cannot be computed
// (beyond the panel's calendar) gives false in known[k].
void coming_phase_times(std::time_t now, std::time_t times[COMING_PHASE_COUNT],
                        bool known[COMING_PHASE_COUNT]);
