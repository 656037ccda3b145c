// SPDX-License-Identifier: MIT
#include "term/ahead/month_calendar.h"

#include <langinfo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "panel/gregorian.h"
#include "panel/translation.h"
#include "term/ahead/phase_list.h"
#include "term/ahead/phase_range.h"

namespace {

constexpr int DAY_WIDTH = 2;                     // columns of a day's number
constexpr int MONTH_WIDTH = 7 * DAY_WIDTH + 6;   // seven days, a space between each
constexpr int MONTH_GAP = 2;                     // columns between two months
constexpr int MOST_MONTHS = 3;
constexpr int MOST_PHASES = 6 * MOST_MONTHS;   // a month holds at most five

struct month_grid {
    int year, month;    // month 1..12
    int days;           // 28..31
    int first_column;   // the column of day 1, 0..6
    int mark[32];       // by day: the principal phase on it (a lunation_phase), else -1
};

int weeks_of(const month_grid& grid)
{
    return (grid.first_column + grid.days + 6) / 7;
}

// The weekday of a date, 0 Sunday .. 6 Saturday; 1970-01-01 was a Thursday.
int weekday_of(int year, int month, int day)
{
    const std::int64_t days = days_from_civil(year, month, day);
    return static_cast<int>(((days + 4) % 7 + 7) % 7);
}

// The columns that the first characters of text take, up to most of them; *bytes is their
// length. Text that is not of the locale's character set counts a column a byte.
int leading_width(const char* text, int most, std::size_t* bytes)
{
    std::mbstate_t state{};
    std::size_t used = 0;
    int width = 0;
    const std::size_t length = std::strlen(text);
    while (used < length) {
        wchar_t c;
        const std::size_t n = std::mbrtowc(&c, text + used, length - used, &state);
        if (n == static_cast<std::size_t>(-1) || n == static_cast<std::size_t>(-2) || n == 0) {
            break;
        }
        const int w = wcwidth(c);
        const int columns = w < 0 ? 1 : w;
        if (width + columns > most) {
            break;
        }
        width += columns;
        used += n;
    }
    if (used < length && width < most && used == 0) {
        // Not of the locale's character set: byte by byte.
        used = std::min(length, static_cast<std::size_t>(most));
        width = static_cast<int>(used);
    }
    *bytes = used;
    return width;
}

// A line being built: its bytes and the column that they reach.
struct line_text {
    char bytes[1024];
    std::size_t length;
    int column;
};

// Appends text, which takes width columns; false, with the line unchanged, where it is full.
bool add_text(line_text* line, const char* text, std::size_t bytes, int width)
{
    if (line->length + bytes >= sizeof line->bytes) {
        return false;
    }
    std::memcpy(line->bytes + line->length, text, bytes);
    line->length += bytes;
    line->column += width;
    return true;
}

// Text that takes no column, an escape sequence.
void add_escape(line_text* line, const char* text)
{
    add_text(line, text, std::strlen(text), 0);
}

void pad_to(line_text* line, int column)
{
    while (line->column < column && add_text(line, " ", 1, 1)) {}
}

// Writes the line without its trailing spaces, then starts the next.
void end_line(std::FILE* out, line_text* line)
{
    while (line->length > 0 && line->bytes[line->length - 1] == ' ') {
        --line->length;
    }
    std::fwrite(line->bytes, 1, line->length, out);
    std::fputc('\n', out);
    line->length = 0;
    line->column = 0;
}

const char* month_name(int month)
{
#ifdef ALTMON_1
    // The name standing alone, where the locale tells it from the one in a date.
    const char* alone = nl_langinfo(static_cast<nl_item>(ALTMON_1 + month - 1));
    if (alone != nullptr && alone[0] != '\0') {
        return alone;
    }
#endif
    return nl_langinfo(static_cast<nl_item>(MON_1 + month - 1));
}

void add_title(line_text* line, const month_grid& grid, int start)
{
    char title[256];
    std::snprintf(title, sizeof title, "%s %d", month_name(grid.month), grid.year);
    std::size_t bytes = 0;
    const int width = leading_width(title, MONTH_WIDTH, &bytes);
    pad_to(line, start + (MONTH_WIDTH - width) / 2);
    add_text(line, title, bytes, width);
}

void add_weekdays(line_text* line, int first_weekday, int start)
{
    for (int column = 0; column < 7; ++column) {
        const int weekday = (first_weekday + column) % 7;
        const char* name = nl_langinfo(static_cast<nl_item>(ABDAY_1 + weekday));
        std::size_t bytes = 0;
        const int width = leading_width(name, DAY_WIDTH, &bytes);
        pad_to(line, start + column * (DAY_WIDTH + 1));
        add_text(line, name, bytes, width);
    }
}

// Week row week of the month (0 first), today's day (0 where not in this month).
void add_week(line_text* line, const month_grid& grid, int week, int today,
              const calendar_look& look, int start)
{
    for (int column = 0; column < 7; ++column) {
        const int day = week * 7 + column - grid.first_column + 1;
        if (day < 1 || day > grid.days) {
            continue;
        }
        pad_to(line, start + column * (DAY_WIDTH + 1));
        const bool highlighted = look.highlight && day == today;
        if (highlighted) {
            add_escape(line, "\033[7m");
        }
        const int phase = grid.mark[day];
        if (phase >= 0) {
            const char* mark = phase_mark(phase, look.unicode, look.south);
            // A glyph takes both columns of the number; a letter sits where its last digit would.
            if (!look.unicode) {
                add_text(line, " ", 1, 1);
            }
            add_text(line, mark, std::strlen(mark), look.unicode ? DAY_WIDTH : 1);
        } else {
            char number[16];
            std::snprintf(number, sizeof number, "%2d", day);
            add_text(line, number, 2, DAY_WIDTH);
        }
        if (highlighted) {
            add_escape(line, "\033[27m");
        }
    }
}

// The local midnight that begins year-month-01 (a month after December is January of the next
// year); false where it cannot be had.
bool month_start(int year, int month, std::time_t* t)
{
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = 1;
    local.tm_isdst = -1;
    *t = std::mktime(&local);
    return *t != static_cast<std::time_t>(-1);
}

}   // namespace

int locale_first_weekday()
{
    // week-1stday is a date (as the number yyyymmdd, a 32-bit word in place of a pointer: only
    // its low 32 bits hold it) on the first day of a week; first_weekday the first weekday
    // counted from it, 1 for that day itself.
    const char* first = nl_langinfo(_NL_TIME_FIRST_WEEKDAY);
    const auto date = static_cast<long>(static_cast<std::uint32_t>(
        reinterpret_cast<std::uintptr_t>(nl_langinfo(_NL_TIME_WEEK_1STDAY))));
    const int year = static_cast<int>(date / 10000), month = static_cast<int>(date / 100 % 100),
              day = static_cast<int>(date % 100);
    if (first == nullptr || first[0] < 1 || first[0] > 7 || month < 1 || month > 12 || day < 1 ||
        day > days_in_month(year, month)) {
        return 0;
    }
    return (weekday_of(year, month, day) + first[0] - 1) % 7;
}

bool parse_calendar_month(const char* text, int* year, int* month, char* why, std::size_t why_size)
{
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (std::strlen(text) != 7 || !digit(text[0]) || !digit(text[1]) || !digit(text[2]) ||
        !digit(text[3]) || text[4] != '-' || !digit(text[5]) || !digit(text[6])) {
        std::snprintf(why, why_size, gettext("the month must read YYYY-MM"));
        return false;
    }
    *year = (text[0] - '0') * 1000 + (text[1] - '0') * 100 + (text[2] - '0') * 10 + (text[3] - '0');
    *month = (text[5] - '0') * 10 + (text[6] - '0');
    if (*month < 1 || *month > 12) {
        std::snprintf(why, why_size, gettext("there is no month %02d: the month must be 01 to 12"),
                      *month);
        return false;
    }
    return true;
}

bool write_calendar(std::FILE* out, int year, int month, int months, std::time_t today,
                    const calendar_look& look, char* why, std::size_t why_size)
{
    if (months < 1 || months > MOST_MONTHS) {
        months = 1;
    }
    // The months shown: the given one, with one either side when there are three.
    month_grid grids[MOST_MONTHS];
    int y = year, m = month - months / 2;
    if (m < 1) {
        m += 12;
        --y;
    }
    for (int i = 0; i < months; ++i) {
        month_grid& grid = grids[i];
        grid.year = y;
        grid.month = m;
        grid.days = days_in_month(y, m);
        grid.first_column = (weekday_of(y, m, 1) - look.first_weekday + 7) % 7;
        for (int& mark : grid.mark) {
            mark = -1;
        }
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }

    // The phases of those months, each placed by its local date: from two days before the first
    // one's local midnight to two days after the last one's end, since a zone lies within a day
    // of universal time.
    std::time_t first_midnight, after_midnight;
    if (!month_start(grids[0].year, grids[0].month, &first_midnight) ||
        !month_start(y, m, &after_midnight)) {
        std::snprintf(why, why_size, gettext("that month has no local time here"));
        return false;
    }
    phase_range range{first_midnight - 2 * 86400, after_midnight + 2 * 86400, 0};
    int count = 0;
    std::time_t last = 0;
    if (!check_phase_range(range, &count, &last, why, why_size)) {
        return false;
    }
    principal_phase listed[MOST_PHASES];
    int listed_count = 0;
    range_walk walk;
    start_range_walk(range, &walk);
    principal_phase phase;
    while (next_in_range(&walk, &phase)) {
        std::tm local;
        if (localtime_r(&phase.time, &local) == nullptr) {
            continue;
        }
        for (int i = 0; i < months; ++i) {
            if (local.tm_year + 1900 == grids[i].year && local.tm_mon + 1 == grids[i].month) {
                grids[i].mark[local.tm_mday] = phase.phase;
                if (listed_count < MOST_PHASES) {
                    listed[listed_count++] = phase;
                }
            }
        }
    }

    std::tm now{};
    const bool today_known = localtime_r(&today, &now) != nullptr;
    const int per_row =
        std::max(1, std::min(months, (look.columns + MONTH_GAP) / (MONTH_WIDTH + MONTH_GAP)));
    line_text line{};
    for (int row_start = 0; row_start < months; row_start += per_row) {
        const int row_end = std::min(months, row_start + per_row);
        if (row_start > 0) {
            std::fputc('\n', out);
        }
        int weeks = 0;
        for (int i = row_start; i < row_end; ++i) {
            add_title(&line, grids[i], (i - row_start) * (MONTH_WIDTH + MONTH_GAP));
            weeks = std::max(weeks, weeks_of(grids[i]));
        }
        end_line(out, &line);
        for (int i = row_start; i < row_end; ++i) {
            add_weekdays(&line, look.first_weekday, (i - row_start) * (MONTH_WIDTH + MONTH_GAP));
        }
        end_line(out, &line);
        for (int week = 0; week < weeks; ++week) {
            for (int i = row_start; i < row_end; ++i) {
                const bool this_month = today_known && now.tm_year + 1900 == grids[i].year &&
                    now.tm_mon + 1 == grids[i].month;
                add_week(&line, grids[i], week, this_month ? now.tm_mday : 0, look,
                         (i - row_start) * (MONTH_WIDTH + MONTH_GAP));
            }
            end_line(out, &line);
        }
    }

    if (listed_count > 0) {
        std::fputc('\n', out);
        char widest[PHASE_STAMP_SIZE];
        const int width = phase_stamp(listed[listed_count - 1].time, widest);
        for (int i = 0; i < listed_count; ++i) {
            write_phase_line(out, listed[i], width, look.unicode, look.south);
        }
    }
    return true;
}
