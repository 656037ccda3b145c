// SPDX-License-Identifier: MIT
// The host's clocks: the monotonic one that timers run on and the wall clock, and a
// watch on the wall clock that tells the wait when it is set and wakes it on its seconds.
//
// The C library's time() may read the kernel's coarse clock, which turns to a new second only at
// the kernel's next tick (up to 4 ms late); the layer's whole-second timers expire on the second
// itself, so this host's time() reads the precise clock, and a tick shows the second it is for.
//
// A whole-second timer's deadline is the millisecond after the second on the monotonic clock; a
// poll's timeout in milliseconds, with the kernel's slack added to a relative timeout, would wake
// a millisecond or two past the second. The watch is armed for the second itself instead, on the
// wall clock, and its expiry is the wake; the monotonic clock then reads the deadline, so that
// the layer finds the timer due.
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
// How far from a wall-clock second a deadline may lie and still be that second's: the deadline
// is the second rounded up to a millisecond, and the two clocks drift apart a little between the
// reading that made it and the one that arms the watch.
constexpr std::int64_t SECOND_SLACK_NS = 2 * NS_PER_MS;

int clock_watch = -2;   // the timerfd; -2 before it is made, -1 when it cannot be

// What the watch is armed for.
enum watch_arming {
    ARMED_FAR,      // only to tell of a set clock
    ARMED_SECOND,   // for the second of armed_deadline_ms, and to tell of a set clock
    SPENT,          // that second came: disarmed until the next wait arms it
};
watch_arming arming = ARMED_FAR;
std::int64_t armed_deadline_ms = 0;
// The latest deadline whose second the watch saw come: the monotonic clock reads no less.
std::int64_t reached_ms = std::numeric_limits<std::int64_t>::min();

std::int64_t nanoseconds(const timespec& t)
{
    return std::int64_t(t.tv_sec) * NS_PER_SECOND + t.tv_nsec;
}

// Armed for the far future on the wall clock, with TFD_TIMER_CANCEL_ON_SET: a read then fails
// with ECANCELED when the clock has been set, and never blocks the poll otherwise. The largest
// time_t is beyond every expiry that the kernel keeps (it holds it as the year 2262), so the
// watch never fires of itself, whatever date the clock reads.
void arm(int fd)
{
    itimerspec far = {};
    far.it_value.tv_sec = std::numeric_limits<time_t>::max();
    timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &far, nullptr);
    arming = ARMED_FAR;
}

}   // namespace

TICK_PATH bool wake_on_wall_second(std::int64_t deadline_ms)
{
    const int fd = wall_clock_watch();
    if (fd < 0) return false;
    if (deadline_ms != HOST_NO_DEADLINE) {
        if (arming == ARMED_SECOND && armed_deadline_ms == deadline_ms) return true;
        // The wall clock's reading at the deadline, and the second nearest to it.
        timespec wall, now;
        clock_gettime(CLOCK_REALTIME, &wall);
        clock_gettime(CLOCK_MONOTONIC, &now);
        const std::int64_t at_ns = nanoseconds(wall) + (deadline_ms * NS_PER_MS - nanoseconds(now));
        const std::int64_t second = (at_ns + NS_PER_SECOND / 2) / NS_PER_SECOND;
        const std::int64_t off = at_ns - second * NS_PER_SECOND;
        if (at_ns > 0 && off >= -SECOND_SLACK_NS && off <= SECOND_SLACK_NS) {
            itimerspec at = {};
            at.it_value.tv_sec = time_t(second);
            if (timerfd_settime(fd, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &at, nullptr) ==
                0) {
                arming = ARMED_SECOND;
                armed_deadline_ms = deadline_ms;
                return true;
            }
        }
    }
    if (arming != ARMED_FAR) arm(fd);
    return false;
}

TICK_PATH watch_news read_wall_clock_watch()
{
    if (clock_watch < 0) return WATCH_QUIET;
    std::uint64_t expiries;
    if (read(clock_watch, &expiries, sizeof expiries) < 0) {
        if (errno != ECANCELED) return WATCH_QUIET;
        arm(clock_watch);
        return WATCH_SET;
    }
    if (arming != ARMED_SECOND) return WATCH_QUIET;
    // Left disarmed: the next wait arms it anew, from clocks read then.
    arming = SPENT;
    if (armed_deadline_ms > reached_ms) reached_ms = armed_deadline_ms;
    return WATCH_SECOND;
}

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

extern "C" {

TICK_PATH std::int64_t host_monotonic_ms()
{
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    const std::int64_t now = std::int64_t(t.tv_sec) * 1000 + t.tv_nsec / NS_PER_MS;
    // At most a millisecond or two ahead, and only from the second on: never back.
    return now > reached_ms ? now : reached_ms;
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
