// SPDX-License-Identifier: MIT
#include "term/output/follow_loop.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "panel/panel_record.h"
#include "panel/translation.h"
#include "term/clock/panel_tick.h"
#include "term/command/term_command.h"
#include "term/output/printed_shape.h"

namespace {

enum line_result { LINE_WRITTEN, LINE_READER_GONE, LINE_FAILED };

// One line for now, written out at once.
line_result write_line(const term_options& options, std::FILE* out, std::FILE* err, std::time_t now)
{
    panel_record record;
    record_panel(now, options.south, &record);
    // A line stands for a minute: its local time, like the others, is to the minute, where its
    // seconds would stand still.
    std::snprintf(record.text[SLOT_LOCAL_TIME], PANEL_TEXT_WIDTH, "%s", format_stamp(now));
    write_printed_shape(options, out, record);
    if (std::fflush(out) == 0 && !std::ferror(out)) {
        return LINE_WRITTEN;
    }
    const int error = errno;
    if (error == EPIPE) {
        return LINE_READER_GONE;
    }
    std::fprintf(err, "varidiv-term: ");
    std::fprintf(err, gettext("cannot write the output: %s"), std::strerror(error));
    std::fputc('\n', err);
    return LINE_FAILED;
}

int status_of(line_result result)
{
    return result == LINE_FAILED ? TERM_STATUS_OUTPUT_FAILED : 0;
}

}   // namespace

int run_follow(const term_options& options, std::FILE* out, std::FILE* err,
               const follow_clock& clock)
{
    // A reader that goes away is then an error of the write (EPIPE), not the end of the process
    // by a signal: the program ends quietly, as a status bar's script should.
    std::signal(SIGPIPE, SIG_IGN);

    panel_tick_state ticks{};
    std::time_t now = clock.now(clock.context);
    tick_panel(now, &ticks);
    if (!panel_is_complete()) {
        std::fprintf(err, "varidiv-term: %s\n",
                     gettext("the moon cannot be computed for the clock's time: it lies beyond "
                             "the calendar"));
        return TERM_STATUS_USAGE;
    }
    line_result result = write_line(options, out, err, now);
    while (result == LINE_WRITTEN) {
        // The rule's full refresh falls due strictly after the deadline: one second into the
        // minute.
        const std::time_t wake_at = ticks.next_refresh + 1;
        if (clock.wait_until(clock.context, wake_at) == FOLLOW_OUTPUT_CLOSED) {
            return 0;
        }
        now = clock.now(clock.context);
        if (tick_panel(now, &ticks) != TICK_FULL_REFRESH) {
            continue;   // woken early, by a clock set forward within the minute
        }
        result = write_line(options, out, err, now);
    }
    return status_of(result);
}
