// SPDX-License-Identifier: MIT
// Phase instants of a lunation: the mean lunation, one phase of one lunation, and the search for
// the lunation that contains a date.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>

#include "civil_time.h"
#include "ephemeris/julian.h"
#include "ephemeris/lunation.h"

namespace {

// Julian date of a universal time, built the way the panel builds it.
double julian(int year, int month, int day, int hour, int minute, int second = 0)
{
    return civil_to_julian(civil_tm(year, month, day, hour, minute, second));
}

struct Minute {
    int year, month, day, hour, minute;
};

void expect_minute(double jd, const Minute& want)
{
    int year, month, day, hour, minute, second;
    julian_to_civil(jd, &year, &month, &day);
    julian_to_clock(jd, &hour, &minute, &second);
    char got[40], wanted[40];
    std::snprintf(got, sizeof got, "%04d-%02d-%02d %02d:%02d", year, month, day, hour, minute);
    std::snprintf(wanted, sizeof wanted, "%04d-%02d-%02d %02d:%02d", want.year, want.month,
                  want.day, want.hour, want.minute);
    EXPECT_STREQ(got, wanted) << "want " << wanted << " got " << got;
}

TEST(MeanNewMoon, NumbersTheLunationFromTheYearAndMonth)
{
    double k = 0;
    double mean = mean_new_moon(julian(1999, 11, 25, 0, 0), 0, &k);
    EXPECT_EQ(k, 1234.0);
    // Lunation 1234 is that of October 1999; its mean instant lies within a day of its new moon.
    EXPECT_NEAR(mean, truephase(1234, 0.0), 1.0);
    expect_minute(truephase(1234, 0.0), {1999, 10, 9, 11, 35});
    mean_new_moon(julian(1900, 1, 1, 0, 0), 2, &k);
    EXPECT_EQ(k, 2.0);
}

TEST(Truephase, PlacesTheNewMoonsAround1900)
{
    expect_minute(truephase(0, 0.0), {1900, 1, 1, 13, 50});
    expect_minute(truephase(-1, 0.0), {1899, 12, 3, 0, 46});
}

TEST(Truephase, AcceptsSelectorsWithinAHundredthOfAPhase)
{
    // 0.009 is a new moon and 0.245 a first quarter; 0.5 shares the new moon's terms, and the
    // quarters differ from a plain sum by the quarter correction, added or subtracted.
    EXPECT_EQ(truephase(1237, 0.009), truephase(1237.009, 0.0));
    EXPECT_NEAR(truephase(1237, 0.245), truephase(1237, 0.25), 0.2);
    EXPECT_NEAR(truephase(1237, 0.5) - truephase(1237, 0.0), 14.77, 1.5);
    EXPECT_NEAR(truephase(1237, 0.75) - truephase(1237, 0.25), 14.77, 1.5);
}

TEST(TruephaseDeathTest, EndsTheProcessOnAnInvalidSelector)
{
    for (double selector : {0.01, 0.26, 0.24, 0.1, 1.0}) {
        SCOPED_TRACE(testing::Message() << "selector " << selector);
        EXPECT_EXIT(truephase(1237, selector), testing::ExitedWithCode(1),
                    "^TRUEPHASE called with invalid phase selector\\.\n$");
    }
}

TEST(FindLunation, FindsTheLunationOfTenJanuary2000)
{
    double date = julian(2000, 1, 10, 0, 0);
    double instants[5];
    find_lunation(date, instants);
    // The search starts from lunation 1234 and steps to 1238, whose new moon is the first after
    // the date; lunation 1237 contains it.
    EXPECT_EQ(instants[0], truephase(1237, 0.0));
    EXPECT_EQ(instants[1], truephase(1237, 0.25));
    EXPECT_EQ(instants[2], truephase(1237, 0.5));
    EXPECT_EQ(instants[3], truephase(1237, 0.75));
    EXPECT_EQ(instants[4], truephase(1238, 0.0));
    const Minute want[5] = {
        {2000, 1, 6, 18, 14}, {2000, 1, 14, 13, 34}, {2000, 1, 21, 4, 41},
        {2000, 1, 28, 7, 58}, {2000, 2, 5, 13, 4},
    };
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(testing::Message() << "instant " << i);
        expect_minute(instants[i], want[i]);
    }
}

TEST(FindLunation, GivesANewMoonInstantToTheLunationItBegins)
{
    double new_moon = truephase(1237, 0.0);
    double instants[5];
    find_lunation(new_moon, instants);
    EXPECT_EQ(instants[0], new_moon);
    EXPECT_EQ(instants[4], truephase(1238, 0.0));
    find_lunation(std::nextafter(new_moon, 0.0), instants);
    EXPECT_EQ(instants[4], new_moon);
}

// Every 3.7 hours over two centuries the lunation found brackets the date, its instants increase,
// and it lasts about a synodic month.
TEST(FindLunation, BracketsEveryInstantFrom1900To2100)
{
    double first = julian(1900, 1, 1, 0, 0), last = julian(2100, 12, 31, 23, 59);
    for (double date = first; date <= last; date += 0.154) {
        double instants[5];
        find_lunation(date, instants);
        ASSERT_LE(instants[0], date) << "JD " << date;
        ASSERT_GT(instants[4], date) << "JD " << date;
        for (int i = 1; i < 5; i++)
            ASSERT_LT(instants[i - 1], instants[i]) << "JD " << date << ", instant " << i;
        ASSERT_NEAR(instants[4] - instants[0], 29.53, 0.4) << "JD " << date;
    }
}

// The search starts from the date's year, and 12.3685 lunations last a little longer than a
// calendar year: after about the year 9100, and before about the year -174000, the start falls
// after the date. The lunation found still brackets it, out to both ends of the calendar (where
// the series' terms in the square and cube of the time stretch a lunation to almost 32 days).
TEST(FindLunation, BracketsDatesFarFromThePresent)
{
    for (double date : {5059484.5,     // 9140-02-16, the first date found whose start was late
                        -61899237.5,   // in the year -174187
                        -5.37e8, -5.39e8, 1e8, 5.39e8}) {
        SCOPED_TRACE(testing::Message() << "JD " << date);
        double instants[5];
        find_lunation(date, instants);
        EXPECT_LE(instants[0], date);
        EXPECT_GT(instants[4], date);
        for (int i = 1; i < 5; i++) EXPECT_LT(instants[i - 1], instants[i]) << "instant " << i;
    }
}

TEST(FindLunation, WritesNaNsForADateOutsideTheCalendar)
{
    const double inf = std::numeric_limits<double>::infinity();
    // Past the end of the civil calendar the mean lunations run backwards: the search must not start.
    for (double date : {std::numeric_limits<double>::quiet_NaN(), inf, -inf, 1e300, 1e10, 6e8}) {
        double instants[5] = {1, 2, 3, 4, 5};
        find_lunation(date, instants);
        for (double instant : instants) EXPECT_TRUE(std::isnan(instant)) << "date " << date;
    }
    // The far end of the calendar still gets its lunation.
    double instants[5];
    find_lunation(5.3e8, instants);
    EXPECT_LE(instants[0], 5.3e8);
    EXPECT_GT(instants[4], 5.3e8);
}

}   // namespace
