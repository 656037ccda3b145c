// SPDX-License-Identifier: MIT
// The name of the moon's phase, its glyph and its class, from the panel's five phase instants.
#pragma once

#include <ctime>

#include "panel/panel.h"

// In the order of the moon's cycle, from new moon.
enum moon_phase_name {
    MOON_NEW,
    MOON_WAXING_CRESCENT,
    MOON_FIRST_QUARTER,
    MOON_WAXING_GIBBOUS,
    MOON_FULL,
    MOON_WANING_GIBBOUS,
    MOON_LAST_QUARTER,
    MOON_WANING_CRESCENT,
};

// The phase at now, given the five instants of the lunation that contains it, by lunation_phase
// (last new moon at or before now to the next new moon after it) as the panel shows
// them: on the local calendar day of one of the five the phase is that instant's (new moon,
// first quarter, full moon, last quarter); otherwise it is the span between the two instants
// around now: waxing crescent after the new moon, waxing gibbous after the first quarter, waning
// gibbous after the full moon, waning crescent after the last quarter. The zone must have been
// set up (tzset).
moon_phase_name phase_name_at(std::time_t now, const std::time_t instants[LUNATION_PHASE_COUNT]);

// The phase that instant k of a lunation marks, by lunation_phase: new moon, first quarter, full
// moon, last quarter, new moon.
moon_phase_name phase_at_instant(int k);

// "Waxing gibbous": the name as the panel shows it, in the language of the last
// translate_phase_titles (English before the first).
const char* phase_title(moon_phase_name phase);
// Translates the eight titles from the text domain's catalog (choose_panel_language calls it).
void translate_phase_titles();
// "waxing-gibbous": the name for style sheets and scripts.
const char* phase_class(moon_phase_name phase);
// The phase's moon glyph, U+1F311 to U+1F318 in UTF-8, lit on the right while waxing as the
// moon is seen from the northern hemisphere; south gives the glyph mirrored left to right.
const char* phase_glyph(moon_phase_name phase, bool south);
