// SPDX-License-Identifier: MIT
// The wait's poll timeout from a deadline on the monotonic clock, and the watch on the wall clock.
#include "host.h"
#include "x11_clock.h"

#include <gtest/gtest.h>

#include <climits>
#include <ctime>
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
    EXPECT_FALSE(wall_clock_was_set());   // armed, not fired
}

}   // namespace
