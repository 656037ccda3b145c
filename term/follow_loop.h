// SPDX-License-Identifier: MIT
// --follow: a line at start and at each full refresh, for status bars that keep the program
// running and show its last line.
#pragma once

#include <cstdio>
#include <ctime>

#include "term/options.h"

// How a wait for the wall clock ended.
enum follow_wake {
    FOLLOW_TIME,            // the clock reached the time asked for, or was set
    FOLLOW_OUTPUT_CLOSED,   // the reader of the output has gone
};

// The wall clock and the wait between lines; the real ones below, a fast one in the tests.
struct follow_clock {
    std::time_t (*now)(void* context);
    // Sleeps until the wall clock reads wake_at or later, the clock is set, or the output closes.
    follow_wake (*wait_until)(void* context, std::time_t wake_at);
    void* context;
};

// The system's: the wall clock, and a wait that is one wake of the process however long it is,
// cut short when someone sets the clock or output_fd's reader goes away.
follow_clock system_follow_clock(int* output_fd);

// Prints options' shape (--format, --json or --waybar) to out, flushed, at the clock's reading
// and again at each full refresh by the panel's refresh rule: one second into each minute, and
// at once when the clock is set back past the minute of the last line. Between lines it waits
// for the next refresh's second alone. Ends, with status 0 and not a word, when the output's
// reader is gone; returns TERM_STATUS_OUTPUT_FAILED after a message on err when the output
// cannot be written otherwise, and TERM_STATUS_USAGE where the moon cannot be computed at the
// start.
int run_follow(const term_options& options, std::FILE* out, std::FILE* err,
               const follow_clock& clock);
