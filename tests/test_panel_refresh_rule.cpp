// SPDX-License-Identifier: MIT
// What a live panel's tick does: a full refresh after the deadline or when the clock went back,
// the local time alone within the minute, nothing when the clock could not be read.
#include <gtest/gtest.h>

#include <limits>

#include "panel/panel.h"

namespace {

TEST(TickWorkDue, FullRefreshAfterTheDeadlineOrWhenTheClockWentBack)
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
        {-1, 59, false},   // -1 is an instant like any other where the reading did not fail
        {-1, 60, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "now " << c.now << ", deadline " << c.deadline);
        EXPECT_EQ(tick_work_due(c.now, false, c.deadline),
                  c.full ? TICK_FULL_REFRESH : TICK_LOCAL_TIME);
    }
}

TEST(TickWorkDue, NothingWhenTheReadingFailed)
{
    // Whatever the reading and the deadline: due or not, the failed reading changes nothing.
    constexpr std::time_t DEADLINE = 1797904860;
    for (const std::time_t now : {std::time_t{-1}, DEADLINE - 30, DEADLINE + 1, DEADLINE - 61}) {
        SCOPED_TRACE(now);
        EXPECT_EQ(tick_work_due(now, true, DEADLINE), TICK_NOTHING);
    }
}

}   // namespace
