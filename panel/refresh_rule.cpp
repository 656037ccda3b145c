// SPDX-License-Identifier: MIT
#include <cstdint>

#include "panel/panel.h"

namespace {

constexpr std::uint64_t MINUTE_SECONDS = 60;

}   // namespace

TICK_PATH tick_work tick_work_due(std::time_t now, bool reading_failed, std::time_t next_refresh)
{
    if (reading_failed) {
        return TICK_NOTHING;
    }
    if (now > next_refresh) {
        return TICK_FULL_REFRESH;
    }
    // next_refresh - now, in unsigned arithmetic so that no difference can overflow; next_refresh
    // - 60 is the start of the minute of the last full refresh.
    const std::uint64_t ahead =
        static_cast<std::uint64_t>(next_refresh) - static_cast<std::uint64_t>(now);
    return ahead > MINUTE_SECONDS ? TICK_FULL_REFRESH : TICK_LOCAL_TIME;
}
