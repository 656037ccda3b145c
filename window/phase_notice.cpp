// SPDX-License-Identifier: MIT
#include "window/phase_notice.h"

#include <cstdio>

namespace {

constexpr int NOON_HOUR = 12;
constexpr int EVENING_HOUR = 18;

bool same_local_day(const std::tm& a, const std::tm& b)
{
    return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday;
}

// 09:00 local of the day of day (as localtime_r gave it); -1 where it cannot be had.
std::time_t notice_hour_of(const std::tm& day)
{
    std::tm nine = day;
    nine.tm_hour = NOTICE_HOUR;
    nine.tm_min = 0;
    nine.tm_sec = 0;
    nine.tm_isdst = -1;
    return std::mktime(&nine);
}

bool same_phase(std::time_t a, std::time_t b)
{
    return a - b < SAME_PHASE_SECONDS && b - a < SAME_PHASE_SECONDS;
}

// When the notice of the phase at t falls due: 09:00 local of its day, or t where that is sooner;
// -1 where t's day cannot be had.
std::time_t due_at(std::time_t t)
{
    std::tm at;
    if (localtime_r(&t, &at) == nullptr) {
        return -1;
    }
    const std::time_t nine = notice_hour_of(at);
    return nine != -1 && nine < t ? nine : t;
}

}   // namespace

std::time_t next_notice_due(std::time_t now, const std::time_t* instants, int count,
                            std::time_t last_noticed)
{
    std::time_t next = -1;
    for (int k = 0; k < count; ++k) {
        if (last_noticed != 0 && same_phase(instants[k], last_noticed)) {
            continue;
        }
        const std::time_t due = due_at(instants[k]);
        if (due > now && (next == -1 || due < next)) {
            next = due;
        }
    }
    return next;
}

bool phase_notice_due(std::time_t now, const std::time_t* instants, const char* const* titles,
                      int count, std::time_t last_noticed, int percent, phase_notice* notice)
{
    std::tm today;
    if (localtime_r(&now, &today) == nullptr) {
        return false;
    }
    for (int k = 0; k < count; ++k) {
        const std::time_t t = instants[k];
        std::tm at;
        if (localtime_r(&t, &at) == nullptr || !same_local_day(at, today) ||
            (last_noticed != 0 && same_phase(t, last_noticed))) {
            continue;
        }
        const std::time_t due = due_at(t);
        if (due == -1 || now < due) {
            continue;
        }
        notice->instant = t;
        const char* when = t > now      ? nullptr
            : at.tm_hour < NOON_HOUR    ? "this morning"
            : at.tm_hour < EVENING_HOUR ? "this afternoon"
                                        : "this evening";
        if (when == nullptr) {
            std::snprintf(notice->summary, sizeof notice->summary, "%s today at %02d:%02d",
                          titles[k], at.tm_hour, at.tm_min);
        } else {
            std::snprintf(notice->summary, sizeof notice->summary, "%s at %02d:%02d %s", titles[k],
                          at.tm_hour, at.tm_min, when);
        }
        std::snprintf(notice->body, sizeof notice->body, "The moon is %d%% visible now.", percent);
        return true;
    }
    return false;
}
