// SPDX-License-Identifier: MIT
#include "window/command_line.h"

#include <cstring>

#include "quote/input_quote.h"

#ifndef VARIDIV_VERSION
#error "VARIDIV_VERSION must be defined by the build"
#endif

namespace {

constexpr std::size_t LONGEST_WORD_SHOWN = 64;   // bytes of an unknown word repeated in its error

// Writes word (length bytes) to err quoted as varidiv-term quotes its arguments, cut at
// LONGEST_WORD_SHOWN bytes, so that no input can drive the terminal.
void write_shown(std::FILE* err, const char* word, std::size_t length)
{
    char shown[LONGEST_WORD_SHOWN + 1];
    const std::size_t kept = length < LONGEST_WORD_SHOWN ? length : LONGEST_WORD_SHOWN;
    std::memcpy(shown, word, kept);
    shown[kept] = '\0';
    char quoted[LONGEST_WORD_SHOWN * QUOTED_BYTE_MAX + 1];
    std::fputs(quote_input(shown, quoted, sizeof quoted), err);
    if (length > LONGEST_WORD_SHOWN) std::fputs("...", err);
}

bool is_word(const char* word, std::size_t length, const char* option)
{
    return std::strlen(option) == length && std::strncmp(word, option, length) == 0;
}

}   // namespace

program_options parse_command_line(const char* command_line, std::FILE* err)
{
    program_options options = {RUN_PROGRAM, false, true};
    bool help = false, version = false;
    const char* p = command_line ? command_line : "";
    while (*p) {
        while (*p == ' ') ++p;
        if (!*p) break;
        const char* word = p;
        while (*p && *p != ' ') ++p;
        const std::size_t length = std::size_t(p - word);
        if (is_word(word, length, "--tray")) {
            options.tray = true;
        } else if (is_word(word, length, "--no-notices")) {
            options.notices = false;
        } else if (is_word(word, length, "--help")) {
            help = true;
        } else if (is_word(word, length, "--version")) {
            version = true;
        } else {
            std::fputs(word[0] == '-' ? "varidiv: unknown option '"
                                      : "varidiv: unexpected argument '",
                       err);
            write_shown(err, word, length);
            std::fputs("'\nTry 'varidiv --help' for more information.\n", err);
            options.action = USAGE_ERROR;
            return options;
        }
    }
    if (help)
        options.action = PRINT_HELP;
    else if (version)
        options.action = PRINT_VERSION;
    return options;
}

void write_help(std::FILE* out)
{
    std::fputs("Usage: varidiv [OPTION]...\n"
               "Show the state of the moon in one small window: the local and universal time,\n"
               "the phases of the current lunation, the lit percentage, the moon's age and a\n"
               "picture.\n"
               "\n"
               "  --tray        start in the panel: the moon as a status icon, no window; a click\n"
               "                on the icon shows or hides the window, its menu has Show window,\n"
               "                About and Quit, and closing the window hides it again\n"
               "  --no-notices  with --tray: no notice on the day of a new moon, first quarter,\n"
               "                full moon or last quarter\n"
               "  --help        print this help and exit\n"
               "  --version     print the version and exit\n"
               "\n"
               "The time zone is TZ's; VARIDIV_DPI sets the scale. See varidiv(1).\n",
               out);
}

void write_version(std::FILE* out)
{
    std::fputs("varidiv " VARIDIV_VERSION "\n", out);
}
