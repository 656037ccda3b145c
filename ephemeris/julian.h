// SPDX-License-Identifier: MIT
// Julian dates: conversions between Gregorian civil dates and times in universal time and the
// continuous count of days in which the ephemeris works.
//
// A Julian date is a double counting days; its whole values fall at noon universal time, so the
// civil day with day number n runs from n - 0.5 (midnight) up to n + 0.5. Julian date 2451545.0 is
// 2000-01-01 12:00:00 UT. The calendar is the proleptic Gregorian one with a year 0.
#pragma once

#include <ctime>

// The domain of the conversions: the years that begin on 1 March (January and February count
// with the year before) from year 0 to year 1469999, that is the days from 1 March of year 0 up
// to, not including, 1 March of year 1470000. Outside it civil_day_number and civil_to_julian
// give no meaningful day number.
constexpr int CIVIL_FIRST_YEAR = 0;
constexpr int CIVIL_LAST_YEAR = 1469999;
constexpr int CIVIL_FIRST_DAY_NUMBER = 1721120;   // 0000-03-01
constexpr int CIVIL_END_DAY_NUMBER = 538627595;   // 1470000-03-01, the first day beyond

// Day number (the Julian date of noon) of the civil date in t. Reads tm_year, tm_mon, tm_mday.
int civil_day_number(const std::tm& t);

// Julian date of the universal-time breakdown t, seconds included (a tm_sec of 60 counts as one
// more second). No zone is applied.
double civil_to_julian(const std::tm& t);

// Year, month (1..12) and day (1..31) of the universal-time day that contains jd.
// A non-finite jd, or one whose year does not fit an int, gives zeros.
void julian_to_civil(double jd, int* year, int* month, int* day);

// Hour (0..23), minute and second (0..59) of the universal time of day of jd, truncated to the
// whole second. The day turns at the same instant as in julian_to_civil. A non-finite jd gives zeros.
void julian_to_clock(double jd, int* hour, int* minute, int* second);
