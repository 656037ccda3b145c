// SPDX-License-Identifier: MIT
// One reading of the stored panel as a record: its values and texts, the phase's name, class and
// glyph, and the coming instant of each phase with the seconds until it. Every writer of a front
// end (the terminal's rows, JSON, template and status-bar line; a tooltip) formats this record
// and computes nothing of its own.
#pragma once

#include <cstdint>
#include <ctime>

#include "panel/coming_phases.h"
#include "panel/panel.h"
#include "panel/phase_name.h"

struct panel_record {
    std::time_t time;                                // the clock reading of the refresh
    char text[PANEL_SLOT_COUNT][PANEL_TEXT_WIDTH];   // panel_text, by panel_slot
    bool complete;   // every text written; false before the first refresh that could be computed
    double phase_fraction, illuminated_fraction;
    int lit_percent;   // visible_percent(illuminated_fraction), the number that SLOT_PERCENT shows
    int age_whole_days, age_whole_hours, age_whole_minutes;
    double lunation_instants[LUNATION_PHASE_COUNT];   // Julian dates, by lunation_phase
    std::time_t phase_times[LUNATION_PHASE_COUNT];    // the same instants in whole seconds
    moon_phase_name phase;                            // phase_name_at(time, phase_times)
    const char* phase_title;                          // "Waxing gibbous"
    const char* phase_class;                          // "waxing-gibbous"
    const char* phase_glyph;                          // mirrored where the record is for the south
    std::time_t coming[COMING_PHASE_COUNT];           // coming_phase_times(time), by coming_phase
    bool coming_known[COMING_PHASE_COUNT];            // false where it cannot be computed
    std::int64_t seconds_until[COMING_PHASE_COUNT];   // coming[k] - time where known, else 0
};

// True when every one of the nine texts has been written, which a refresh does for every
// instant that the panel can compute; a refresh for an instant beyond its calendar leaves them
// as they were, empty before the first.
bool panel_is_complete();

// Takes the clock reading now of the last refresh_panel and south (the glyph mirrored left to
// right, as the moon is seen from the southern hemisphere); fills *record from the stored panel,
// computing the phase's name and the coming phases once. Where the panel is not complete, the
// phase's texts are empty and no coming instant is known. The stored panel is not changed.
void record_panel(std::time_t now, bool south, panel_record* record);
