// SPDX-License-Identifier: MIT
// The two local-time formatters and the buffer that they share, and the local time's text in
// each month.
#include <cstring>

#include "panel/decimal_text.h"
#include "panel/panel.h"
#include "panel/stamp_text.h"

namespace {

char stamp_buffer[STAMP_TEXT_SIZE];   // overwritten by every call of either formatter

const char* format_local(std::time_t t, bool with_seconds)
{
    std::tm local;
    if (localtime_r(&t, &local) == nullptr) {
        stamp_buffer[0] = '\0';
        return stamp_buffer;
    }
    write_stamp(stamp_buffer, STAMP_TEXT_SIZE, local, with_seconds);
    return stamp_buffer;
}

}   // namespace

TICK_PATH const char* format_stamp_seconds(std::time_t t)
{
    return format_local(t, true);
}

const char* format_stamp(std::time_t t)
{
    return format_local(t, false);
}

bool local_time_in_month(int month, char out[PANEL_TEXT_WIDTH])
{
    const char* text = panel_text[SLOT_LOCAL_TIME];
    const std::size_t length = strnlen(text, PANEL_TEXT_WIDTH - 1);
    // The month in the text: the longest of the locale's abbreviations that stands after the
    // day with a space on either side.
    std::size_t shown = 0;
    if (month >= 0 && month <= 11 && length > STAMP_MONTH_AT && text[STAMP_MONTH_AT - 1] == ' ') {
        for (int m = 0; m < 12; ++m) {
            const char* name = month_abbreviation(m);
            const std::size_t n = std::strlen(name);
            if (n > shown && length > STAMP_MONTH_AT + n &&
                std::strncmp(text + STAMP_MONTH_AT, name, n) == 0 &&
                text[STAMP_MONTH_AT + n] == ' ') {
                shown = n;
            }
        }
    }
    if (shown == 0) {
        out[0] = '\0';
        return false;
    }
    text_writer w = begin_text(out, PANEL_TEXT_WIDTH);
    add_chars_of(&w, text, STAMP_MONTH_AT);
    add_text(&w, month_abbreviation(month));
    add_chars_of(&w, text + STAMP_MONTH_AT + shown,
                 static_cast<int>(length - STAMP_MONTH_AT - shown));
    return true;
}
