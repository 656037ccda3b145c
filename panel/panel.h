// SPDX-License-Identifier: MIT
// Panel values: one clock reading turned into the nine value texts of the panel, the phase
// fraction of the picture and the deadline of the next full refresh, with the rule for when a
// full refresh is due. The stored panel is module-level, zero until the first refresh, and
// overwritten by each refresh; compute_panel_values gives the same values into a caller's record
// without touching it.
#pragma once

#include <ctime>

#include "ephemeris/lunation.h"   // lunation_phase, the order of the five phase instants

// The nine slots of the panel in row order: row_labels[slot] names panel_text[slot].
enum panel_slot {
    SLOT_LOCAL_TIME,       // "05 Jul 1997 12:30:20", local time to the second
    SLOT_UNIVERSAL_TIME,   // "05 Jul 1997 16:30", universal time to the minute
    SLOT_LAST_NEW_MOON,    // the five phase instants in local time, "05 Jul 1997 12:30":
    SLOT_FIRST_QUARTER,    // phase_slot(phase) for lunation_phase phase
    SLOT_FULL_MOON,
    SLOT_LAST_QUARTER,
    SLOT_NEXT_NEW_MOON,
    SLOT_PERCENT,   // the lit percentage, "57% visible"
    SLOT_AGE,       // the moon's age, "14d, 18h, 0m"
};
constexpr int PANEL_SLOT_COUNT = SLOT_AGE + 1;
constexpr int PANEL_TEXT_WIDTH = 48;   // bytes of UTF-8 per slot, terminator included

// Takes a lunation_phase; gives the slot that shows that instant.
constexpr int phase_slot(int phase)
{
    return SLOT_LAST_NEW_MOON + phase;
}

// The stored panel, set by compute_panel and refresh_panel.
extern char panel_text[PANEL_SLOT_COUNT][PANEL_TEXT_WIDTH];
// In English, the catalogs' source texts; panel_label (panel_language.h) gives them translated.
extern const char* const row_labels[PANEL_SLOT_COUNT + 1];   // ends with nullptr

extern std::time_t panel_time;   // clock reading of the last full refresh
extern double phase_fraction, illuminated_fraction;
extern int age_whole_days, age_whole_hours, age_whole_minutes;
extern double lunation_instants[LUNATION_PHASE_COUNT];   // Julian dates, by lunation_phase
extern std::time_t phase_times[LUNATION_PHASE_COUNT];    // the same instants in whole seconds

// Which of panel_values' values could be computed.
struct panel_known {
    bool phase;                           // phase_fraction
    bool lit;                             // illuminated_fraction
    bool age;                             // age_whole_days, _hours, _minutes
    bool instant[LUNATION_PHASE_COUNT];   // lunation_instants[k] and phase_times[k]
};

// The panel's values for one clock reading. A value whose known flag is false is zero.
struct panel_values {
    std::time_t time;              // the clock reading
    double phase_fraction;         // 0 new, 0.25 first quarter, 0.5 full, 0.75 last quarter, 1
    double illuminated_fraction;   // lit fraction of the disc, 0..1
    int age_whole_days;            // 0..29
    int age_whole_hours;           // 0..23
    int age_whole_minutes;         // 0..59
    double lunation_instants[LUNATION_PHASE_COUNT];   // Julian dates, by lunation_phase
    std::time_t phase_times[LUNATION_PHASE_COUNT];    // the same, truncated to whole seconds
    panel_known known;
};

// Takes a clock reading now; fills *values with the moon's values for it, the lunation that
// contains it and which of them could be computed (none where now has no universal breakdown
// or lies beyond the ephemeris's calendar). Writes no module storage.
void compute_panel_values(std::time_t now, panel_values* values);
// Takes a clock reading now; stores compute_panel_values(now) in the panel's values, except that
// a value that could not be computed keeps what the last refresh gave it. The texts stay.
void compute_panel(std::time_t now);
// Takes a clock reading now; compute_panel, then the nine texts. A text whose value could not be
// computed, or that cannot be formatted, stays as it was.
void refresh_panel(std::time_t now);
// Takes a clock reading now; slot SLOT_LOCAL_TIME becomes format_stamp_seconds(now), empty where
// now cannot be broken down. The other texts and the values stay.
void refresh_local_time(std::time_t now);

// Takes a whole percentage; writes into out the text that SLOT_PERCENT shows for it, "57% visible".
void write_percent_text(int percent, char out[PANEL_TEXT_WIDTH]);
// Takes an age in whole days, hours and minutes; writes into out the text that SLOT_AGE shows for
// it, "14d, 18h, 0m".
void write_age_text(int days, int hours, int minutes, char out[PANEL_TEXT_WIDTH]);

// Takes the lit fraction (0..1); gives it as the whole percentage that SLOT_PERCENT shows,
// truncated: 0.57 gives 56, since 0.57 * 100 is just under 57 in double precision.
int visible_percent(double illuminated_fraction);

// Takes a clock reading now; gives the start of the local minute that follows it.
std::time_t next_minute_deadline(std::time_t now);

// What one tick of a live panel does.
enum tick_work {
    TICK_NOTHING,        // the clock could not be read: every text stays as it is
    TICK_LOCAL_TIME,     // slot SLOT_LOCAL_TIME alone, for now
    TICK_FULL_REFRESH,   // next_minute_deadline(now) as the new deadline, and refresh_panel(now)
};
// Takes the clock reading now, whether that reading failed, and next_refresh, the deadline that
// the last full refresh set (next_minute_deadline of its reading); gives the tick's work. A full
// refresh is due strictly after the deadline, and when now lies more than a minute before it,
// that is before the minute of the last full refresh: the clock was set back, and the values
// shown belong to a later time. Exact for every pair of readings, the ends of std::time_t too.
tick_work tick_work_due(std::time_t now, bool reading_failed, std::time_t next_refresh);

// Takes a calendar time t; gives it in local time as "05 Jul 1997 12:30:20" / "05 Jul 1997
// 12:30", the month as month_abbreviation gives it, in one shared buffer that the next call of either overwrites. Empty where t cannot be
// broken down.
const char* format_stamp_seconds(std::time_t t);
const char* format_stamp(std::time_t t);

// Takes a month (0 = January .. 11); writes into out the local time's text as it stands in slot
// SLOT_LOCAL_TIME with that month's abbreviation in place of its own, the form the text takes in
// that month, so that a front end can make room for the widest of the twelve. Gives false, with
// out empty, where the slot holds no stamp or month is not 0..11.
bool local_time_in_month(int month, char out[PANEL_TEXT_WIDTH]);
