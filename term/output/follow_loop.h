// SPDX-License-Identifier: MIT
// --follow: a line at start and at each full refresh, for status bars that keep the program
// running and show its last line.
#pragma once

#include <cstdio>
#include <ctime>

#include "term/clock/wall_clock.h"
#include "term/command/options.h"

// Prints options' shape (--format, --json, --waybar or --i3blocks) to out, flushed, at the
// clock's reading and again at each full refresh by the panel's refresh rule: one second into
// each minute, and at once when the clock is set back past the minute of the last line. Each
// line's local-time text is to the minute, as the line stands for a minute. Between lines it waits
// for the next refresh's second alone. Ends, with status 0 and not a word, when the output's
// reader is gone; returns TERM_STATUS_OUTPUT_FAILED after a message on err when the output
// cannot be written otherwise, and TERM_STATUS_USAGE where the moon cannot be computed at the
// start.
int run_follow(const term_options& options, std::FILE* out, std::FILE* err,
               const follow_clock& clock);
