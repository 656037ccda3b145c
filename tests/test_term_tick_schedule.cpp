// SPDX-License-Identifier: MIT
// When the live panel refreshes in full, and how long it waits for the next second.
#include <gtest/gtest.h>

#include <limits>

#include "term/tick_schedule.h"

namespace {

TEST(NeedsFullRefresh, AfterTheDeadlineOrWhenTheClockWentBack)
{
    constexpr std::time_t DEADLINE = 1797904860;   // a minute's start
    constexpr std::time_t LARGEST = std::numeric_limits<std::time_t>::max();
    constexpr std::time_t SMALLEST = std::numeric_limits<std::time_t>::min();
    struct {
        std::time_t now, deadline;
        bool full;
    } cases[] = {
        {DEADLINE - 59, DEADLINE, false},   // the minute's seconds tick
        {DEADLINE - 1, DEADLINE, false},
        {DEADLINE, DEADLINE, false},         // equal to the deadline: not yet
        {DEADLINE + 1, DEADLINE, true},      // one second into the next minute
        {DEADLINE + 3600, DEADLINE, true},   // the clock jumped ahead
        {DEADLINE - 60, DEADLINE, false},    // the minute's first second
        {DEADLINE - 61, DEADLINE, true},     // the clock was set back
        {DEADLINE - 86400, DEADLINE, true},
        {SMALLEST, LARGEST, true},   // no overflow at the ends
        {LARGEST, SMALLEST, true},
        {LARGEST, LARGEST, false},
        {SMALLEST, SMALLEST, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "now " << c.now << ", deadline " << c.deadline);
        EXPECT_EQ(needs_full_refresh(c.now, c.deadline), c.full);
    }
}

TEST(NanosecondsToNextSecond, WakesJustAsTheSecondChanges)
{
    struct {
        long fraction;
        std::int64_t wait;
    } cases[] = {
        {0, 1000000000}, {1, 999999999},   {500000000, 500000000},
        {999999999, 1},  {-1, 1000000000}, {1000000000, 1000000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fraction);
        EXPECT_EQ(nanoseconds_to_next_second(c.fraction), c.wait);
    }
}

}   // namespace
