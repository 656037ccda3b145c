// SPDX-License-Identifier: MIT
// What the last compute_panel could set, so that refresh_panel rewrites only the slots whose
// values are new and leaves the others as they were. Internal to the panel.
#pragma once

struct panel_freshness {
    bool lit;        // illuminated_fraction: slot 7
    bool age;        // age_whole_days, _hours, _minutes: slot 8
    bool phase[5];   // lunation_instants[k] and phase_times[k]: slot 2 + k
};

extern panel_freshness panel_fresh;
