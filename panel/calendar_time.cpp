// SPDX-License-Identifier: MIT
#include "panel/calendar_time.h"

#include <cmath>

#include "ephemeris/julian.h"
#include "panel/gregorian.h"

// Splits jd into a civil date and a time of day, then joins them through seconds_from_civil; *t is
// written only once both checks have passed, so a failure leaves it alone.
bool julian_to_calendar_time(double jd, std::time_t* t)
{
    if (!std::isfinite(jd)) {
        return false;
    }
    int year = 0, month = 0, day = 0;
    julian_to_civil(jd, &year, &month, &day);
    if (month < 1 || month > 12 || day < 1 || day > 31) {   // the date could not be given
        return false;
    }
    int hour = 0, minute = 0, second = 0;
    julian_to_clock(jd, &hour, &minute, &second);
    *t = static_cast<std::time_t>(seconds_from_civil(year, month, day, hour, minute, second));
    return true;
}
