// SPDX-License-Identifier: MIT
// The moon's age as days, hours and minutes, and the lit fraction as a whole percentage.
#include <gtest/gtest.h>

#include "panel/moon_values.h"
#include "panel/panel.h"

namespace {

TEST(SplitAge, TruncatesDaysHoursAndMinutes)
{
    struct {
        double age;
        int days, hours, minutes;
    } cases[] = {
        {0.0, 0, 0, 0},
        {14.5, 14, 12, 0},
        {29.53058868, 29, 12, 44},     // the largest age that the phase can give
        {1.0 / 24 - 1e-9, 0, 0, 59},   // a hair before the first hour
        {1.5 / 1440, 0, 0, 1},
        {0.999999, 0, 23, 59},
        {7.25, 7, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.age);
        int days = -1, hours = -1, minutes = -1;
        split_age(c.age, &days, &hours, &minutes);
        EXPECT_EQ(days, c.days);
        EXPECT_EQ(hours, c.hours);
        EXPECT_EQ(minutes, c.minutes);
    }
}

TEST(VisiblePercent, TruncatesTheProductWithAHundred)
{
    struct {
        double lit;
        int percent;
    } cases[] = {{0.999, 99}, {1.0, 100}, {0.0, 0}, {0.57, 56}, {0.005, 0}, {0.5, 50}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lit);
        EXPECT_EQ(visible_percent(c.lit), c.percent);
    }
}

}   // namespace
