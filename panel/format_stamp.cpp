// SPDX-License-Identifier: MIT
// The two local-time formatters and the buffer that they share, and the local time's text in
// each month.
#include <cstring>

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
    std::memcpy(out, panel_text[SLOT_LOCAL_TIME], PANEL_TEXT_WIDTH);
    out[PANEL_TEXT_WIDTH - 1] = '\0';
    const std::size_t length = std::strlen(out);
    if (month < 0 || month > 11 || length <= STAMP_MONTH_AT + STAMP_MONTH_LENGTH ||
        out[STAMP_MONTH_AT - 1] != ' ' || out[STAMP_MONTH_AT + STAMP_MONTH_LENGTH] != ' ') {
        out[0] = '\0';
        return false;
    }
    std::memcpy(out + STAMP_MONTH_AT, month_names[month], STAMP_MONTH_LENGTH);
    return true;
}
