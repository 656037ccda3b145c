// SPDX-License-Identifier: MIT
#include "term/iso_time.h"

#include <cstdio>

bool format_iso_utc(std::time_t t, char out[ISO_TIME_SIZE])
{
    std::tm u;
    if (gmtime_r(&t, &u) == nullptr) {
        out[0] = '\0';
        return false;
    }
    // tm_year + 1900 in 64 bits: tm_year may be as large as INT_MAX.
    const long long year = static_cast<long long>(u.tm_year) + 1900;
    const char* sign = year > 9999 ? "+" : year < 0 ? "-" : "";
    std::snprintf(out, ISO_TIME_SIZE, "%s%04lld-%02d-%02dT%02d:%02d:%02dZ", sign,
                  year < 0 ? -year : year, u.tm_mon + 1, u.tm_mday, u.tm_hour, u.tm_min, u.tm_sec);
    return true;
}
