// Time zones for the panel tests, as POSIX zone strings so that no zone database is needed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

constexpr const char* ZONE_EASTERN = "EST5";                             // five hours west, no DST
constexpr const char* ZONE_EASTERN_DST = "EST5EDT,M4.1.0,M10.5.0";      // the 1997 rules
constexpr const char* ZONE_UTC = "UTC0";
constexpr const char* ZONE_INDIA = "IST-5:30";                           // half an hour, east

inline void use_zone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
}

// Every test that reads local time names its zone through this fixture.
class PanelZoneTest : public ::testing::Test {
protected:
    void TearDown() override { use_zone(ZONE_UTC); }
};

// Calendar time of a universal date and time, through the C library (an oracle independent of the
// panel's own arithmetic).
inline std::time_t utc(long long year, int month, int day, int hour = 0, int minute = 0,
                       int second = 0)
{
    std::tm t{};
    t.tm_year = static_cast<int>(year - 1900);
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return timegm(&t);
}
