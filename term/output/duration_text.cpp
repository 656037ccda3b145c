// SPDX-License-Identifier: MIT
#include "term/output/duration_text.h"

#include <cstdio>

void format_duration(std::int64_t seconds, char out[DURATION_TEXT_SIZE])
{
    if (seconds < 0) {
        seconds = 0;
    }
    const long long days = seconds / 86400;
    const long long hours = seconds % 86400 / 3600;
    const long long minutes = seconds % 3600 / 60;
    if (days > 0) {
        std::snprintf(out, DURATION_TEXT_SIZE, "%lldd %lldh", days, hours);
    } else if (hours > 0) {
        std::snprintf(out, DURATION_TEXT_SIZE, "%lldh %lldm", hours, minutes);
    } else {
        std::snprintf(out, DURATION_TEXT_SIZE, "%lldm", minutes);
    }
}
