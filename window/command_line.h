// SPDX-License-Identifier: MIT
// The window program's command line: the options, the help and version texts, and the errors.
#pragma once

#include <cstdio>

// What the command line asks for.
enum program_action {
    RUN_PROGRAM,     // run, with the options below
    PRINT_HELP,      // --help: the usage on standard output, status 0
    PRINT_VERSION,   // --version: the name and version on standard output, status 0
    USAGE_ERROR,     // an unknown option or argument, named on standard error, status 2
};

struct program_options {
    program_action action;
    bool tray;      // --tray: start in the panel, as a status icon with no window
    bool notices;   // a notice at each principal phase; off with --no-notices (only in the panel)
};

constexpr int EXIT_USAGE = 2;

// Takes WinMain's command line (the arguments joined by single spaces; null or empty for none);
// gives the options. On USAGE_ERROR, writes the reason to err.
program_options parse_command_line(const char* command_line, std::FILE* err);
void write_help(std::FILE* out);
void write_version(std::FILE* out);
