// SPDX-License-Identifier: MIT
#include <limits>

#include "panel/panel.h"

std::time_t next_minute_deadline(std::time_t now)
{
    std::tm local;
    if (localtime_r(&now, &local) != nullptr) {
        const int second = local.tm_sec;
        local.tm_sec = 0;
        // mktime honours the breakdown's own tm_isdst, so across a daylight-saving change this
        // is the start of the minute on the clock that was in force at now.
        std::time_t minute_start = std::mktime(&local);
        if (minute_start != static_cast<std::time_t>(-1) || now - second == -1) {
            // In a zone whose rules the C library settles inconsistently (a malformed TZ that
            // it half reads), mktime may not invert localtime, and its answer depends on its
            // earlier calls. The start of the minute is then counted back from now, so that the
            // deadline stays within the next minute and after now: only a leap second, the
            // last of its minute, has its minute's end at now.
            const std::time_t earliest = now - (second == 60 ? 60 : 59);
            if (minute_start > now || minute_start < earliest) {
                minute_start = now - second;
            }
            return minute_start + 60;
        }
    }
    // No local breakdown (now lies far outside any calendar): the next minute of universal
    // time, kept within range at the top end.
    constexpr std::time_t LAST = std::numeric_limits<std::time_t>::max();
    std::time_t into_minute = now % 60;
    if (into_minute < 0) {
        into_minute += 60;
    }
    if (now > LAST - 60) {
        return LAST;
    }
    return now + (60 - into_minute);
}
