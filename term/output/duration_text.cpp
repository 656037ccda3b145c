// SPDX-License-Identifier: MIT
#include "term/output/duration_text.h"

#include <cstdio>

#include "panel/translation.h"

void format_duration(std::int64_t seconds, char out[DURATION_TEXT_SIZE])
{
    if (seconds < 0) {
        seconds = 0;
    }
    const long long days = seconds / 86400;
    const long long hours = seconds % 86400 / 3600;
    const long long minutes = seconds % 3600 / 60;
    // TRANSLATORS: the time left until a phase, as a status bar shows it ({until_full} and
    // the others): days and hours, hours and minutes, or minutes; short unit signs. At most
    // 31 bytes with a 15-digit count.
    if (days > 0) {
        std::snprintf(out, DURATION_TEXT_SIZE, gettext("%lldd %lldh"), days, hours);
    } else if (hours > 0) {
        std::snprintf(out, DURATION_TEXT_SIZE, gettext("%lldh %lldm"), hours, minutes);
    } else {
        std::snprintf(out, DURATION_TEXT_SIZE, gettext("%lldm"), minutes);
    }
}
