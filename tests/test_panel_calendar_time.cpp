// SPDX-License-Identifier: MIT
// The Gregorian calendar's rules, and calendar time of Gregorian dates and of Julian dates: days
// from 1970 in 64-bit integers.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <cstdint>
#include <limits>

#include "ephemeris/julian.h"
#include "panel/calendar_time.h"
#include "panel/gregorian.h"
#include "panel_zone.h"

namespace {

// Checks the panel's calendar arithmetic against answers reached another way: fixed tables, the
// ephemeris's day numbers and the utc helper. Dates pass through days_from_civil and
// seconds_from_civil to counts from 1970, and Julian dates through julian_to_calendar_time to a
// std::time_t. The tests share no changing state, so their order does not matter. Years are plain
// calendar numbers here, with year 0 and negative years allowed.
struct civil_day {
    int year, month, day;
    std::int64_t days;   // from 1970-01-01
};

// Several rows pair the two sides of a boundary. 1900-02-28 and 1900-03-01 are one apart because
// 1900 has no leap day, while year 0 has one, so 0000-02-29 is -719469 and the next day -719468.
const civil_day KNOWN_DAYS[] = {
    {1970, 1, 1, 0},      {1969, 12, 31, -1},    {1970, 3, 1, 59},     {2000, 2, 29, 11016},
    {2000, 3, 1, 11017},  {1900, 2, 28, -25509}, {1900, 3, 1, -25508}, {2038, 1, 19, 24855},
    {2038, 1, 20, 24856}, {0, 3, 1, -719468},    {0, 2, 29, -719469},  {-1, 12, 31, -719529},
    {1, 1, 1, -719162},   {1600, 1, 1, -135140},
};

TEST(DaysFromCivil, GivesKnownDaysAroundLeapDaysCenturiesAndYearZero)
{
    for (const civil_day& c : KNOWN_DAYS) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(days_from_civil(c.year, c.month, c.day), c.days);
    }
}

// The two day counts, the panel's from 1970 and the ephemeris's day numbers, differ by the day
// number of 1970-01-01 over the whole civil domain, its first and last days included.
TEST(DaysFromCivil, IsTheEphemerisDayNumberLessThatOf1970InsideTheDomain)
{
    constexpr std::int64_t DAY_NUMBER_OF_1970_01_01 = 2440588;
    const civil_day domain[] = {
        {CIVIL_FIRST_YEAR, 3, 1, 0},
        {1, 1, 1, 0},
        {1582, 10, 15, 0},
        {1970, 1, 1, 0},
        {2000, 2, 29, 0},
        {9999, 12, 31, 0},
        {123456, 7, 8, 0},
        {1000000, 2, 29, 0},
        {CIVIL_LAST_YEAR + 1, 2, 29, 0},
    };
    for (const civil_day& c : domain) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        std::tm t{};
        // std::tm counts years from 1900 and months from 0, so 2000-02-29 becomes tm_year 100,
        // tm_mon 1, tm_mday 29, while days_from_civil takes the plain numbers.
        t.tm_year = c.year - 1900;
        t.tm_mon = c.month - 1;
        t.tm_mday = c.day;
        EXPECT_EQ(civil_day_number(t) - days_from_civil(c.year, c.month, c.day),
                  DAY_NUMBER_OF_1970_01_01);
    }
    // The domain is half open: it starts on 1 March of the first year and ends before 1 March of
    // the year after the last, so the 29 February in the table's last row is its final day.
    std::tm first{}, end{};
    first.tm_year = CIVIL_FIRST_YEAR - 1900;
    first.tm_mon = 2;
    first.tm_mday = 1;
    end.tm_year = CIVIL_LAST_YEAR + 1 - 1900;
    end.tm_mon = 2;
    end.tm_mday = 1;
    EXPECT_EQ(civil_day_number(first), CIVIL_FIRST_DAY_NUMBER);
    EXPECT_EQ(civil_day_number(end), CIVIL_END_DAY_NUMBER);
}

TEST(GregorianCalendar, LeapYearsAndMonthLengths)
{
    // The remainder test works for negative years too: -400 divides evenly by 400 and is a leap
    // year, while -100 leaves -100 and is not.
    struct {
        int year;
        bool leap;
    } years[] = {
        {2023, false}, {2024, true}, {1900, false}, {2000, true}, {2100, false},
        {0, true},     {-4, true},   {-100, false}, {-400, true}, {-1, false},
    };
    for (const auto& c : years) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(is_leap_year(c.year), c.leap);
        EXPECT_EQ(days_in_month(c.year, 2), c.leap ? 29 : 28);
    }
    const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(days_in_month(2023, month), lengths[month - 1]) << month;
    }
}

TEST(DaysFromCivil, AgreesWithTheCLibraryOnEveryFirstAndLastDayOfTheMonth)
{
    const int month_length[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int year = -2000; year <= 4000; ++year) {
        // The test's own leap rule, apart from gregorian.h's on purpose.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        for (int month = 1; month <= 12; ++month) {
            const int last = month_length[month - 1] + (month == 2 && leap ? 1 : 0);
            // The first and last days together pin each month's length, since an error in it would
            // shift the last day or the next month's first.
            for (int day : {1, last}) {
                const std::time_t want = utc(year, month, day);
                const std::int64_t got = days_from_civil(year, month, day) * 86400;
                // FAIL leaves the test at the first mismatch, so one wrong rule does not print a
                // message for each of the 144024 dates (6001 years, 12 months, 2 days).
                if (got != want) {
                    FAIL() << year << "-" << month << "-" << day << ": want " << want << " got "
                           << got;
                }
            }
        }
    }
}

TEST(SecondsFromCivil, AgreesWithTheCLibraryAtTheEndsOfADay)
{
    struct civil_instant {
        int year, month, day, hour, minute, second;
    };
    // The cases cross zero and the signed 32-bit limit: 1969-12-31 23:59:59 is -1, and 2038-01-19
    // 03:14:08 is 2147483648, one more than such an integer holds.
    for (const civil_instant& c :
         {civil_instant{1970, 1, 1, 0, 0, 0}, civil_instant{1969, 12, 31, 23, 59, 59},
          civil_instant{2000, 2, 29, 12, 30, 45}, civil_instant{2038, 1, 19, 3, 14, 8},
          civil_instant{9999, 12, 31, 23, 59, 59}, civil_instant{0, 3, 1, 0, 0, 0},
          civil_instant{-1, 12, 31, 23, 59, 59}}) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day << " " << c.hour
                                        << ":" << c.minute << ":" << c.second);
        EXPECT_EQ(seconds_from_civil(c.year, c.month, c.day, c.hour, c.minute, c.second),
                  utc(c.year, c.month, c.day, c.hour, c.minute, c.second));
    }
}

TEST(DaysFromCivil, ReachesTheEndsOfTheIntYearsWithoutOverflow)
{
    constexpr int MAX_YEAR = std::numeric_limits<int>::max();
    constexpr int MIN_YEAR = std::numeric_limits<int>::min();
    // 400 Gregorian years are exactly 146097 days.
    EXPECT_EQ(days_from_civil(MAX_YEAR, 12, 31) - days_from_civil(MAX_YEAR - 400, 12, 31), 146097);
    // The 400 years are added to the smallest year and taken from the largest, so the test's own
    // int arithmetic stays in range. The sign checks below catch a count that wrapped.
    EXPECT_EQ(days_from_civil(MIN_YEAR + 400, 1, 1) - days_from_civil(MIN_YEAR, 1, 1), 146097);
    EXPECT_LT(days_from_civil(MIN_YEAR, 1, 1), 0);
    EXPECT_GT(days_from_civil(MAX_YEAR, 12, 31), 0);
}

TEST(JulianToCalendarTime, GivesTheUniversalSecondOfTheInstant)
{
    // The result is the days since 2440587.5 times 86400, rounded down: 2451545.0 gives 10957.5
    // days, or 946728000. In the last row the double nearest to one second past noon lies about 5
    // microseconds short of it, so the second before is right.
    struct {
        double jd;
        std::time_t want;
    } cases[] = {
        {2440587.5, 0},                         // 1970-01-01 00:00:00
        {2451545.0, 946728000},                 // 2000-01-01 12:00:00
        {2451544.5, 946684800},                 // 2000-01-01 00:00:00
        {2451544.4999999, 946684799},           // a hair before midnight: 23:59:59
        {2465443.5, utc(2038, 1, 20)},          // after the 32-bit range
        {2440000.5, utc(1968, 5, 24)},          // before 1970
        {2451545.0 + 1.0 / 86400, 946728000},   // seconds are truncated, not rounded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::setprecision(17) << c.jd);
        // No case expects -42, so a call that returned true without writing t would still fail.
        std::time_t t = -42;
        ASSERT_TRUE(julian_to_calendar_time(c.jd, &t));
        EXPECT_EQ(t, c.want);
    }
}

TEST(JulianToCalendarTime, GivesBackAWholeSecondOrTheSecondBefore)
{
    // The step of an hour and seven seconds keeps changing the minute and second, and the range
    // runs through negative times, zero and positive times.
    for (std::time_t t = utc(1969, 12, 20); t < utc(1970, 1, 10); t += 3607) {
        std::tm broken;
        ASSERT_NE(gmtime_r(&t, &broken), nullptr);
        std::time_t back = 0;
        ASSERT_TRUE(julian_to_calendar_time(civil_to_julian(broken), &back));
        // A double near this size steps by about 40 microseconds, so a whole second may be stored
        // slightly early and then truncated to the one before. A later second is never accepted.
        EXPECT_TRUE(back == t || back == t - 1) << "want " << t << " got " << back;
    }
}

TEST(JulianToCalendarTime, RefusesInstantsWithoutADateAndLeavesTheResultAlone)
{
    const double cases[] = {std::nan(""), std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(), 1e300};
    for (double jd : cases) {
        SCOPED_TRACE(jd);
        std::time_t t = 1234;
        EXPECT_FALSE(julian_to_calendar_time(jd, &t));
        EXPECT_EQ(t, 1234);
    }
}

}   // namespace
