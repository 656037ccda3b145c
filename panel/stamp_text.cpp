// SPDX-License-Identifier: MIT
#include "panel/stamp_text.h"

#include <cstdio>

#include "panel/panel.h"

bool write_stamp(char* out, int size, const std::tm& t, bool with_seconds)
{
    if (size <= 0) {
        return false;
    }
    if (t.tm_mon < 0 || t.tm_mon > 11) {
        out[0] = '\0';
        return false;
    }
    // tm_year + 1900 in 64 bits: tm_year may be as large as INT_MAX.
    const long long year = static_cast<long long>(t.tm_year) + 1900;
    if (with_seconds) {
        std::snprintf(out, static_cast<std::size_t>(size), "%02d %s %lld %02d:%02d:%02d", t.tm_mday,
                      month_names[t.tm_mon], year, t.tm_hour, t.tm_min, t.tm_sec);
    } else {
        std::snprintf(out, static_cast<std::size_t>(size), "%02d %s %lld %02d:%02d", t.tm_mday,
                      month_names[t.tm_mon], year, t.tm_hour, t.tm_min);
    }
    return true;
}
