// SPDX-License-Identifier: MIT
#include "panel/panel_record.h"

#include <cstring>

// Fills a caller's record from the stored panel and adds the phase's name, class and glyph and the
// coming instants. One empty slot makes the whole record incomplete, and the derived fields then
// get fillers. The reading passed in is not compared with panel_time, so the caller must pass that
// of the last refresh.
bool panel_is_complete()
{
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        if (panel_text[slot][0] == '\0') {
            return false;
        }
    }
    return true;
}

void record_panel(std::time_t now, bool south, panel_record* record)
{
    record->time = now;
    std::memcpy(record->text, panel_text, sizeof record->text);
    record->complete = panel_is_complete();
    record->phase_fraction = phase_fraction;
    record->illuminated_fraction = illuminated_fraction;
    record->lit_percent = visible_percent(illuminated_fraction);
    record->age_whole_days = age_whole_days;
    record->age_whole_hours = age_whole_hours;
    record->age_whole_minutes = age_whole_minutes;
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        record->lunation_instants[k] = lunation_instants[k];
        record->phase_times[k] = phase_times[k];
    }

    if (!record->complete) {
        // Nothing of this reading can be shown: no phase and no coming instant to compute.
        record->phase = MOON_NEW;
        // Empty strings rather than null, so a writer can print them unchecked.
        record->phase_title = record->phase_class = record->phase_glyph = "";
        for (int k = 0; k < COMING_PHASE_COUNT; ++k) {
            record->coming[k] = 0;
            record->coming_known[k] = false;
            record->seconds_until[k] = 0;
        }
        // Going on would still yield a name: with all five phase_times at 0, a present-day now
        // gives MOON_WANING_CRESCENT.
        return;
    }
    record->phase = phase_name_at(now, phase_times);
    record->phase_title = phase_title(record->phase);
    record->phase_class = phase_class(record->phase);
    record->phase_glyph = phase_glyph(record->phase, south);

    coming_phase_times(now, record->coming, record->coming_known);
    for (int k = 0; k < COMING_PHASE_COUNT; ++k) {
        // 0 also stands for an unknown instant, so coming_known has to be read first.
        record->seconds_until[k] =
            record->coming_known[k] ? static_cast<std::int64_t>(record->coming[k] - now) : 0;
    }
}
