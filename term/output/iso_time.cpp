// SPDX-License-Identifier: MIT
#include "term/output/iso_time.h"

#include <cstdio>

namespace {

// The breakdown's date and time, "2026-12-24T02:29:47", and then suffix.
void format_fields(const std::tm& u, const char* suffix, char out[ISO_TIME_SIZE])
{
    // tm_year + 1900 in 64 bits: tm_year may be as large as INT_MAX.
    const long long year = static_cast<long long>(u.tm_year) + 1900;
    const char* sign = year > 9999 ? "+" : year < 0 ? "-" : "";
    std::snprintf(out, ISO_TIME_SIZE, "%s%04lld-%02d-%02dT%02d:%02d:%02d%.12s", sign,
                  year < 0 ? -year : year, u.tm_mon + 1, u.tm_mday, u.tm_hour, u.tm_min, u.tm_sec,
                  suffix);
}

}   // namespace

bool format_iso_utc(std::time_t t, char out[ISO_TIME_SIZE])
{
    std::tm u;
    if (gmtime_r(&t, &u) == nullptr) {
        out[0] = '\0';
        return false;
    }
    format_fields(u, "Z", out);
    return true;
}

bool format_iso_local(std::time_t t, char out[ISO_TIME_SIZE])
{
    std::tm local;
    if (localtime_r(&t, &local) == nullptr) {
        out[0] = '\0';
        return false;
    }
    // Offsets lie within a day of universal time.
    const long offset = local.tm_gmtoff;
    const int size = static_cast<int>((offset < 0 ? -offset : offset) % 86400);
    char suffix[32];
    if (size % 60 == 0) {
        std::snprintf(suffix, sizeof suffix, "%c%02d:%02d", offset < 0 ? '-' : '+', size / 3600,
                      size / 60 % 60);
    } else {
        std::snprintf(suffix, sizeof suffix, "%c%02d:%02d:%02d", offset < 0 ? '-' : '+',
                      size / 3600, size / 60 % 60, size % 60);
    }
    format_fields(local, suffix, out);
    return true;
}
