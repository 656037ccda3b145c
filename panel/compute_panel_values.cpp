// SPDX-License-Identifier: MIT
// The panel's values for one clock reading: the moon's phase, lit fraction and age, and the five
// phase instants of the lunation that contains the reading, into the caller's record.
#include <cmath>

#include "ephemeris/julian.h"
#include "ephemeris/lunation.h"
#include "ephemeris/moon_phase.h"
#include "panel/calendar_time.h"
#include "panel/moon_values.h"
#include "panel/panel.h"

namespace {

// Whether the breakdown lies in the ephemeris's civil domain, years that begin on 1 March.
// Outside it the ephemeris gives no meaningful Julian date; inside it every date's lunation is
// searched (lunation.h asserts LUNATION_SEARCH_LIMIT covers the domain).
bool within_ephemeris_calendar(const std::tm& universal)
{
    const long long year = static_cast<long long>(universal.tm_year) + 1900;
    const long long shifted_year = universal.tm_mon < 2 ? year - 1 : year;
    return shifted_year >= CIVIL_FIRST_YEAR && shifted_year <= CIVIL_LAST_YEAR;
}

}   // namespace

void compute_panel_values(std::time_t now, panel_values* values)
{
    *values = panel_values{};
    values->time = now;

    // Without a universal breakdown there is no Julian date, and no moon value.
    std::tm universal;
    if (gmtime_r(&now, &universal) == nullptr || !within_ephemeris_calendar(universal)) {
        return;
    }
    const double jd = civil_to_julian(universal);

    double lit = 0, age = 0;
    const double phase = moon_phase(jd, &lit, &age);
    if (std::isfinite(phase)) {
        values->phase_fraction = phase;
        values->known.phase = true;
    }
    if (std::isfinite(lit)) {
        values->illuminated_fraction = lit;
        values->known.lit = true;
    }
    if (std::isfinite(age)) {
        split_age(age, &values->age_whole_days, &values->age_whole_hours,
                  &values->age_whole_minutes);
        values->known.age = true;
    }

    double instants[LUNATION_PHASE_COUNT];
    find_lunation(jd, instants);
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        if (julian_to_calendar_time(instants[k], &values->phase_times[k])) {
            values->lunation_instants[k] = instants[k];
            values->known.instant[k] = true;
        }
    }
}
