// SPDX-License-Identifier: MIT
#include "panel/phase_name.h"

#include "panel/translation.h"

namespace {

// Picks the name of the moon's phase for a clock reading, then looks up its title, class and glyph
// in a table indexed by that name. A phase with an exact instant holds for that instant's whole
// local day, and the spans between cover the rest. Titles are English until translate_phase_titles
// has run, which needs the locale and text domain set first.
struct phase_entry {
    const char* title;
    const char* class_name;
    const char* glyph;   // as seen from the north
    moon_phase_name mirrored;
};

// Rows must stand in the order of moon_phase_name's values, which index them.
const phase_entry PHASES[] = {
    {N_("New moon"), "new-moon", "\U0001F311", MOON_NEW},
    {N_("Waxing crescent"), "waxing-crescent", "\U0001F312", MOON_WANING_CRESCENT},
    {N_("First quarter"), "first-quarter", "\U0001F313", MOON_LAST_QUARTER},
    {N_("Waxing gibbous"), "waxing-gibbous", "\U0001F314", MOON_WANING_GIBBOUS},
    {N_("Full moon"), "full-moon", "\U0001F315", MOON_FULL},
    {N_("Waning gibbous"), "waning-gibbous", "\U0001F316", MOON_WAXING_GIBBOUS},
    {N_("Last quarter"), "last-quarter", "\U0001F317", MOON_FIRST_QUARTER},
    {N_("Waning crescent"), "waning-crescent", "\U0001F318", MOON_WAXING_CRESCENT},
};

// The phase that each of the five instants marks, and the span that begins at it.
const moon_phase_name AT_INSTANT[LUNATION_PHASE_COUNT] = {MOON_NEW, MOON_FIRST_QUARTER, MOON_FULL,
                                                          MOON_LAST_QUARTER, MOON_NEW};
const moon_phase_name AFTER_INSTANT[4] = {MOON_WAXING_CRESCENT, MOON_WAXING_GIBBOUS,
                                          MOON_WANING_GIBBOUS, MOON_WANING_CRESCENT};

bool same_local_day(std::time_t a, std::time_t b)
{
    // Two separate buffers: localtime's shared one would make both days look equal.
    std::tm x, y;
    if (localtime_r(&a, &x) == nullptr || localtime_r(&b, &y) == nullptr) {
        return false;
    }
    return x.tm_year == y.tm_year && x.tm_yday == y.tm_yday;
}

// The titles in the user's language, set by translate_phase_titles; English until then.
const char* translated[MOON_WANING_CRESCENT + 1];

}   // namespace

void translate_phase_titles()
{
    for (int phase = MOON_NEW; phase <= MOON_WANING_CRESCENT; ++phase) {
        translated[phase] = gettext(PHASES[phase].title);
    }
}

moon_phase_name phase_name_at(std::time_t now, const std::time_t instants[LUNATION_PHASE_COUNT])
{
    // Days come before spans: with full moon at 20:00, the name is already MOON_FULL at 08:00 that
    // day.
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        if (same_local_day(now, instants[k])) {
            return AT_INSTANT[k];
        }
    }
    int span = 0;
    // Stops at 3, the last index of AFTER_INSTANT. A now between instants[2] and instants[3] gives
    // 2, MOON_WANING_GIBBOUS; one before instants[1] gives 0.
    while (span < 3 && now >= instants[span + 1]) {
        ++span;
    }
    return AFTER_INSTANT[span];
}

moon_phase_name phase_at_instant(int k)
{
    return AT_INSTANT[k];
}

const char* phase_title(moon_phase_name phase)
{
    return translated[phase] != nullptr ? translated[phase] : PHASES[phase].title;
}

const char* phase_class(moon_phase_name phase)
{
    return PHASES[phase].class_name;
}

const char* phase_glyph(moon_phase_name phase, bool south)
{
    // Only the picture is swapped: a southern waxing crescent shows U+1F318 but keeps its title
    // and class.
    return PHASES[south ? PHASES[phase].mirrored : phase].glyph;
}
