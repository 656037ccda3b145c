// SPDX-License-Identifier: MIT
// A clock for run_follow that needs no waiting, for the tests, the benchmarks and the fuzz target:
// it jumps to each time that the loop waits for, and may be set back or on at a given wake; after
// wakes_left wakes the output closes.
#pragma once

#include <ctime>

#include "term/output/follow_loop.h"

struct fast_clock {
    std::time_t now;
    int wakes = 0;   // the wakes so far
    int wakes_left;
    int set_at_wake = -1;   // at this wake, the clock reads set_to instead of the time asked for
    std::time_t set_to = 0;
};

inline std::time_t fast_now(void* context)
{
    return static_cast<fast_clock*>(context)->now;
}

inline follow_wake fast_wait(void* context, std::time_t wake_at)
{
    fast_clock* clock = static_cast<fast_clock*>(context);
    if (clock->wakes_left-- == 0) {
        return FOLLOW_OUTPUT_CLOSED;
    }
    clock->now = clock->wakes == clock->set_at_wake ? clock->set_to : wake_at;
    ++clock->wakes;
    return FOLLOW_TIME;
}
