// SPDX-License-Identifier: MIT
#include "panel/stamp_text.h"

#include "panel/decimal_text.h"
#include "panel/panel.h"

// Builds the stamp from left to right through one text_writer over out, and the seconds are the
// only optional piece. A size of zero or less returns false with out untouched, since not even a
// terminator would fit. A month outside 0 to 11 is refused before month_abbreviation is asked for
// it.
TICK_PATH bool write_stamp(char* out, int size, const std::tm& t, bool with_seconds)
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
    text_writer w = begin_text(out, size);
    add_decimal(&w, t.tm_mday, 2);
    add_text(&w, " ");
    add_text(&w, month_abbreviation(t.tm_mon));
    add_text(&w, " ");
    add_decimal(&w, year);
    add_text(&w, " ");
    add_decimal(&w, t.tm_hour, 2);
    add_text(&w, ":");
    add_decimal(&w, t.tm_min, 2);
    if (with_seconds) {
        add_text(&w, ":");
        add_decimal(&w, t.tm_sec, 2);
    }
    return true;
}
