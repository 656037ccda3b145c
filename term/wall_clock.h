// SPDX-License-Identifier: MIT
// The system's wall clock.
#pragma once

#include <ctime>

// Seconds since 1970-01-01 00:00:00 UTC, from CLOCK_REALTIME, and in *nanoseconds (where not
// null) the fraction of the second, 0 .. 999999999, which the live panel needs to wake at the
// turn of each second.
std::time_t read_wall_clock(long* nanoseconds = nullptr);
