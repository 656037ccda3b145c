// SPDX-License-Identifier: MIT
// The nine value texts of the panel, rewritten from one clock reading, and the forms of the
// percentage's and the age's texts.
#include "panel/decimal_text.h"
#include "panel/moon_values.h"
#include "panel/panel.h"
#include "panel/panel_language.h"
#include "panel/panel_state.h"
#include "panel/stamp_text.h"

namespace {

// A formatter's text replaces the slot whole; an empty text (no breakdown) leaves it as it was.
void copy_stamp(int slot, const char* stamp)
{
    if (stamp[0] != '\0') {
        text_writer w = begin_text(panel_text[slot], PANEL_TEXT_WIDTH);
        add_text(&w, stamp);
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
        write_percent_text(visible_percent(illuminated_fraction), panel_text[SLOT_PERCENT]);
    }
    if (panel_fresh.age) {
        write_age_text(age_whole_days, age_whole_hours, age_whole_minutes, panel_text[SLOT_AGE]);
    }
}

void write_percent_text(int percent, char out[PANEL_TEXT_WIDTH])
{
    text_writer w = begin_text(out, PANEL_TEXT_WIDTH);
    const long long numbers[1] = {percent};
    add_form(&w, percent_form(), numbers, 1);
}

void write_age_text(int days, int hours, int minutes, char out[PANEL_TEXT_WIDTH])
{
    text_writer w = begin_text(out, PANEL_TEXT_WIDTH);
    const long long numbers[3] = {days, hours, minutes};
    add_form(&w, age_form(), numbers, 3);
}

TICK_PATH void refresh_local_time(std::time_t now)
{
    text_writer w = begin_text(panel_text[SLOT_LOCAL_TIME], PANEL_TEXT_WIDTH);
    add_text(&w, format_stamp_seconds(now));
}
