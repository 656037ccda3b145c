// SPDX-License-Identifier: MIT
// Phase instants of a lunation: mean lunations corrected by periodic terms.
//
// Lunation number k (a whole number held in a double) counts synodic months from the mean new
// moon of Julian date 2415020.75933 (1900-01-01 06:13 UT); it is negative before 1900.
#pragma once

// Writes a lunation number near date (from its year and month) plus offset, and returns the
// mean instant of that lunation (Julian date).
double mean_new_moon(double date, double offset, double* lunation);

// Julian date of one phase of lunation k; selector 0.0 new moon, 0.25 first quarter, 0.5 full
// moon, 0.75 last quarter. Any other selector ends the process with status 1.
double truephase(double k, double selector);

// Fills instants with the lunation that contains date: [0] last new moon (at or before date),
// [1] first quarter, [2] full moon, [3] last quarter, [4] next new moon (after date).
// A date that is not finite, or lies beyond the civil calendar (more than 5.4e8 days from JD 0,
// about the year 1470000), gives five NaNs.
void find_lunation(double date, double instants[5]);
