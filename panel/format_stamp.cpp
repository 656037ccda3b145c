// SPDX-License-Identifier: MIT
// The two local-time formatters and the buffer that they share.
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

[[gnu::hot]] const char* format_stamp_seconds(std::time_t t)
{
    return format_local(t, true);
}

const char* format_stamp(std::time_t t)
{
    return format_local(t, false);
}
