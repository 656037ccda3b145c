// SPDX-License-Identifier: MIT
// The stored panel: every value and text that the last refresh left, one of each.
#include "panel/panel.h"
#include "panel/panel_state.h"

char panel_text[PANEL_SLOT_COUNT][PANEL_TEXT_WIDTH];
std::time_t panel_time;
double phase_fraction, illuminated_fraction;
int age_whole_days, age_whole_hours, age_whole_minutes;
double lunation_instants[LUNATION_PHASE_COUNT];
std::time_t phase_times[LUNATION_PHASE_COUNT];
panel_known panel_fresh;
