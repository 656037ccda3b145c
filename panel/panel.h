// SPDX-License-Identifier: MIT
// Panel values: one clock reading turned into the nine value texts of the panel, the phase
// fraction of the picture and the deadline of the next full refresh. All storage is module-level,
// zero until the first refresh, and overwritten whole by each refresh.
#pragma once

#include <ctime>

constexpr int PANEL_SLOT_COUNT = 9;
constexpr int PANEL_TEXT_WIDTH = 30;   // characters per slot, terminator included

// Slot k belongs to row_labels[k]: local time, universal time, the five phase instants in local
// time, the lit percentage, the moon's age.
extern char panel_text[PANEL_SLOT_COUNT][PANEL_TEXT_WIDTH];
extern const char* const row_labels[PANEL_SLOT_COUNT + 1];   // ends with nullptr
extern const char* const month_names[12];

extern std::time_t panel_time;   // clock reading of the last full refresh
extern double phase_fraction, illuminated_fraction;
extern int age_whole_days, age_whole_hours, age_whole_minutes;
extern double lunation_instants[5];   // Julian dates, last new moon .. next new moon
extern std::time_t phase_times[5];    // the same instants in whole seconds

// Sets every value of the panel for now, but not the texts.
void compute_panel(std::time_t now);
// compute_panel, then all nine texts.
void refresh_panel(std::time_t now);
// The start of the local minute that follows now.
std::time_t next_minute_deadline(std::time_t now);
// t in local time as "05 Jul 1997 12:30:20" / "05 Jul 1997 12:30", in one shared buffer that the
// next call of either overwrites. Empty where t cannot be broken down.
const char* format_stamp_seconds(std::time_t t);
const char* format_stamp(std::time_t t);
