// SPDX-License-Identifier: MIT
// --calendar: months laid out as cal lays them out, with the days of the principal phases marked
// and the months' phases listed under them.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>

struct calendar_look {
    bool unicode;        // phase glyphs; else the letters of phase_mark
    bool highlight;      // today in reverse video
    bool south;          // glyphs as seen from the southern hemisphere
    int first_weekday;   // the first column: 0 Sunday .. 6 Saturday
    int columns;         // the width to fill; months that do not fit go below
};

// The first day of the week of the locale (LC_TIME), 0 Sunday .. 6 Saturday, as glibc's
// first_weekday and week-1stday give it: Sunday in the C locale and en_US, Monday in en_GB.
int locale_first_weekday();

// Reads "YYYY-MM" (a four-digit year, month 01 to 12) into *year and *month; false with a
// one-line reason in why[0..why_size) otherwise.
bool parse_calendar_month(const char* text, int* year, int* month, char* why, std::size_t why_size);

// The months from year-month on (months of them: 1, or 3 with the given month in the middle)
// side by side as far as look.columns allows: each a title (the locale's month name and the year,
// centred), the locale's weekday abbreviations and the weeks, each day right-aligned in two
// columns, one space between days, two between months; a day of a principal phase shows its mark
// in place of its number, and the local day of today (an instant) is highlighted. Then a blank
// line and the months' phases as --phases writes them. False, with a message in why, where a
// phase of these months cannot be computed; nothing is written then.
bool write_calendar(std::FILE* out, int year, int month, int months, std::time_t today,
                    const calendar_look& look, char* why, std::size_t why_size);
