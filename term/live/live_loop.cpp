// SPDX-License-Identifier: MIT
#include "term/live/live_loop.h"

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <ctime>

#include "panel/panel_record.h"
#include "term/clock/panel_tick.h"
#include "term/clock/wall_clock.h"
#include "term/live/moon_shades.h"
#include "term/live/screen_frame.h"
#include "term/live/terminal_background.h"
#include "term/live/terminal_mode.h"

namespace {

constexpr int INPUT_FD = 0;
constexpr int OUTPUT_FD = 1;
constexpr char CTRL_C = 0x03;   // read as a key only where the terminal's signals are off
constexpr char CTRL_L = 0x0c;
// How long the terminal has to tell its background; most answer within milliseconds.
constexpr int BACKGROUND_WAIT_MS = 200;

// Set by the handlers; read by the loop, which sees them only inside ppoll (they are blocked
// everywhere else), so that none is missed between a test and the wait.
volatile sig_atomic_t quit_signal = 0;     // the signal that asked to quit, 0 for none
volatile sig_atomic_t redraw_asked = 0;    // SIGWINCH, SIGCONT
volatile sig_atomic_t suspend_asked = 0;   // SIGTSTP

const int QUIT_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void on_quit(int signal_number)
{
    quit_signal = signal_number;
}

void on_redraw(int)
{
    redraw_asked = 1;
}

void on_suspend(int)
{
    suspend_asked = 1;
}

void install(int signal_number, void (*handler)(int), bool unless_ignored)
{
    struct sigaction action {};
    if (unless_ignored && sigaction(signal_number, nullptr, &action) == 0 &&
        action.sa_handler == SIG_IGN) {
        return;   // ignored by whoever started us (nohup, a background job): leave it so
    }
    action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

// Blocks the loop's signals and installs their handlers; *wait_mask is the mask for ppoll, the
// caller's own with the loop's signals let through.
void take_signals(sigset_t* wait_mask)
{
    sigset_t ours;
    sigemptyset(&ours);
    for (int s : QUIT_SIGNALS) {
        sigaddset(&ours, s);
    }
    sigaddset(&ours, SIGWINCH);
    sigaddset(&ours, SIGCONT);
    sigaddset(&ours, SIGTSTP);
    sigprocmask(SIG_BLOCK, &ours, wait_mask);
    for (int s : QUIT_SIGNALS) {
        install(s, on_quit, true);
        sigdelset(wait_mask, s);
    }
    install(SIGWINCH, on_redraw, false);
    install(SIGCONT, on_redraw, false);
    install(SIGTSTP, on_suspend, true);
    sigdelset(wait_mask, SIGWINCH);
    sigdelset(wait_mask, SIGCONT);
    sigdelset(wait_mask, SIGTSTP);
}

std::int64_t monotonic_ns()
{
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Writes the whole of bytes; false where the terminal is gone.
bool write_out(const char* bytes, int length)
{
    while (length > 0) {
        const ssize_t n = write(OUTPUT_FD, bytes, static_cast<std::size_t>(length));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        bytes += n;
        length -= static_cast<int>(n);
    }
    return true;
}

// Ctrl-Z: the terminal is put back, the process stops as it would by default, and on its return
// the terminal is taken again (its settings read afresh, since the shell may have changed them).
void suspend_self()
{
    leave_terminal_mode();
    signal(SIGTSTP, SIG_DFL);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    raise(SIGTSTP);                             // pending while blocked ...
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);   // ... and taken here: the process stops
    sigprocmask(SIG_BLOCK, &tstp, nullptr);
    install(SIGTSTP, on_suspend, false);
    enter_terminal_mode(INPUT_FD, OUTPUT_FD);
}

struct live_state {
    live_settings settings;
    panel_tick_state ticks;
    panel_record record;   // of the last full refresh
    moon_shades shades;
    int columns, rows;
    char frame[FRAME_SIZE];
};

live_state live;

// One tick at the wall-clock second now: the whole panel or the local time alone. Returns false
// where the terminal is gone.
bool tick(std::time_t now, bool* redraw)
{
    if (tick_panel(now, &live.ticks) == TICK_FULL_REFRESH) {
        record_panel(now, live.settings.south, &live.record);
        draw_moon_shades(live.record.phase_fraction, live.settings.south, &live.shades);
        *redraw = true;
        return true;
    }
    if (*redraw) {
        return true;   // the frame about to be drawn carries the new text
    }
    const int length = compose_clock_update(live.columns, live.rows, live.frame);
    return write_out(live.frame, length);
}

// Reads the keys that are waiting. Returns false on q or Ctrl-C; sets *input_open to false at the
// end of the input, which is then no longer watched.
bool read_keys(bool* redraw, bool* input_open)
{
    char keys[64];
    const ssize_t got = read(INPUT_FD, keys, sizeof keys);
    if (got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN)) {
        *input_open = false;
        return true;
    }
    // A late answer to the background's question is no key.
    const std::size_t n = got > 0 ? drop_late_answer(keys, static_cast<std::size_t>(got)) : 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (keys[i] == 'q' || keys[i] == 'Q' || keys[i] == CTRL_C) {
            return false;
        }
        if (keys[i] == CTRL_L) {
            *redraw = true;
        }
    }
    return true;
}

int finish(int status)
{
    leave_terminal_mode();
    const int signal_number = quit_signal;
    if (signal_number != 0) {
        // End as the signal would have ended us, now that the terminal is back.
        signal(signal_number, SIG_DFL);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal_number);
        raise(signal_number);
        sigprocmask(SIG_UNBLOCK, &only, nullptr);
    }
    return status;
}

}   // namespace

int run_live(const live_settings& settings)
{
    live.settings = settings;
    live.ticks = panel_tick_state{};
    sigset_t wait_mask;
    take_signals(&wait_mask);
    enter_terminal_mode(INPUT_FD, OUTPUT_FD);
    terminal_size(OUTPUT_FD, &live.columns, &live.rows);
    if (settings.picture.colour) {
        background_shade shade = BACKGROUND_DARK;
        if (isatty(INPUT_FD)) {
            shade = ask_background(INPUT_FD, OUTPUT_FD, BACKGROUND_WAIT_MS, settings.colorfgbg);
        } else {
            background_from_colorfgbg(settings.colorfgbg, &shade);
        }
        live.settings.picture.light_background = shade == BACKGROUND_LIGHT;
    }

    bool input_open = true;
    bool redraw = true;
    std::int64_t deadline = monotonic_ns();   // the first tick at once
    for (;;) {
        if (quit_signal != 0) {
            return finish(0);
        }
        if (suspend_asked) {
            suspend_asked = 0;
            suspend_self();
            redraw_asked = 1;
        }
        if (redraw_asked) {
            redraw_asked = 0;
            terminal_size(OUTPUT_FD, &live.columns, &live.rows);
            redraw = true;
        }
        const std::int64_t monotonic = monotonic_ns();
        if (monotonic >= deadline) {
            long fraction = 0;
            const std::time_t now = read_wall_clock(&fraction);
            deadline = monotonic + nanoseconds_to_next_second(fraction);
            if (!tick(now, &redraw)) {
                return finish(1);
            }
        }
        if (redraw) {
            redraw = false;
            const int length =
                compose_frame(&live.shades, live.record.phase_title, live.settings.picture,
                              live.columns, live.rows, live.frame);
            if (!write_out(live.frame, length)) {
                return finish(1);
            }
        }

        std::int64_t wait = deadline - monotonic_ns();
        if (wait < 0) {
            wait = 0;
        }
        const timespec timeout{static_cast<time_t>(wait / 1000000000),
                               static_cast<long>(wait % 1000000000)};
        pollfd input{INPUT_FD, POLLIN, 0};
        const int ready = ppoll(&input, input_open ? 1 : 0, &timeout, &wait_mask);
        if (ready > 0) {
            if (input.revents & POLLIN) {
                if (!read_keys(&redraw, &input_open)) {
                    return finish(0);
                }
            } else if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) {
                input_open = false;
            }
        }
    }
}
