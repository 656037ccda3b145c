// SPDX-License-Identifier: MIT
#include "term/tick_schedule.h"

// Subtracts the fraction from a whole second: 250000000 gives 750000000. Zero and out-of-range
// input both give a full second, so the result is never 0.
std::int64_t nanoseconds_to_next_second(long nanoseconds)
{
    constexpr std::int64_t SECOND = 1000000000;
    if (nanoseconds < 0 || nanoseconds >= SECOND) {
        return SECOND;
    }
    return SECOND - nanoseconds;
}
