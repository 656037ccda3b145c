// SPDX-License-Identifier: MIT
// Calendar time (std::time_t: seconds since 1970-01-01 00:00:00 universal time, 64-bit) of
// Gregorian dates and of Julian dates. Internal to the panel.
#pragma once

#include <cstdint>
#include <ctime>

// Days from 1970-01-01 to the Gregorian date year-month-day (month 1..12, day 1..31), negative
// before it. Proleptic calendar with a year 0; exact for every int year.
std::int64_t days_from_civil(int year, int month, int day);

// Calendar time of the universal date (julian_to_civil) and time of day (julian_to_clock) of jd,
// so seconds are truncated, never rounded. Returns false and leaves *t alone where jd is not
// finite or its date cannot be given.
bool julian_to_calendar_time(double jd, std::time_t* t);
