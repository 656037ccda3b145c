// SPDX-License-Identifier: MIT
// The live panel's hold on the terminal: keys one at a time without echo, the alternate screen,
// the cursor hidden; and everything put back as it was found.
#pragma once

// Takes the terminal: output_fd switches to the alternate screen and hides its cursor; input_fd,
// where it is a terminal, reads keys as they come, without echo (signals from Ctrl-C and Ctrl-Z
// stay on). The first call also registers leave_terminal_mode to run at exit.
void enter_terminal_mode(int input_fd, int output_fd);

// Puts back what enter_terminal_mode changed: the input's settings as found, colours reset, the
// cursor shown, the normal screen back; first the rest of a late answer to the background's
// question is read and dropped (a second at most), so that the shell does not receive it. Does nothing when the terminal is not held, so that every
// way out may call it. Uses only async-signal-safe calls.
void leave_terminal_mode();

// The terminal's size in character cells; 80 x 24 where fd does not tell it.
void terminal_size(int fd, int* columns, int* rows);
