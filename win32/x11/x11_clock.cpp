// SPDX-License-Identifier: MIT
// The host's clocks: the monotonic one that timers run on and the wall clock of the panel.
#include "x11_clock.h"

#include "host.h"

#include <climits>
#include <ctime>

int poll_timeout_ms(std::int64_t deadline_ms, std::int64_t now_ms)
{
    if (deadline_ms == HOST_NO_DEADLINE) return -1;
    if (deadline_ms <= now_ms) return 0;
    std::int64_t left = deadline_ms - now_ms;
    return left > INT_MAX ? INT_MAX : int(left);
}

std::int64_t host_monotonic_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}

std::time_t host_wall_clock()
{
    return std::time(nullptr);
}
