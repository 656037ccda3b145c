// SPDX-License-Identifier: MIT
#include "panel/gregorian.h"

namespace {

constexpr std::int64_t DAYS_PER_ERA = 146097;   // 400 Gregorian years, which repeat exactly
constexpr std::int64_t DAYS_FROM_0000_03_01_TO_1970_01_01 = 719468;

}   // namespace

bool is_leap_year(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(int year, int month)
{
    static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : DAYS[month - 1];
}

std::int64_t days_from_civil(int year, int month, int day)
{
    // Count in years that begin on 1 March, so that the leap day ends its year, and in eras of
    // 400 years, which repeat exactly. The era is floored so that years before 0 work too.
    // Inside the ephemeris's civil domain this is civil_day_number less the day number of
    // 1970-01-01, 2440588; the panel's tests check it.
    const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t year_of_era = y - era * 400;   // 0..399
    const std::int64_t shifted_month =
        month > 2 ? month - 3 : month + 9;   // March 0 .. February 11
    const std::int64_t day_of_year = (153 * shifted_month + 2) / 5 + day - 1;
    const std::int64_t day_of_era =
        year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * DAYS_PER_ERA + day_of_era - DAYS_FROM_0000_03_01_TO_1970_01_01;
}

std::int64_t seconds_from_civil(int year, int month, int day, int hour, int minute, int second)
{
    return days_from_civil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second;
}
