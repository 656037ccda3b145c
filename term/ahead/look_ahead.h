// SPDX-License-Identifier: MIT
// The look ahead carried out: --phases, --calendar and --ics for their range.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>

#include "term/command/options.h"

// How the output is shown: on a terminal (colour allowed, its width known) or not.
struct look_ahead_output {
    bool unicode;   // the locale's character set is UTF-8 and --ascii is not given
    bool colour;    // a terminal that takes escapes, NO_COLOR unset
    int columns;    // the terminal's width; a large number away from a terminal
};

// Writes what options.look asks for to out, from now (--at, else the clock) on; created is the
// instant of the export, for --ics. False, with nothing written and a one-line message in
// why[0..why_size), where the range ends before it starts, lies beyond the theory's domain, or
// beyond the years that an iCalendar file holds.
bool write_look_ahead(const term_options& options, const look_ahead_output& output, std::FILE* out,
                      std::time_t now, std::time_t created, char* why, std::size_t why_size);

// The terminal's width from the output's descriptor fd; columns_variable (COLUMNS) where the
// terminal does not tell; else 80.
int terminal_columns(int fd, const char* columns_variable);
