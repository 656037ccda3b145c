// SPDX-License-Identifier: MIT
// How long the live panel waits for the next second.
#include <gtest/gtest.h>

#include <limits>

#include "term/tick_schedule.h"

namespace {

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
