// SPDX-License-Identifier: MIT
#include "term/clock/wall_clock.h"

#include <errno.h>
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

std::time_t read_wall_clock(long* nanoseconds)
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    if (nanoseconds != nullptr) {
        *nanoseconds = now.tv_nsec;
    }
    return now.tv_sec;
}

std::int64_t nanoseconds_to_next_second(long nanoseconds)
{
    constexpr std::int64_t SECOND = 1000000000;
    if (nanoseconds < 0 || nanoseconds >= SECOND) {
        return SECOND;
    }
    return SECOND - nanoseconds;
}

namespace {

std::time_t system_now(void*)
{
    return read_wall_clock();
}

// A timer of the wall clock that fires at wake_at, or as soon as the clock is set. Created
// once and kept for the process.
int wall_timer = -1;

follow_wake system_wait_until(void* context, std::time_t wake_at)
{
    const int output_fd = *static_cast<int*>(context);
    if (wall_timer < 0) {
        wall_timer = timerfd_create(CLOCK_REALTIME, TFD_CLOEXEC);
    }
    pollfd watched[2] = {{output_fd, 0, 0}, {wall_timer, POLLIN, 0}};
    int timeout_ms = -1;
    if (wall_timer >= 0) {
        itimerspec when{};
        when.it_value.tv_sec = wake_at;
        if (timerfd_settime(wall_timer, TFD_TIMER_ABSTIME | TFD_TIMER_CANCEL_ON_SET, &when,
                            nullptr) != 0) {
            // Refused (an instant before the timer's range): the time has come.
            return FOLLOW_TIME;
        }
    } else {
        // No timer to be had: the time left by the clock now, as one sleep.
        const std::time_t left = wake_at - read_wall_clock();
        if (left <= 0) {
            return FOLLOW_TIME;
        }
        timeout_ms = left > 3600 ? 3600 * 1000 : static_cast<int>(left) * 1000;
    }
    for (;;) {
        // The output is watched for its errors and hang-ups alone (POLLERR, POLLHUP), which
        // poll reports whatever is asked for: a pipe whose reader has closed it, a terminal hung up.
        const int ready = poll(watched, wall_timer >= 0 ? 2 : 1, timeout_ms);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            // poll itself failed: a second's pause, so that a caller's loop cannot spin.
            const timespec second{1, 0};
            nanosleep(&second, nullptr);
            return FOLLOW_TIME;
        }
        if (ready > 0 && (watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) {
            return FOLLOW_OUTPUT_CLOSED;
        }
        if (ready > 0 && (watched[1].revents & POLLIN) != 0) {
            // The expiry count is not needed: either way, time to look at the clock.
            std::uint64_t expiries;
            if (read(wall_timer, &expiries, sizeof expiries) < 0) {
                // ECANCELED: the clock was set, which the caller's refresh rule weighs.
            }
        }
        return FOLLOW_TIME;
    }
}

}   // namespace

follow_clock system_follow_clock(int* output_fd)
{
    return {system_now, system_wait_until, output_fd};
}
