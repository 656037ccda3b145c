// SPDX-License-Identifier: MIT
// When the live panel ticks and what a tick does.
#pragma once

#include <cstdint>
#include <ctime>

// A tick at now refreshes the whole panel once now has passed the deadline next_refresh (the start
// of a minute: the refreshes fall one second into each minute), and also when now lies more than
// a minute before it, which means that the clock was set back. Otherwise it updates the local
// time alone.
bool needs_full_refresh(std::time_t now, std::time_t next_refresh);

// Nanoseconds from a wall-clock reading whose fraction of a second is nanoseconds (0 .. 999999999)
// to the start of the next second: 1 .. 1000000000. The live loop adds this to the monotonic clock
// for its next deadline, so that each tick falls just after the second changes.
std::int64_t nanoseconds_to_next_second(long nanoseconds);
