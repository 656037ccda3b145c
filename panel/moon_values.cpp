// SPDX-License-Identifier: MIT
#include "panel/moon_values.h"

#include <cmath>

// Both conversions truncate through integer casts: an age of 14.75 gives 14 days, 18 hours and
// 1080 % 60 = 0 minutes.
void split_age(double age_days, int* days, int* hours, int* minutes)
{
    const double fraction = age_days - std::floor(age_days);
    *days = static_cast<int>(age_days);
    *hours = static_cast<int>(fraction * 24);
    *minutes = static_cast<int>(fraction * 1440) % 60;
}

int visible_percent(double illuminated_fraction)
{
    return static_cast<int>(illuminated_fraction * 100);
}
