// SPDX-License-Identifier: MIT
#include "term/ahead/look_ahead.h"

#include <sys/ioctl.h>

#include <cstdlib>

#include "panel/translation.h"
#include "term/ahead/ics_output.h"
#include "term/ahead/month_calendar.h"
#include "term/ahead/phase_list.h"
#include "term/ahead/phase_range.h"
#include "term/output/iso_time.h"

namespace {

// The range of --phases and --ics: from now, for --count phases, up to --until, or twelve months.
bool options_range(const term_options& options, std::time_t now, phase_range* range, char* why,
                   std::size_t why_size)
{
    // A count takes precedence over --until. Both instants are then now and the limit travels in
    // the third field, which the --until case leaves at 0.
    if (options.count > 0) {
        *range = phase_range{now, now, options.count};
        return true;
    }
    if (!options.until_given) {
        *range = twelve_months_from(now);
        return true;
    }
    // An end equal to now is refused too, with its own wording, so a range without a count always
    // ends after it starts.
    if (options.until <= now) {
        char start[ISO_TIME_SIZE], end[ISO_TIME_SIZE];
        format_iso_local(now, start);
        format_iso_local(options.until, end);
        std::snprintf(why, why_size,
                      options.until == now
                          ? gettext("--until %s: the range ends where it starts (%s)")
                          : gettext("--until %s: the range ends before it starts (%s)"),
                      end, start);
        return false;
    }
    *range = phase_range{now, options.until, 0};
    return true;
}

// Judged in universal time, as the events' DTSTART is written. An instant that gmtime_r cannot
// break down fails as well.
bool year_in_ics(std::time_t t)
{
    std::tm u;
    // Widened before 1900 is added, since tm_year near the top of int would overflow. A tm_year of
    // 8099 gives 9999 and passes; 8100 does not.
    return gmtime_r(&t, &u) != nullptr && static_cast<long long>(u.tm_year) + 1900 >= 1 &&
        static_cast<long long>(u.tm_year) + 1900 <= ICS_LAST_YEAR;
}

}   // namespace

bool write_look_ahead(const term_options& options, const look_ahead_output& output, std::FILE* out,
                      std::time_t now, std::time_t created, char* why, std::size_t why_size)
{
    if (options.look == LOOK_CALENDAR) {
        int year = options.calendar_year, month = options.calendar_month;
        // Month 0 stands for no month chosen: year and month both come from the local date of now.
        if (month == 0) {
            std::tm local;
            if (localtime_r(&now, &local) == nullptr) {
                std::snprintf(why, why_size, gettext("that instant has no local date"));
                return false;
            }
            year = local.tm_year + 1900;
            month = local.tm_mon + 1;
        }
        calendar_look look{};
        look.unicode = output.unicode;
        look.highlight = output.colour;
        look.south = options.south;
        look.first_weekday = options.monday ? 1 : locale_first_weekday();
        look.columns = output.columns;
        return write_calendar(out, year, month, options.three_months ? 3 : 1, now, look, why,
                              why_size);
    }

    phase_range range;
    int count = 0;
    std::time_t last = now;
    // The order matters: check_phase_range reads the range that options_range fills, and sets
    // last, used below. Both run before anything is written to out.
    if (!options_range(options, now, &range, why, why_size) ||
        !check_phase_range(range, &count, &last, why, why_size)) {
        return false;
    }
    if (options.look == LOOK_ICS) {
        // The far end is tested through last, not the range's own end, which is just now when a
        // count was given.
        if (!year_in_ics(range.from) || !year_in_ics(last)) {
            std::snprintf(
                why, why_size,
                gettext("an iCalendar file holds the years 1 to %d, and the range goes past them"),
                ICS_LAST_YEAR);
            return false;
        }
        return write_ics(out, range, created, why, why_size);
    }
    if (options.shape == SHAPE_JSON) {
        write_phase_json(out, range, options.south);
    } else {
        write_phase_lines(out, range, last, output.unicode, options.south);
    }
    return true;
}

int terminal_columns(int fd, const char* columns_variable)
{
    winsize size{};
    // A terminal may report a width of 0 when its size was never set, so that falls through to the
    // variable.
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    if (columns_variable != nullptr) {
        // atoi yields 0 for text without a leading number, so "abc", "0" and "-5" all end at 80,
        // while "120x" gives 120.
        const int columns = std::atoi(columns_variable);
        if (columns > 0) {
            return columns;
        }
    }
    return 80;
}
