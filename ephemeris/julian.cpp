// SPDX-License-Identifier: MIT
// Julian dates and Gregorian civil dates in universal time.
//
// Inside the conversions the year begins on 1 March, so that the leap day is the last day of its
// year: March is shifted month 0, February shifted month 11, and January and February belong to
// the shifted year of the previous calendar year.
#include "ephemeris/julian.h"

#include <climits>
#include <cmath>
#include <cstdint>

namespace {

constexpr int DAY_NUMBER_OF_29_FEB_0 = 1721119;   // day 0 of the shifted count: 29 February, year 0
constexpr std::int64_t DAYS_IN_400_YEARS = 146097;
constexpr std::int64_t DAYS_IN_4_YEARS = 1461;   // with one leap day
constexpr double SECONDS_PER_DAY = 86400.0;

// Largest whole day number handled by julian_to_civil; far above any year that fits an int, and
// small enough that every intermediate product stays within 64 bits.
constexpr double MAX_DAY_NUMBER = 4.0e15;

// Quotient rounded down, for any sign of the dividend (the divisor is positive).
std::int64_t floor_div(std::int64_t dividend, std::int64_t divisor)
{
    std::int64_t q = dividend / divisor;
    return (dividend % divisor != 0 && dividend < 0) ? q - 1 : q;
}

}   // namespace

// 1. The month is shifted so that March is 0; January and February go to the previous year.
// 2. (153 m + 2) / 5 is the number of days from 1 March to the first of shifted month m.
// The arithmetic is done in 64 bits so that no year can overflow it; within the domain (years 0 to
// 1469999) the divisions see only non-negative dividends and give the day number exactly.
int civil_day_number(const std::tm& t)
{
    std::int64_t y = std::int64_t{t.tm_year} + 1900;
    std::int64_t m = std::int64_t{t.tm_mon} + 1;
    if (m > 2) {
        m = m - 3;
    } else {
        m = m + 9;
        y = y - 1;
    }
    std::int64_t c = y / 100;       // century
    std::int64_t a = y - 100 * c;   // year within the century
    std::int64_t n = (DAYS_IN_400_YEARS * c) / 4 + (DAYS_IN_4_YEARS * a) / 4 + (153 * m + 2) / 5 +
        t.tm_mday + DAY_NUMBER_OF_29_FEB_0;
    return static_cast<int>(n);
}

// Midnight of the day is n - 0.5; the seconds since midnight are added as a fraction of a day.
double civil_to_julian(const std::tm& t)
{
    int n = civil_day_number(t);
    int s = (t.tm_hour * 60 + t.tm_min) * 60 + t.tm_sec;
    return (n - 0.5) + s / SECONDS_PER_DAY;
}

// Every quotient is the exact one rounded down, in 64-bit integers: a quotient that is a whole
// number never comes out a hair below it, as it could through a rounded reciprocal.
void julian_to_civil(double jd, int* year, int* month, int* day)
{
    double day_number = std::floor(jd + 0.5);
    if (!(std::fabs(day_number) <= MAX_DAY_NUMBER)) {   // also false for NaN
        *year = *month = *day = 0;
        return;
    }
    std::int64_t j = static_cast<std::int64_t>(day_number) - DAY_NUMBER_OF_29_FEB_0;
    std::int64_t c = floor_div(4 * j - 1, DAYS_IN_400_YEARS);           // century
    std::int64_t d = floor_div(4 * j - 1 - DAYS_IN_400_YEARS * c, 4);   // day in century, from 0
    std::int64_t a = floor_div(4 * d + 3, DAYS_IN_4_YEARS);             // year in century
    std::int64_t e =
        floor_div(4 * d + 3 - DAYS_IN_4_YEARS * a + 4, 4);   // day in shifted year, from 1
    std::int64_t m = floor_div(5 * e - 3, 153);              // shifted month, 0 = March
    std::int64_t dd = floor_div(5 * e - 3 - 153 * m + 5, 5);
    std::int64_t y = 100 * c + a;
    std::int64_t mm;
    if (m < 10) {
        mm = m + 3;
    } else {
        mm = m - 9;
        y = y + 1;
    }
    if (y < INT_MIN || y > INT_MAX) {
        *year = *month = *day = 0;
        return;
    }
    *year = static_cast<int>(y);
    *month = static_cast<int>(mm);
    *day = static_cast<int>(dd);
}

// The fraction of the civil day since midnight, truncated (not rounded) to whole seconds.
void julian_to_clock(double jd, int* hour, int* minute, int* second)
{
    double x = jd + 0.5;
    if (!std::isfinite(x)) {
        *hour = *minute = *second = 0;
        return;
    }
    double f = x - std::floor(x);                    // 0 <= f < 1
    int s = static_cast<int>(f * SECONDS_PER_DAY);   // 0 .. 86399
    *hour = s / 3600;
    *minute = (s / 60) % 60;
    *second = s % 60;
}
