// SPDX-License-Identifier: MIT
// The system's wall clock as varidiv-term reads and waits for it: a reading with its fraction of
// a second, the wait to the next second for the live panel, and the wait between the lines of
// --follow.
#pragma once

#include <cstdint>
#include <ctime>

// Seconds since 1970-01-01 00:00:00 UTC, from CLOCK_REALTIME, and in *nanoseconds (where not
// null) the fraction of the second, 0 .. 999999999, which the live panel needs to wake at the
// turn of each second.
std::time_t read_wall_clock(long* nanoseconds = nullptr);

// Nanoseconds from a wall-clock reading whose fraction of a second is nanoseconds (0 .. 999999999)
// to the start of the next second: 1 .. 1000000000. The live loop adds this to the monotonic clock
// for its next deadline, so that each tick falls just after the second changes.
std::int64_t nanoseconds_to_next_second(long nanoseconds);

// How a wait for the wall clock ended.
enum follow_wake {
    FOLLOW_TIME,            // the clock reached the time asked for, or was set
    FOLLOW_OUTPUT_CLOSED,   // the reader of the output has gone
};

// The wall clock and the wait between lines of --follow; the real ones below, a fast one in the
// tests.
struct follow_clock {
    std::time_t (*now)(void* context);
    // Sleeps until the wall clock reads wake_at or later, the clock is set, or the output closes.
    follow_wake (*wait_until)(void* context, std::time_t wake_at);
    void* context;
};

// The system's: the wall clock, and a wait that is one wake of the process however long it is
// (an absolute timer on the wall clock), cut short when someone sets the clock or output_fd's
// reader goes away.
follow_clock system_follow_clock(int* output_fd);
