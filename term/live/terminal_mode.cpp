// SPDX-License-Identifier: MIT
#include "term/live/terminal_mode.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "term/live/terminal_background.h"

namespace {

// Alternate screen on, cursor hidden; and back: colours reset, cursor shown, normal screen.
const char* const ENTER_SEQUENCE = "\x1b[?1049h\x1b[?25l";
const char* const LEAVE_SEQUENCE = "\x1b[0m\x1b[?25h\x1b[?1049l";
// How long the way out waits for the rest of a late answer to the background's question.
constexpr int LATE_ANSWER_WAIT_MS = 1000;

bool held = false;
bool input_changed = false;
int held_input = -1, held_output = -1;
termios found_settings;
bool exit_hook_registered = false;

void write_all(int fd, const char* text)
{
    std::size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = write(fd, text, left);
        if (n <= 0) {
            return;   // the terminal is gone or refuses: nothing more to put back there
        }
        text += n;
        left -= static_cast<std::size_t>(n);
    }
}

void leave_at_exit()
{
    leave_terminal_mode();
}

}   // namespace

void enter_terminal_mode(int input_fd, int output_fd)
{
    if (held) {
        return;
    }
    if (!exit_hook_registered) {
        std::atexit(leave_at_exit);
        exit_hook_registered = true;
    }
    held_input = input_fd;
    held_output = output_fd;
    input_changed = false;
    if (isatty(input_fd) && tcgetattr(input_fd, &found_settings) == 0) {
        termios keys = found_settings;
        keys.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
        keys.c_cc[VMIN] = 1;
        keys.c_cc[VTIME] = 0;
        input_changed = tcsetattr(input_fd, TCSANOW, &keys) == 0;
    }
    write_all(output_fd, ENTER_SEQUENCE);
    held = true;
}

void leave_terminal_mode()
{
    if (!held) {
        return;
    }
    held = false;
    // A late answer read now, while the keys are still the program's, reaches no shell.
    discard_late_answer(held_input, LATE_ANSWER_WAIT_MS);
    write_all(held_output, LEAVE_SEQUENCE);
    if (input_changed) {
        tcsetattr(held_input, TCSANOW, &found_settings);
        input_changed = false;
    }
}

void terminal_size(int fd, int* columns, int* rows)
{
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        *columns = size.ws_col;
        *rows = size.ws_row;
    } else {
        *columns = 80;
        *rows = 24;
    }
}
