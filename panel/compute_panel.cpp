// SPDX-License-Identifier: MIT
// The panel's values for one clock reading: the moon's phase, lit fraction and age, and the five
// phase instants of the lunation that contains the reading.
#include <cmath>

#include "ephemeris/julian.h"
#include "ephemeris/lunation.h"
#include "ephemeris/moon_phase.h"
#include "panel/calendar_time.h"
#include "panel/moon_values.h"
#include "panel/panel.h"
#include "panel/panel_state.h"

std::time_t panel_time;
double phase_fraction, illuminated_fraction;
int age_whole_days, age_whole_hours, age_whole_minutes;
double lunation_instants[5];
std::time_t phase_times[5];
panel_freshness panel_fresh;

namespace {

// The ephemeris converts civil dates from 1 March of year 0 up to 1 March of 1470000: in years
// that begin on 1 March (January and February count with the year before), years 0 to 1469999.
// Outside them it gives no meaningful Julian date, and its lunation search may not end.
constexpr long long FIRST_SHIFTED_YEAR = 0;
constexpr long long LAST_SHIFTED_YEAR = 1469999;

bool within_ephemeris_calendar(const std::tm& universal)
{
    const long long year = static_cast<long long>(universal.tm_year) + 1900;
    const long long shifted_year = universal.tm_mon < 2 ? year - 1 : year;
    return shifted_year >= FIRST_SHIFTED_YEAR && shifted_year <= LAST_SHIFTED_YEAR;
}

}   // namespace

void compute_panel(std::time_t now)
{
    panel_time = now;
    panel_fresh = panel_freshness{};

    // Without a universal breakdown there is no Julian date: every moon value keeps what the
    // last refresh gave it.
    std::tm universal;
    if (gmtime_r(&now, &universal) == nullptr || !within_ephemeris_calendar(universal)) {
        return;
    }
    const double jd = civil_to_julian(universal);

    double lit = 0, age = 0;
    const double phase = moon_phase(jd, &lit, &age);
    if (std::isfinite(phase)) {
        phase_fraction = phase;
    }
    if (std::isfinite(lit)) {
        illuminated_fraction = lit;
        panel_fresh.lit = true;
    }
    if (std::isfinite(age)) {
        split_age(age, &age_whole_days, &age_whole_hours, &age_whole_minutes);
        panel_fresh.age = true;
    }

    double instants[5];
    find_lunation(jd, instants);
    for (int k = 0; k < 5; ++k) {
        if (julian_to_calendar_time(instants[k], &phase_times[k])) {
            lunation_instants[k] = instants[k];
            panel_fresh.phase[k] = true;
        }
    }
}
