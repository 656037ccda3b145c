// SPDX-License-Identifier: MIT
#include "term/command/instant_parse.h"

#include <libintl.h>

#include <cstdint>
#include <cstdio>
#include <limits>

#include "panel/gregorian.h"
#include "panel/translation.h"

// TRANSLATORS: the forms that --at reads; the forms themselves stay as they are.
const char* const INSTANT_FORMS =
    N_("2026-12-22T02:00:00Z, 2026-12-22T03:00+01:00, 2026-12-22 02:00 (local time), "
       "2026-12-22 (local midnight) or @1797904800 (Unix seconds)");

namespace {

struct cursor {
    const char* at;
};

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

// Exactly count decimal digits into *value.
bool read_digits(cursor* c, int count, int* value)
{
    int v = 0;
    for (int i = 0; i < count; ++i) {
        if (!is_digit(c->at[i])) {
            return false;
        }
        v = v * 10 + (c->at[i] - '0');
    }
    c->at += count;
    *value = v;
    return true;
}

bool read_char(cursor* c, char expected)
{
    if (*c->at != expected) {
        return false;
    }
    ++c->at;
    return true;
}

bool fail(char* why, std::size_t why_size, const char* reason)
{
    std::snprintf(why, why_size, "%s", reason);
    return false;
}

bool parse_unix_seconds(const char* digits, std::time_t* t, char* why, std::size_t why_size)
{
    const bool negative = *digits == '-';
    if (negative) {
        ++digits;
    }
    if (!is_digit(*digits)) {
        return fail(why, why_size, gettext("@ must be followed by a whole number of seconds"));
    }
    // Accumulate towards the negative side, which holds one more value than the positive one.
    constexpr std::int64_t LOWEST = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (; is_digit(*digits); ++digits) {
        const int digit = *digits - '0';
        if (value < (LOWEST + digit) / 10) {
            return fail(why, why_size, gettext("the number of seconds is too large"));
        }
        value = value * 10 - digit;
    }
    if (*digits != '\0') {
        return fail(why, why_size, gettext("only digits may follow @"));
    }
    if (!negative) {
        if (value == LOWEST) {
            return fail(why, why_size, gettext("the number of seconds is too large"));
        }
        value = -value;
    }
    *t = static_cast<std::time_t>(value);
    return true;
}

bool same_fields(const std::tm& a, const std::tm& b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
        a.tm_hour == b.tm_hour && a.tm_min == b.tm_min && a.tm_sec == b.tm_sec;
}

// The local clock reading fields as a calendar time. Each daylight-saving flag is tried, and a
// candidate counts only if it breaks down to the same clock reading, which tells a time that a
// clock change skips (no candidate) from one that it repeats (two: the earlier is taken).
bool local_instant(const std::tm& fields, std::time_t* t)
{
    bool found = false;
    for (int isdst = 0; isdst <= 1; ++isdst) {
        std::tm attempt = fields;
        attempt.tm_isdst = isdst;
        const std::time_t candidate = std::mktime(&attempt);
        std::tm back;
        if (localtime_r(&candidate, &back) == nullptr || !same_fields(back, fields)) {
            continue;
        }
        if (!found || candidate < *t) {
            *t = candidate;
        }
        found = true;
    }
    return found;
}

bool same_day(const std::tm& a, const std::tm& b)
{
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

bool day_before(const std::tm& a, const std::tm& b)
{
    if (a.tm_year != b.tm_year) {
        return a.tm_year < b.tm_year;
    }
    if (a.tm_mon != b.tm_mon) {
        return a.tm_mon < b.tm_mon;
    }
    return a.tm_mday < b.tm_mday;
}

// The first instant of the local day of fields (its time of day ignored), for a day whose
// midnight a clock change skips. Local time lies within 26 hours of universal time, so the day
// begins within 26 hours of the same date's universal midnight; the search keeps lo before the
// day and hi in it or after. False where the clocks skip the whole day.
bool first_instant_of_day(const std::tm& fields, std::time_t* t)
{
    std::tm midnight = fields;
    midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
    const std::time_t universal_midnight = timegm(&midnight);
    std::time_t lo = universal_midnight - 26 * 3600, hi = universal_midnight + 26 * 3600;
    while (hi - lo > 1) {
        const std::time_t mid = lo + (hi - lo) / 2;
        std::tm local;
        if (localtime_r(&mid, &local) == nullptr) {
            return false;
        }
        (day_before(local, fields) ? lo : hi) = mid;
    }
    std::tm local;
    if (localtime_r(&hi, &local) == nullptr || !same_day(local, fields)) {
        return false;
    }
    *t = hi;
    return true;
}

}   // namespace

bool parse_instant(const char* text, std::time_t* t, char* why, std::size_t why_size)
{
    if (text == nullptr || *text == '\0') {
        return fail(why, why_size, gettext("the time is empty"));
    }
    if (*text == '@') {
        return parse_unix_seconds(text + 1, t, why, why_size);
    }

    cursor c{text};
    int year = 0, month = 0, day = 0;
    if (!read_digits(&c, 4, &year) || !read_char(&c, '-') || !read_digits(&c, 2, &month) ||
        !read_char(&c, '-') || !read_digits(&c, 2, &day)) {
        return fail(why, why_size, gettext("the date must read YYYY-MM-DD"));
    }
    if (month < 1 || month > 12) {
        return fail(why, why_size, gettext("the month must be 01 to 12"));
    }
    if (day < 1 || day > days_in_month(year, month)) {
        return fail(why, why_size, gettext("that month has no such day"));
    }

    int hour = 0, minute = 0, second = 0;
    const bool has_time = *c.at == 'T' || *c.at == 't' || *c.at == ' ';
    if (has_time) {
        ++c.at;
        if (!read_digits(&c, 2, &hour) || !read_char(&c, ':') || !read_digits(&c, 2, &minute)) {
            return fail(why, why_size, gettext("the time of day must read HH:MM or HH:MM:SS"));
        }
        if (read_char(&c, ':')) {
            if (!read_digits(&c, 2, &second)) {
                return fail(why, why_size, gettext("the seconds must have two digits"));
            }
            if (*c.at == '.' || *c.at == ',') {
                ++c.at;
                if (!is_digit(*c.at)) {
                    return fail(why, why_size, gettext("a digit must follow the decimal sign"));
                }
                while (is_digit(*c.at)) {
                    ++c.at;
                }
            }
        }
        if (hour > 23) {
            return fail(why, why_size, gettext("the hour must be 00 to 23"));
        }
        if (minute > 59) {
            return fail(why, why_size, gettext("the minute must be 00 to 59"));
        }
        if (second > 59) {
            return fail(why, why_size, gettext("the second must be 00 to 59"));
        }
    }

    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;

    if (*c.at == '\0') {
        if (local_instant(fields, t)) {
            return true;
        }
        if (has_time) {
            return fail(why, why_size, gettext("that local time does not exist in this time zone"));
        }
        // A day whose midnight the clocks skip begins at the instant that they jump.
        if (!first_instant_of_day(fields, t)) {
            return fail(why, why_size, gettext("that day does not exist in this time zone"));
        }
        return true;
    }

    const char zone = *c.at;
    if (zone != 'Z' && zone != 'z' && zone != '+' && zone != '-') {
        return fail(why, why_size,
                    // TRANSLATORS: "Z" and "+01:00" are what the user writes, and stay.
                    gettext("the time must end with Z, an offset such as +01:00, or nothing"));
    }
    if (!has_time) {
        return fail(why, why_size,
                    gettext("a date alone takes no zone; give a time of day before it"));
    }
    ++c.at;
    int offset_seconds = 0;
    if (zone == '+' || zone == '-') {
        int offset_hours = 0, offset_minutes = 0;
        if (!read_digits(&c, 2, &offset_hours)) {
            return fail(why, why_size, gettext("the offset must read +HH:MM, +HHMM or +HH"));
        }
        if (read_char(&c, ':')) {
            if (!read_digits(&c, 2, &offset_minutes)) {
                return fail(why, why_size, gettext("the offset must read +HH:MM, +HHMM or +HH"));
            }
        } else if (is_digit(*c.at) && !read_digits(&c, 2, &offset_minutes)) {
            return fail(why, why_size, gettext("the offset must read +HH:MM, +HHMM or +HH"));
        }
        if (offset_hours > 23 || offset_minutes > 59) {
            return fail(why, why_size,
                        gettext("the offset must lie within 23:59 of universal time"));
        }
        offset_seconds = (zone == '-' ? -1 : 1) * (offset_hours * 3600 + offset_minutes * 60);
    }
    if (*c.at != '\0') {
        return fail(why, why_size, gettext("unexpected text after the time"));
    }
    *t = static_cast<std::time_t>(seconds_from_civil(year, month, day, hour, minute, second) -
                                  offset_seconds);
    return true;
}
