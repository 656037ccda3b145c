// SPDX-License-Identifier: MIT
// Reading --at's instant: every accepted form, each field's range, and trailing or missing text.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <span>
#include <string>

#include "panel_zone.h"
#include "term/command/instant_parse.h"

namespace {

// Gives parse_instant texts in each accepted form and in many refused ones, and checks the time_t
// it stores or the reason it gives. Tables of cases drive much of this: expect_reads walks the
// accepted ones and sets the zone before each call, because a text without Z or an offset is read
// as local time. Expected instants are built with utc() or given as seconds, so the zone under
// test does not enter into them. The table of refusals also checks that the result keeps the value
// it had before the call.
constexpr std::time_t LARGEST = std::numeric_limits<std::time_t>::max();
// Its magnitude is one more than LARGEST, so a reader that gathers the digits as a positive number
// and negates them at the end would overflow on it.
constexpr std::time_t SMALLEST = std::numeric_limits<std::time_t>::min();

// The zone is a TZ value, either a zone name or a POSIX rule. It decides the answer only for texts
// that carry no Z, offset or @; on the others it must have no effect.
struct good_case {
    const char* text;
    const char* zone;
    std::time_t expected;
};

// Each case's text read in its zone as the instant expected.
void expect_reads(std::span<const good_case> cases)
{
    for (const good_case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + c.zone);
        use_zone(c.zone);
        // No table expects 12345, so a call that returns true without storing a result is caught.
        std::time_t t = 12345;
        char why[128] = "";
        // A refusal ends this helper at once, leaving the table's later rows unchecked, since t
        // would hold nothing worth comparing. The calling test itself goes on.
        ASSERT_TRUE(parse_instant(c.text, &t, why, sizeof why)) << why;
        EXPECT_EQ(t, c.expected);
    }
}

class ParseInstantTest : public PanelZoneTest {};

TEST_F(ParseInstantTest, ReadsEveryForm)
{
    // This is 1797904800 in Unix seconds. Many rows spell the same instant differently: 03:00 at
    // +01:00, 21:00 of the day before at -05 and 07:30 at +05:30 all come back to 02:00 UTC.
    const std::time_t solstice = utc(2026, 12, 22, 2, 0, 0);
    // The first rows end in Z yet run in eastern time, so letting the zone in would put them hours
    // off. The date alone in India is local midnight, 5 hours 30 minutes ahead of UTC, hence 18:30
    // on the 21st. Years 0 and 2000 divide by 400 and so have a 29 February.
    const good_case cases[] = {
        {"2026-12-22T02:00:00Z", ZONE_EASTERN, solstice},
        {"2026-12-22t02:00:00z", ZONE_EASTERN, solstice},
        {"2026-12-22T02:00Z", ZONE_EASTERN, solstice},
        {"2026-12-22 02:00:00Z", ZONE_EASTERN, solstice},
        {"2026-12-22T03:00:00+01:00", ZONE_UTC, solstice},
        {"2026-12-22T03:00+0100", ZONE_UTC, solstice},
        {"2026-12-21T21:00:00-05", ZONE_UTC, solstice},
        {"2026-12-22T07:30+05:30", ZONE_UTC, solstice},
        {"2026-12-22T02:00:00-00:00", ZONE_UTC, solstice},
        {"2026-12-22T02:00:00.999999Z", ZONE_UTC, solstice},   // the fraction is dropped
        {"2026-12-22T02:00:00,5Z", ZONE_UTC, solstice},
        // Local time, in the zone of TZ.
        {"2026-12-22T02:00:00", ZONE_UTC, solstice},
        {"2026-12-21 21:00", ZONE_EASTERN, solstice},
        {"2026-12-22T07:30", ZONE_INDIA, solstice},
        {"2026-12-22", ZONE_INDIA, utc(2026, 12, 21, 18, 30)},
        // Calendar limits.
        {"2000-02-29T00:00Z", ZONE_UTC, utc(2000, 2, 29)},
        {"0000-02-29T00:00Z", ZONE_UTC, utc(0, 2, 29)},
        {"9999-12-31T23:59:59Z", ZONE_UTC, utc(9999, 12, 31, 23, 59, 59)},
        {"1969-12-31T23:59:59Z", ZONE_UTC, -1},
        {"1969-12-31 23:59:59", ZONE_UTC, -1},   // the one second that mktime also uses for errors
        {"2038-01-19T03:14:08Z", ZONE_UTC, std::time_t{1} << 31},
        // Unix seconds.
        {"@0", ZONE_EASTERN, 0},
        {"@-1", ZONE_EASTERN, -1},
        {"@1797904800", ZONE_EASTERN, solstice},
        {"@0001797904800", ZONE_EASTERN, solstice},
        {"@9223372036854775807", ZONE_UTC, LARGEST},
        {"@-9223372036854775808", ZONE_UTC, SMALLEST},
    };
    expect_reads(cases);
}

// The offset must be the one in force on the date being read. A single fixed offset for the zone
// would fail either the July or the January check.
TEST_F(ParseInstantTest, LocalTimesAcrossDaylightSavingChanges)
{
    use_zone(ZONE_EASTERN_DST);   // 1997: summer time from 6 April 02:00 to 26 October 02:00
    char why[128];
    std::time_t t = 0;

    ASSERT_TRUE(parse_instant("1997-07-15T12:30:20", &t, why, sizeof why)) << why;
    // Summer time is four hours behind UTC, so 12:30:20 becomes 16:30:20; in January the gap is
    // five hours and gives 17:30:20.
    EXPECT_EQ(t, utc(1997, 7, 15, 16, 30, 20));
    ASSERT_TRUE(parse_instant("1997-01-15T12:30:20", &t, why, sizeof why)) << why;
    EXPECT_EQ(t, utc(1997, 1, 15, 17, 30, 20));

    // 01:30 on 26 October happens twice: the first time, still in summer time, is taken.
    ASSERT_TRUE(parse_instant("1997-10-26T01:30", &t, why, sizeof why)) << why;
    // The second 01:30, in standard time, would be 06:30 UTC.
    EXPECT_EQ(t, utc(1997, 10, 26, 5, 30));

    // 02:30 on 6 April never happens: the clocks go from 02:00 to 03:00.
    EXPECT_FALSE(parse_instant("1997-04-06T02:30", &t, why, sizeof why));
    EXPECT_STREQ(why, "that local time does not exist in this time zone");
    ASSERT_TRUE(parse_instant("1997-04-06T03:00", &t, why, sizeof why)) << why;
    // The first local time after the gap: 03:00 at four hours behind is 07:00 UTC, the very
    // instant at which 02:00 standard time would have come.
    EXPECT_EQ(t, utc(1997, 4, 6, 7, 0));
}

// A date alone stands for the first instant of that day, even where 00:00 is missing. Santiago
// leaves UTC-4 at 04:00 UTC on 6 September 2026, so the day starts there; the next midnight, at
// UTC-3, is 03:00 UTC. The row with a POSIX rule describes the same change without naming a zone.
TEST_F(ParseInstantTest, ADayWhoseMidnightIsSkippedBeginsWhenTheClocksJump)
{
    // Each day's clocks go from 00:00 to 01:00: the day begins at 01:00 local time.
    const good_case cases[] = {
        {"2026-09-06", "America/Santiago", utc(2026, 9, 6, 4, 0, 0)},
        {"2024-09-08", "America/Santiago", utc(2024, 9, 8, 4, 0, 0)},
        {"2026-09-06", "<-04>4<-03>,M9.1.6/24,M4.1.6/24", utc(2026, 9, 6, 4, 0, 0)},
        {"2026-03-08", "America/Havana", utc(2026, 3, 8, 5, 0, 0)},
        {"2024-03-10", "America/Havana", utc(2024, 3, 10, 5, 0, 0)},
        {"2026-03-29", "Asia/Beirut", utc(2026, 3, 28, 22, 0, 0)},
        {"2024-03-31", "Asia/Beirut", utc(2024, 3, 30, 22, 0, 0)},
        // The day before and after each begins at its midnight as usual.
        {"2026-09-05", "America/Santiago", utc(2026, 9, 5, 4, 0, 0)},
        {"2026-09-07", "America/Santiago", utc(2026, 9, 7, 3, 0, 0)},
        // Santiago's autumn repeats the hour before midnight (24:00 back to 23:00): the next day
        // begins at its one midnight.
        {"2026-04-05", "America/Santiago", utc(2026, 4, 5, 4, 0, 0)},
    };
    expect_reads(cases);

    // The skipped hour itself is still refused when asked for by its time of day.
    use_zone("America/Santiago");
    // The marker has to survive both refusals below, the skipped hour and the skipped day, before
    // it is checked once.
    std::time_t t = 777;
    char why[128] = "";
    EXPECT_FALSE(parse_instant("2026-09-06T00:30", &t, why, sizeof why));
    EXPECT_STREQ(why, "that local time does not exist in this time zone");

    // Samoa went from 29 to 31 December 2011: the 30th has no instant at all.
    use_zone("Pacific/Apia");
    EXPECT_FALSE(parse_instant("2011-12-30", &t, why, sizeof why));
    EXPECT_STREQ(why, "that day does not exist in this time zone");
    EXPECT_EQ(t, 777);
    ASSERT_TRUE(parse_instant("2011-12-31", &t, why, sizeof why)) << why;
    // Apia is 14 hours ahead of UTC after the jump, so its midnight on the 31st is 10:00 UTC on
    // the 30th.
    EXPECT_EQ(t, utc(2011, 12, 30, 10, 0, 0));
}

struct bad_case {
    const char* text;
    const char* reason;   // the start of the expected reason
};

TEST_F(ParseInstantTest, RefusesMalformedAndOutOfRangeInput)
{
    // Rows with several faults fix the order of the checks: 99:99:99 is blamed on its hour. 1900
    // divides by 100 but not by 400, so it has no 29 February. The two 19-digit numbers lie just
    // one second beyond LARGEST and SMALLEST.
    const bad_case cases[] = {
        {"", "the time is empty"},
        {"now", "the date must read YYYY-MM-DD"},
        {"2026", "the date must read"},
        {"2026-12", "the date must read"},
        {"2026-1-22", "the date must read"},
        {"26-12-22", "the date must read"},
        {"+2026-12-22", "the date must read"},
        {" 2026-12-22", "the date must read"},
        {"2026/12/22", "the date must read"},
        {"2026-13-01", "the month must be 01 to 12"},
        {"2026-00-10", "the month must be 01 to 12"},
        {"2026-02-29", "that month has no such day"},
        {"1900-02-29T00:00Z", "that month has no such day"},
        {"2026-04-31", "that month has no such day"},
        {"2026-12-00", "that month has no such day"},
        {"2026-12-32", "that month has no such day"},
        {"2026-12-22T24:00", "the hour must be 00 to 23"},
        {"2026-12-22T23:60", "the minute must be 00 to 59"},
        {"2026-12-22T23:59:60Z", "the second must be 00 to 59"},
        {"2026-12-22T99:99:99Z", "the hour must be 00 to 23"},
        {"2026-12-22T2:00", "the time of day must read"},
        {"2026-12-22T02", "the time of day must read"},
        {"2026-12-22T", "the time of day must read"},
        {"2026-12-22 ", "the time of day must read"},
        {"2026-12-22T02:00:0Z", "the seconds must have two digits"},
        {"2026-12-22T02:00:00.Z", "a digit must follow the decimal sign"},
        {"2026-12-22T02:00:00Zjunk", "unexpected text after the time"},
        {"2026-12-22T02:00:00Z ", "unexpected text after the time"},
        {"2026-12-22T02:00:00 ", "the time must end with Z"},
        {"2026-12-22T02:00:00UTC", "the time must end with Z"},
        {"2026-12-22x", "the time must end with Z"},
        {"2026-12-22Z", "a date alone takes no zone"},
        {"2026-12-22+01:00", "a date alone takes no zone"},
        {"2026-12-22T02:00+1", "the offset must read"},
        {"2026-12-22T02:00+", "the offset must read"},
        {"2026-12-22T02:00+01:0", "the offset must read"},
        {"2026-12-22T02:00+010", "the offset must read"},
        {"2026-12-22T02:00+01:00:00", "unexpected text after the time"},
        {"2026-12-22T02:00+24:00", "the offset must lie within 23:59"},
        {"2026-12-22T02:00+01:60", "the offset must lie within 23:59"},
        {"@", "@ must be followed by a whole number"},
        {"@-", "@ must be followed by a whole number"},
        {"@+5", "@ must be followed by a whole number"},
        {"@ 5", "@ must be followed by a whole number"},
        {"@1e5", "only digits may follow @"},
        {"@12a", "only digits may follow @"},
        {"@5 ", "only digits may follow @"},
        {"@1.5", "only digits may follow @"},
        {"@9223372036854775808", "the number of seconds is too large"},
        {"@-9223372036854775809", "the number of seconds is too large"},
        {"@99999999999999999999999999", "the number of seconds is too large"},
    };
    // UTC skips no local time, so a refusal here has to come from the text itself.
    use_zone(ZONE_UTC);
    for (const bad_case& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        std::time_t t = 777;
        char why[128] = "";
        EXPECT_FALSE(parse_instant(c.text, &t, why, sizeof why));
        // Searching backwards from position 0 can match only at the start, so the result is 0 for
        // a prefix and npos otherwise.
        EXPECT_EQ(std::string(why).rfind(c.reason, 0), 0u) << "reason: " << why;
        EXPECT_EQ(t, 777) << "a refused time must leave the result alone";
    }
}

TEST_F(ParseInstantTest, ReasonFitsAShortBuffer)
{
    // Room for seven characters and the terminating null, so the reason about the month is cut
    // after "the mon".
    char why[8];
    std::time_t t = 0;
    EXPECT_FALSE(parse_instant("2026-13-01", &t, why, sizeof why));
    EXPECT_STREQ(why, "the mon");
}

}   // namespace
