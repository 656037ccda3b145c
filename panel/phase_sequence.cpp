// SPDX-License-Identifier: MIT
#include "panel/phase_sequence.h"

#include <cmath>

#include "ephemeris/julian.h"
#include "panel/gregorian.h"

namespace {

// The lunation that begins with the new moon at new_moon, the panel's instant of it: that of the
// lunation containing the second after it, since new_moon is the true instant truncated to the
// second. False where it cannot be computed, or the panel's lunation there begins elsewhere.
bool lunation_from(std::time_t new_moon, std::time_t lunation[LUNATION_PHASE_COUNT])
{
    panel_values values;
    compute_panel_values(new_moon + 1, &values);
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        if (!values.known.instant[k]) {
            return false;
        }
    }
    if (values.phase_times[PHASE_LAST_NEW_MOON] != new_moon) {
        return false;
    }
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        lunation[k] = values.phase_times[k];
    }
    return true;
}

// The lunations' reference new moon, 2000-01-06 18:14 UT, and their mean length in seconds.
constexpr double LUNATION_ZERO = 947182440.0;
constexpr double MEAN_LUNATION_SECONDS = 29.530588853 * 86400.0;

}   // namespace

bool start_phase_walk(std::time_t from, phase_walk* walk)
{
    panel_values values;
    compute_panel_values(from, &values);
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        if (!values.known.instant[k]) {
            return false;
        }
        walk->lunation[k] = values.phase_times[k];
    }
    walk->next = PHASE_LAST_NEW_MOON;
    while (walk->next <= PHASE_LAST_QUARTER && walk->lunation[walk->next] < from) {
        ++walk->next;
    }
    // All four lie before from: the walk begins with the next lunation's new moon.
    return true;
}

bool next_principal_phase(phase_walk* walk, principal_phase* phase)
{
    if (walk->next > PHASE_LAST_QUARTER) {
        std::time_t following[LUNATION_PHASE_COUNT];
        if (!lunation_from(walk->lunation[PHASE_NEXT_NEW_MOON], following)) {
            return false;
        }
        for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
            walk->lunation[k] = following[k];
        }
        walk->next = PHASE_LAST_NEW_MOON;
    }
    phase->time = walk->lunation[walk->next];
    phase->phase = walk->next;
    // Rounding gives consecutive lunations consecutive numbers: a true lunation is within a day
    // of the mean length, far less than the half lunation that rounding allows either way.
    phase->lunation =
        std::llround((static_cast<double>(walk->lunation[PHASE_LAST_NEW_MOON]) - LUNATION_ZERO) /
                     MEAN_LUNATION_SECONDS);
    ++walk->next;
    return true;
}

void principal_phase_domain(std::time_t* first, std::time_t* end)
{
    // The ephemeris's civil domain: its first year's 1 March up to the 1 March after its last.
    *first = static_cast<std::time_t>(seconds_from_civil(CIVIL_FIRST_YEAR, 3, 1, 0, 0, 0));
    *end = static_cast<std::time_t>(seconds_from_civil(CIVIL_LAST_YEAR + 1, 3, 1, 0, 0, 0));
}
