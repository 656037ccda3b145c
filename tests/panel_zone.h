// SPDX-License-Identifier: MIT
// Time zones for the panel tests, as POSIX zone strings so that no zone database is needed.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "civil_time.h"

constexpr const char* ZONE_EASTERN = "EST5";                         // five hours west, no DST
constexpr const char* ZONE_EASTERN_DST = "EST5EDT,M4.1.0,M10.5.0";   // the 1997 rules
constexpr const char* ZONE_UTC = "UTC0";
constexpr const char* ZONE_INDIA = "IST-5:30";   // half an hour, east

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
