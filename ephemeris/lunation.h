// SPDX-License-Identifier: MIT
// Phase instants of a lunation: mean lunations corrected by periodic terms.
//
// Lunation number k (a whole number held in a double) counts synodic months from the mean new
// moon of Julian date 2415020.75933 (1900-01-01 06:13 UT); it is negative before 1900.
#pragma once

#include "ephemeris/julian.h"

// The five phase instants of a lunation, in the order of find_lunation's instants.
enum lunation_phase {
    PHASE_LAST_NEW_MOON,   // at or before the date
    PHASE_FIRST_QUARTER,
    PHASE_FULL_MOON,
    PHASE_LAST_QUARTER,
    PHASE_NEXT_NEW_MOON,   // after the date
};
constexpr int LUNATION_PHASE_COUNT = PHASE_NEXT_NEW_MOON + 1;

// Largest distance in days from JD 0 at which a lunation is searched: just beyond the civil
// domain's last day. Much further out the cubic term of the mean lunation makes the new moons
// run backwards as the lunation number grows, and the search would never end.
constexpr double LUNATION_SEARCH_LIMIT = 5.4e8;
static_assert(LUNATION_SEARCH_LIMIT >= CIVIL_END_DAY_NUMBER,
              "every date of the civil domain has its lunation");

// Writes a lunation number near date (from its year and month) plus offset, and returns the
// mean instant of that lunation (Julian date).
double mean_new_moon(double date, double offset, double* lunation);

// Julian date of one phase of lunation k; selector 0.0 new moon, 0.25 first quarter, 0.5 full
// moon, 0.75 last quarter. Any other selector ends the process with status 1.
double truephase(double k, double selector);

// Fills instants, indexed by lunation_phase, with the lunation that contains date. A date that
// is not finite, or lies further than LUNATION_SEARCH_LIMIT from JD 0, gives five NaNs.
void find_lunation(double date, double instants[LUNATION_PHASE_COUNT]);
