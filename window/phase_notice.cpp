// SPDX-License-Identifier: MIT
#include "window/phase_notice.h"

#include <cstdio>
#include <cstring>

#include "panel/translation.h"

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

void cut_at_character(char* text)
{
    std::size_t end = std::strlen(text);
    std::size_t start = end;
    while (start > 0 && (static_cast<unsigned char>(text[start - 1]) & 0xC0) == 0x80) {
        --start;
    }
    if (start == 0) {
        return;
    }
    const unsigned char lead = static_cast<unsigned char>(text[start - 1]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (end - (start - 1) < length) {
        text[start - 1] = '\0';
    }
}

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
        // TRANSLATORS: the notices' titles: a principal phase's name ("Full moon") and its
        // local hour and minute; %1$s, %2$02d, %3$02d to reorder them. At most 63 bytes.
        const char* form = t > now      ? gettext("%s today at %02d:%02d")
            : at.tm_hour < NOON_HOUR    ? gettext("%s at %02d:%02d this morning")
            : at.tm_hour < EVENING_HOUR ? gettext("%s at %02d:%02d this afternoon")
                                        : gettext("%s at %02d:%02d this evening");
        std::snprintf(notice->summary, sizeof notice->summary, form, titles[k], at.tm_hour,
                      at.tm_min);
        cut_at_character(notice->summary);
        // TRANSLATORS: the notice's text: the moon's lit percentage ("%%" is the sign).
        std::snprintf(notice->body, sizeof notice->body, gettext("The moon is %d%% visible now."),
                      percent);
        cut_at_character(notice->body);
        return true;
    }
    return false;
}
