// SPDX-License-Identifier: MIT
// The wait's poll timeout from a deadline on the monotonic clock, and the watch on the wall clock:
// armed far for a set clock, and for the second itself for a whole-second deadline.
#include "host.h"
#include "x11_clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
#include <poll.h>
#include <sys/timerfd.h>

namespace {

TEST(X11WaitTimeout, IsTheMillisecondsLeftNoneOncePassedAndForEverWithoutDeadline)
{
    struct {
        std::int64_t deadline, now;
        int timeout;
    } cases[] = {
        {1000, 0, 1000},
        {1000, 999, 1},
        {1000, 1000, 0},   // due now: no wait
        {1000, 5000, 0},   // overdue
        {-5, 0, 0},        // a past deadline below zero is not "none"
        {HOST_NO_DEADLINE, 12345, -1},
        {std::int64_t(INT_MAX) + 10, 0, INT_MAX},   // beyond poll's range: the most it takes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "deadline " << c.deadline << " now " << c.now);
        EXPECT_EQ(poll_timeout_ms(c.deadline, c.now), c.timeout);
    }
}

TEST(X11WaitTimeout, TheMonotonicClockNeverGoesBack)
{
    std::int64_t last = host_monotonic_ms();
    for (int i = 0; i < 10000; ++i) {
        std::int64_t now = host_monotonic_ms();
        ASSERT_GE(now, last);
        last = now;
    }
}

// The watch on the wall clock is armed far beyond 2038 (the end of a 32-bit time_t), so that
// it keeps watching then rather than firing once and falling silent.
TEST(X11WallClockWatch, IsArmedFarBeyond2038)
{
    const int watch = wall_clock_watch();
    ASSERT_GE(watch, 0);
    itimerspec left = {};
    ASSERT_EQ(timerfd_gettime(watch, &left), 0);
    timespec now = {};
    clock_gettime(CLOCK_REALTIME, &now);
    constexpr std::int64_t CENTURY_S = std::int64_t(100) * 365 * 86400;
    EXPECT_GT(std::int64_t(now.tv_sec) + std::int64_t(left.it_value.tv_sec),
              std::int64_t(INT_MAX) + CENTURY_S);
    EXPECT_EQ(read_wall_clock_watch(), WATCH_QUIET);   // armed, not fired
}

// A whole-second timer's deadline arms the watch for the wall clock's second itself: the poll
// on it alone wakes with the wall clock reading that second, and the monotonic clock then reads
// the deadline, so the timer is due. Two seconds on, the same; half a second on, the watch is
// left to tell of a set clock alone, as it is without a deadline.
TEST(X11WallClockWatch, WakesOnTheWallClocksSecondForAWholeSecondDeadline)
{
    const int watch = wall_clock_watch();
    ASSERT_GE(watch, 0);
    for (int seconds_on : {0, 2}) {
        SCOPED_TRACE(testing::Message() << seconds_on << " seconds after the next");
        const std::time_t before = host_wall_clock();
        const std::int64_t deadline = host_next_wall_second_ms() + seconds_on * 1000;
        ASSERT_TRUE(wake_on_wall_second(deadline));
        pollfd fd = {watch, POLLIN, 0};
        ASSERT_EQ(poll(&fd, 1, 10000), 1);
        EXPECT_EQ(read_wall_clock_watch(), WATCH_SECOND);
        timespec now = {};
        clock_gettime(CLOCK_REALTIME, &now);
        EXPECT_GE(now.tv_sec, before + 1 + seconds_on);
        EXPECT_GE(host_monotonic_ms(), deadline);
    }
    for (std::int64_t deadline : {host_next_wall_second_ms() + 500, HOST_NO_DEADLINE}) {
        SCOPED_TRACE(testing::Message() << "deadline " << deadline);
        EXPECT_FALSE(wake_on_wall_second(deadline));
        itimerspec left = {};
        ASSERT_EQ(timerfd_gettime(watch, &left), 0);
        EXPECT_GT(left.it_value.tv_sec, 100 * 365 * 86400L);   // armed far: for a set clock
    }
}

}   // namespace
