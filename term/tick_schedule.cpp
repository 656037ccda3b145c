// SPDX-License-Identifier: MIT
#include "term/tick_schedule.h"

bool needs_full_refresh(std::time_t now, std::time_t next_refresh)
{
    if (now > next_refresh) {
        return true;
    }
    // next_refresh - now, in unsigned arithmetic so that no difference can overflow.
    const std::uint64_t ahead =
        static_cast<std::uint64_t>(next_refresh) - static_cast<std::uint64_t>(now);
    return ahead > 60;
}

std::int64_t nanoseconds_to_next_second(long nanoseconds)
{
    constexpr std::int64_t SECOND = 1000000000;
    if (nanoseconds < 0 || nanoseconds >= SECOND) {
        return SECOND;
    }
    return SECOND - nanoseconds;
}
