// SPDX-License-Identifier: MIT
// Reading an instant from the command line: ISO 8601 dates and times, or @SECONDS.
#pragma once

#include <cstddef>
#include <ctime>

// The forms that parse_instant reads, for messages: in English, the catalogs' text to translate.
extern const char* const INSTANT_FORMS;

// Reads text as one of
//   YYYY-MM-DD                      local midnight, or the day's first instant where the clocks
//                                   skip its midnight
//   YYYY-MM-DD[T| ]HH:MM[:SS[.f]]   local time (the zone of TZ)
//   ... followed by Z, +HH:MM, +HHMM or +HH (or -)   that offset from universal time
//   @SECONDS                        seconds since 1970-01-01 00:00:00 UTC, optionally negative
// Years have four digits; every field must lie in its range (no 24:00, no leap second) and
// nothing may follow. A fraction of a second is dropped. A local time of day that a clock change
// skips is refused; one that a clock change repeats gives the earlier instant.
// Returns true with *t set, or false with a one-line reason (no newline) in why[0..why_size).
bool parse_instant(const char* text, std::time_t* t, char* why, std::size_t why_size);
