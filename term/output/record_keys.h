// SPDX-License-Identifier: MIT
// The names that the printed outputs give the record's texts and coming phases: the keys of the
// JSON object and the fields of the template name the same thing the same way.
#pragma once

#include "panel/coming_phases.h"
#include "panel/panel.h"

// The name of each text of the record, by panel_slot.
inline constexpr const char* SLOT_KEYS[PANEL_SLOT_COUNT] = {
    "local_time",   "universal_time", "last_new_moon", "first_quarter", "full_moon",
    "last_quarter", "next_new_moon",  "phase",         "age_of_moon",
};

// The name of the time left until each coming phase, by coming_phase.
inline constexpr const char* UNTIL_KEYS[COMING_PHASE_COUNT] = {
    "until_first_quarter",
    "until_full",
    "until_last_quarter",
    "until_new",
};

// The lit percentage alone, as a whole number.
inline constexpr const char* PERCENT_KEY = "illuminated_percent";
