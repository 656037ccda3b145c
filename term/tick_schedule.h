// SPDX-License-Identifier: MIT
// When the live panel ticks; what a tick does is the panel's tick_work_due.
#pragma once

#include <cstdint>
#include <ctime>

// Nanoseconds from a wall-clock reading whose fraction of a second is nanoseconds (0 .. 999999999)
// to the start of the next second: 1 .. 1000000000. The live loop adds this to the monotonic clock
// for its next deadline, so that each tick falls just after the second changes.
std::int64_t nanoseconds_to_next_second(long nanoseconds);
