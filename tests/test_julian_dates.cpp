// SPDX-License-Identifier: MIT
// Civil dates and Julian dates: day numbers, the Julian date of an instant, and back.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "civil_time.h"
#include "ephemeris/julian.h"

namespace {

struct DayNumberCase {
    int year, month, day;
    int day_number;
};

// Leap days, the century rule, the first date of the domain, and dates whose quotients on the
// way back divide exactly (1 March 1900, 1975 and 2023; 1 July and 1 December 1997).
const DayNumberCase DAY_NUMBERS[] = {
    {2000, 1, 1, 2451545},   {2000, 2, 28, 2451603},  {2000, 2, 29, 2451604},
    {2000, 3, 1, 2451605},   {1900, 2, 28, 2415079},  {1900, 3, 1, 2415080},
    {1582, 10, 15, 2299161}, {1970, 1, 1, 2440588},   {0, 3, 1, 1721120},
    {1975, 3, 1, 2442473},   {2023, 3, 1, 2460005},   {1997, 7, 1, 2450631},
    {1997, 12, 1, 2450784},  {1999, 12, 31, 2451544}, {2038, 1, 19, 2465443},
    {9999, 12, 31, 5373484},
};

TEST(CivilDayNumber, GivesTheDayNumberOfEachDate)
{
    for (const DayNumberCase& c : DAY_NUMBERS) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(civil_day_number(civil_tm(c.year, c.month, c.day)), c.day_number);
    }
}

TEST(JulianToCivil, GivesBackTheDateOfEachDayNumber)
{
    for (const DayNumberCase& c : DAY_NUMBERS) {
        for (double offset : {-0.5, 0.0, 0.4999999}) {
            int year, month, day;
            julian_to_civil(c.day_number + offset, &year, &month, &day);
            SCOPED_TRACE(testing::Message() << "JD " << c.day_number << " + " << offset);
            EXPECT_EQ(year, c.year);
            EXPECT_EQ(month, c.month);
            EXPECT_EQ(day, c.day);
        }
    }
}

struct InstantCase {
    double jd;
    int year, month, day, hour, minute, second;
};

TEST(JulianToCivilAndClock, PutTheDayBoundaryAtMidnight)
{
    const InstantCase cases[] = {
        {2451544.5, 2000, 1, 1, 0, 0, 0},
        {2451544.4999999, 1999, 12, 31, 23, 59, 59},
        {2451545.0, 2000, 1, 1, 12, 0, 0},
        // One second after noon is not quite representable: truncation gives the second before.
        {2451545.0 + 1.0 / 86400, 2000, 1, 1, 12, 0, 0},
        {2440587.5, 1970, 1, 1, 0, 0, 0},
        {1721119.5, 0, 3, 1, 0, 0, 0},
    };
    for (const InstantCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "JD " << c.jd);
        int year, month, day, hour, minute, second;
        julian_to_civil(c.jd, &year, &month, &day);
        julian_to_clock(c.jd, &hour, &minute, &second);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
        EXPECT_EQ(hour, c.hour);
        EXPECT_EQ(minute, c.minute);
        EXPECT_EQ(second, c.second);
    }
}

TEST(CivilToJulian, CountsTheSecondsOfTheDay)
{
    EXPECT_EQ(civil_to_julian(civil_tm(2000, 1, 1, 12, 0, 0)), 2451545.0);
    EXPECT_EQ(civil_to_julian(civil_tm(2000, 1, 1, 0, 0, 0)), 2451544.5);
    EXPECT_EQ(civil_to_julian(civil_tm(2000, 1, 1, 18, 0, 0)), 2451545.25);
    // A leap second counts as the first second of the next minute.
    EXPECT_EQ(civil_to_julian(civil_tm(1998, 12, 31, 23, 59, 60)),
              civil_to_julian(civil_tm(1999, 1, 1, 0, 0, 0)));
    EXPECT_EQ(civil_to_julian(civil_tm(2000, 1, 1, 12, 30, 60)),
              civil_to_julian(civil_tm(2000, 1, 1, 12, 31, 0)));
}

// Every whole second of a day comes back as itself or as the second before, never later and
// never two early; the truncation makes a good share of them come back early.
TEST(JulianToClock, TruncatesEverySecondOfADayToItselfOrTheOneBefore)
{
    int early = 0;
    for (int s = 0; s < 86400; s++) {
        std::tm t = civil_tm(2026, 12, 22, s / 3600, s / 60 % 60, s % 60);
        int hour, minute, second;
        julian_to_clock(civil_to_julian(t), &hour, &minute, &second);
        int back = (hour * 60 + minute) * 60 + second;
        ASSERT_TRUE(back == s || back == s - 1) << "want " << s << " got " << back;
        early += back == s - 1;
    }
    EXPECT_GT(early, 86400 / 4);
    EXPECT_LT(early, 86400 * 3 / 4);
}

// A check of its own on the calendar: each day number from 1 March of year 0 to the end of 9999
// converts to the day after the previous one, and that date converts back to the day number.
TEST(CivilAndJulian, EveryDayOfTenMillenniaGoesRoundToItself)
{
    auto days_in_month = [](int year, int month) {
        static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return month == 2 && leap ? 29 : DAYS[month - 1];
    };
    int year = 0, month = 2, day = 29;   // the day before the first of the domain
    for (int n = 1721120; n <= 5373484; n++) {
        if (++day > days_in_month(year, month)) {
            day = 1;
            if (++month > 12) {
                month = 1;
                year++;
            }
        }
        int y, m, d;
        julian_to_civil(n, &y, &m, &d);
        ASSERT_TRUE(y == year && m == month && d == day)
            << "day number " << n << ": want " << year << "-" << month << "-" << day << " got " << y
            << "-" << m << "-" << d;
        ASSERT_EQ(civil_day_number(civil_tm(y, m, d)), n);
    }
    EXPECT_EQ(year, 9999);
}

TEST(JulianToCivilAndClock, WriteZerosForValuesWithoutACivilDate)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Not finite, or finite with a year beyond an int.
    for (double jd :
         {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e300, -1e300, 1e15, -1e15}) {
        SCOPED_TRACE(testing::Message() << "JD " << jd);
        int year = -1, month = -1, day = -1;
        julian_to_civil(jd, &year, &month, &day);
        EXPECT_EQ(year, 0);
        EXPECT_EQ(month, 0);
        EXPECT_EQ(day, 0);
        if (!std::isfinite(jd)) {
            int hour = -1, minute = -1, second = -1;
            julian_to_clock(jd, &hour, &minute, &second);
            EXPECT_EQ(hour, 0);
            EXPECT_EQ(minute, 0);
            EXPECT_EQ(second, 0);
        }
    }
}

TEST(CivilDayNumber, StaysDefinedForYearsFarOutsideTheDomain)
{
    // No day number out there means anything, and none is checked; the point is that nothing
    // overflows (the sanitizer build stops on signed overflow).
    std::tm far = civil_tm(2000, 1, 1);
    far.tm_year = std::numeric_limits<int>::max();
    (void)civil_day_number(far);
    far.tm_year = std::numeric_limits<int>::min();
    (void)civil_day_number(far);
    SUCCEED();
}

}   // namespace
