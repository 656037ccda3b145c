// SPDX-License-Identifier: MIT
// Universal dates and times for tests: as a broken-down time, and as a calendar time through the
// C library (an oracle independent of the program's own arithmetic).
#pragma once

#include <ctime>

// Month 1..12; the year in full, which may lie far outside 1900..2038.
inline std::tm civil_tm(long long year, int month, int day, int hour = 0, int minute = 0,
                        int second = 0)
{
    std::tm t{};
    t.tm_year = static_cast<int>(year - 1900);
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

inline std::time_t utc(long long year, int month, int day, int hour = 0, int minute = 0,
                       int second = 0)
{
    std::tm t = civil_tm(year, month, day, hour, minute, second);
    return timegm(&t);
}
