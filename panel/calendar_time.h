// SPDX-License-Identifier: MIT
// Calendar time (std::time_t: seconds since 1970-01-01 00:00:00 universal time, 64-bit) of
// Julian dates. Internal to the panel.
#pragma once

#include <ctime>

// Calendar time of the universal date (julian_to_civil) and time of day (julian_to_clock) of jd,
// so seconds are truncated, never rounded. Returns false and leaves *t alone where jd is not
// finite or its date cannot be given.
bool julian_to_calendar_time(double jd, std::time_t* t);
