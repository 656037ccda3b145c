// SPDX-License-Identifier: MIT
// The benches' clock readings: the monotonic clock in nanoseconds, for spans, and the wall clock
// in seconds, for what falls on its seconds.
#pragma once

#include <ctime>

inline long long monotonic_ns()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

inline double realtime_s()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}
