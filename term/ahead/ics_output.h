// SPDX-License-Identifier: MIT
// --ics: the principal phases of a range as an iCalendar file (RFC 5545), written by libical.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>

#include "term/ahead/phase_range.h"

// The latest year that an iCalendar date can hold.
constexpr int ICS_LAST_YEAR = 9999;

// One VCALENDAR with a VEVENT for each phase of the range (checked by check_phase_range): SUMMARY
// the phase's name, DTSTART its instant in universal time, DURATION zero, TRANSP TRANSPARENT,
// CATEGORIES "Moon phase", DTSTAMP created (the instant of the export), and a UID of the phase's
// kind and lunation number ("lunation-327-full-moon@varidiv"), the same in every export. The
// events are written one at a time, so that a long range needs no more memory than a short one.
// False with a message in why where libical cannot make the calendar.
bool write_ics(std::FILE* out, const phase_range& range, std::time_t created, char* why,
               std::size_t why_size);
