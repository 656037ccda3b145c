// SPDX-License-Identifier: MIT
#include "term/wall_clock.h"

// Takes the seconds and their fraction from a single reading, so that the two belong to the same
// instant.
std::time_t read_wall_clock(long* nanoseconds)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (nanoseconds != nullptr) {
        *nanoseconds = now.tv_nsec;
    }
    return now.tv_sec;
}
