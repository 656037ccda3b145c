// SPDX-License-Identifier: MIT
// The host's clocks: the monotonic one that timers run on and the wall clock, and a
// watch that tells the wait when the wall clock is set.
//
// The C library's time() may read the kernel's coarse clock, which turns to a new second only at
// the kernel's next tick (up to 4 ms late); the layer's whole-second timers expire on the second
// itself, so this host's time() reads the precise clock, and a tick shows the second it is for.
#include "x11_clock.h"

#include "host.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <ctime>
#include <limits>
#include <sys/timerfd.h>
#include <unistd.h>

namespace {

constexpr std::int64_t NS_PER_SECOND = 1000000000;
constexpr std::int64_t NS_PER_MS = 1000000;

int clock_watch = -2;   // the timerfd; -2 before it is made, -1 when it cannot be

// Armed for the far future on the wall clock, with TFD_TIMER_CANCEL_ON_SET: a read then fails
// with ECANCELED when the clock has been set, and never blocks the poll otherwise. The largest
// time_t is beyond every expiry that the kernel keeps (it holds it as the year 2262), so the
// watch never fires of itself, whatever date the clock reads.
void arm(int fd)
{
    itimerspec far = {};
    far.it_value.tv_sec = std::numeric_limits<time_t>::max();
    timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr);
}

}   // namespace

TICK_PATH int poll_timeout_ms(std::int64_t deadline_ms, std::int64_t now_ms)
{
    if (deadline_ms == HOST_NO_DEADLINE) return -1;
    if (deadline_ms <= now_ms) return 0;
    std::int64_t left = deadline_ms - now_ms;
    return left > INT_MAX ? INT_MAX : int(left);
}

TICK_PATH int wall_clock_watch()
{
    if (clock_watch == -2) {
        clock_watch = timerfd_create(CLOCK_REALTIME, TFD_NONBLOCK | TFD_CLOEXEC);
        if (clock_watch >= 0) arm(clock_watch);
    }
    return clock_watch;
}

TICK_PATH bool wall_clock_was_set()
{
    if (clock_watch < 0) return false;
    std::uint64_t expiries;
    if (read(clock_watch, &expiries, sizeof expiries) >= 0 || errno != ECANCELED) return false;
    arm(clock_watch);
    return true;
}

extern "C" {

TICK_PATH std::int64_t host_monotonic_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / NS_PER_MS;
}

TICK_PATH std::time_t host_wall_clock()
{
    timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec;
}

TICK_PATH std::int64_t host_next_wall_second_ms()
{
    // The wall clock first, so the monotonic reading is if anything a little late: the result
    // is then never before the second.
    timespec wall, now;
    clock_gettime(CLOCK_REALTIME, &wall);
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::int64_t at_ns =
        std::int64_t(now.tv_sec) * NS_PER_SECOND + now.tv_nsec + (NS_PER_SECOND - wall.tv_nsec);
    return (at_ns + NS_PER_MS - 1) / NS_PER_MS;
}

TICK_PATH time_t time(time_t* out) noexcept
{
    time_t now = host_wall_clock();
    if (out) *out = now;
    return now;
}

}   // extern "C"
