// SPDX-License-Identifier: MIT
// The deadline of the next full refresh: the start of the local minute after a clock reading.
#include <gtest/gtest.h>

#include <limits>

#include "panel/panel.h"
#include "panel_zone.h"

namespace {

class MinuteDeadlineTest : public PanelZoneTest {};

TEST_F(MinuteDeadlineTest, EveryReadingWithinALocalMinuteGivesTheStartOfTheNext)
{
    // 12:30:00 and 12:30:59 local time, in each zone, give 12:31:00 local time.
    struct {
        const char* zone;
        std::time_t local_1230;   // 12:30:00 local time on 15 July 1997
    } cases[] = {
        {ZONE_EASTERN, utc(1997, 7, 15, 17, 30, 0)},
        {ZONE_EASTERN_DST, utc(1997, 7, 15, 16, 30, 0)},
        {ZONE_UTC, utc(1997, 7, 15, 12, 30, 0)},
        {ZONE_INDIA, utc(1997, 7, 15, 7, 0, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        use_zone(c.zone);
        for (int second = 0; second < 60; ++second) {
            EXPECT_EQ(next_minute_deadline(c.local_1230 + second), c.local_1230 + 60) << second;
        }
    }
}

TEST_F(MinuteDeadlineTest, FollowsTheLocalMinuteWhereTheOffsetHasSeconds)
{
    // Local time runs 4:56:02 behind universal time, so the local minute starts at second 02.
    use_zone("LMT+4:56:02");
    EXPECT_EQ(next_minute_deadline(utc(1997, 7, 15, 12, 0, 0)), utc(1997, 7, 15, 12, 0, 2));
    EXPECT_EQ(next_minute_deadline(utc(1997, 7, 15, 12, 0, 1)), utc(1997, 7, 15, 12, 0, 2));
    EXPECT_EQ(next_minute_deadline(utc(1997, 7, 15, 12, 0, 2)), utc(1997, 7, 15, 12, 1, 2));
}

TEST_F(MinuteDeadlineTest, TakesTheMinuteOfTheClockInForceAcrossDaylightSavingChanges)
{
    use_zone(ZONE_EASTERN_DST);
    struct {
        const char* what;
        std::time_t now, deadline;
    } cases[] = {
        // 6 April 1997: 01:59:xx EST is followed by 03:00:00 EDT.
        {"01:59:30 EST before the spring change", utc(1997, 4, 6, 6, 59, 30),
         utc(1997, 4, 6, 7, 0, 0)},
        {"03:00:00 EDT after it", utc(1997, 4, 6, 7, 0, 0), utc(1997, 4, 6, 7, 1, 0)},
        // 26 October 1997: 01:59:xx EDT is followed by 01:00:00 EST, and 01:30 comes twice.
        {"01:59:30 EDT before the autumn change", utc(1997, 10, 26, 5, 59, 30),
         utc(1997, 10, 26, 6, 0, 0)},
        {"01:30:30 EDT, the first pass", utc(1997, 10, 26, 5, 30, 30), utc(1997, 10, 26, 5, 31, 0)},
        {"01:30:30 EST, the second pass", utc(1997, 10, 26, 6, 30, 30),
         utc(1997, 10, 26, 6, 31, 0)},
        {"01:00:00 EST just after the change", utc(1997, 10, 26, 6, 0, 0),
         utc(1997, 10, 26, 6, 1, 0)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(next_minute_deadline(c.now), c.deadline);
    }
}

// A TZ that the C library reads only in part ("IST-5:3" followed by a byte it cannot read) leaves
// it with a daylight-saving rule of its own making, and mktime then does not invert localtime:
// after a call for a distant year it put this reading's minute six hours earlier. The deadline
// stays within the next minute all the same.
TEST_F(MinuteDeadlineTest, StaysWithinTheNextMinuteWhereMktimeDoesNotInvertTheBreakdown)
{
    use_zone("IST-5:3\377");
    const std::time_t now = -17921;
    for (std::time_t before : {std::time_t{37782634298460}, std::time_t{2147465700}, now}) {
        SCOPED_TRACE(testing::Message() << "after a deadline for " << before);
        next_minute_deadline(before);
        const std::time_t deadline = next_minute_deadline(now);
        EXPECT_GT(deadline, now);
        EXPECT_LE(deadline, now + 60);
    }
}

// "UTC1:1" followed by a byte that the C library cannot read: at second 0 of a local minute
// mktime put the minute's start a minute early, which made the deadline the reading itself.
TEST_F(MinuteDeadlineTest, IsAfterTheReadingWhereMktimeGivesTheMinuteBefore)
{
    use_zone("UTC1:1\x10");
    for (std::time_t now : {std::time_t{0}, std::time_t{59}, std::time_t{60}, std::time_t{-60}}) {
        SCOPED_TRACE(testing::Message() << "at " << now);
        const std::time_t deadline = next_minute_deadline(now);
        EXPECT_GT(deadline, now);
        EXPECT_LE(deadline, now + 60);
    }
}

TEST_F(MinuteDeadlineTest, WorksAfter2038AndBefore1970)
{
    use_zone(ZONE_EASTERN_DST);
    EXPECT_EQ(next_minute_deadline(utc(2100, 7, 1, 12, 0, 45)), utc(2100, 7, 1, 12, 1, 0));
    EXPECT_EQ(next_minute_deadline(utc(1969, 12, 31, 23, 59, 59)), utc(1970, 1, 1));
    EXPECT_EQ(next_minute_deadline(-1), 0);
}

TEST_F(MinuteDeadlineTest, StaysAheadOfReadingsThatHaveNoLocalBreakdown)
{
    use_zone(ZONE_EASTERN);
    constexpr std::time_t MAX = std::numeric_limits<std::time_t>::max();
    constexpr std::time_t MIN = std::numeric_limits<std::time_t>::min();
    EXPECT_EQ(next_minute_deadline(MAX), MAX);
    const std::time_t after_min = next_minute_deadline(MIN);
    EXPECT_GT(after_min, MIN);
    EXPECT_LE(after_min, MIN + 60);
    // The last second that has a breakdown, 31 December of the year INT_MAX + 1900, 23:59:59 UT.
    use_zone(ZONE_UTC);
    const std::time_t last = utc(std::numeric_limits<int>::max() + 1900LL, 12, 31, 23, 59, 59);
    EXPECT_EQ(next_minute_deadline(last - 59), last + 1);
    EXPECT_EQ(next_minute_deadline(last), last + 1);
    EXPECT_EQ(next_minute_deadline(last + 1), last + 61);   // no breakdown: the universal minute

    const std::time_t far = MAX / 2;   // beyond any int year
    const std::time_t after_far = next_minute_deadline(far);
    EXPECT_GT(after_far, far);
    EXPECT_LE(after_far, far + 60);
}

}   // namespace
