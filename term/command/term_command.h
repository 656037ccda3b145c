// SPDX-License-Identifier: MIT
// varidiv-term's command line, carried out up to the live panel: --help, --version, usage errors
// and the printing modes (--once, --json, --format, --waybar, --at, --follow, or output that is
// not a terminal).
#pragma once

#include <cstdio>

#include "term/output/follow_loop.h"
#include "term/command/options.h"

// Exit statuses of the printing modes.
constexpr int TERM_STATUS_OUTPUT_FAILED = 1;   // the output could not be written
constexpr int TERM_STATUS_USAGE = 2;   // a bad command line, or an instant beyond the calendar

// Reads argv[1..argc) and does what it asks, writing to out and reporting errors on err, unless it
// asks for the live panel: that is wanted when interactive (out is a terminal that can address its
// cursor) and the command line asks for no printing mode. Returns true with *status set, or false
// with *options holding the parsed command line for the live panel.
// --follow runs on follow (the system's clock where null). The time zone must have been set up
// (tzset) before.
bool run_term_command(int argc, char** argv, bool interactive, std::FILE* out, std::FILE* err,
                      term_options* options, int* status, const follow_clock* follow = nullptr);
