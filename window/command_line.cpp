// SPDX-License-Identifier: MIT
#include "window/command_line.h"

#include <cstring>

#include "panel/translation.h"
#include "quote/input_quote.h"
#include "window/tray.h"

#ifndef VARIDIV_VERSION
#error "VARIDIV_VERSION must be defined by the build"
#endif

namespace {

constexpr std::size_t LONGEST_WORD_SHOWN = 64;   // bytes of an unknown word repeated in its error
constexpr std::size_t QUOTED_WORD_SIZE = LONGEST_WORD_SHOWN * QUOTED_BYTE_MAX + sizeof "...";
constexpr int OPTION_TEXT_COLUMN = 16;   // where the texts of the help's option lines start

// Takes word (length bytes) and a buffer of QUOTED_WORD_SIZE bytes; gives the word quoted as
// varidiv-term quotes its arguments, cut at LONGEST_WORD_SHOWN bytes ("..." after it), so that
// no input can drive the terminal.
const char* shown_word(const char* word, std::size_t length, char* quoted)
{
    char shown[LONGEST_WORD_SHOWN + 1];
    const std::size_t kept = length < LONGEST_WORD_SHOWN ? length : LONGEST_WORD_SHOWN;
    std::memcpy(shown, word, kept);
    shown[kept] = '\0';
    quote_input(shown, quoted, QUOTED_WORD_SIZE - sizeof "..." + 1);
    if (length > LONGEST_WORD_SHOWN) std::strcat(quoted, "...");
    return quoted;
}

// name padded to the option column, then text, each further line of it (after a '\n')
// indented to the column.
void write_option(std::FILE* out, const char* name, const char* text)
{
    std::fprintf(out, "%-*s", OPTION_TEXT_COLUMN, name);
    for (const char* c = text; *c != '\0'; ++c) {
        std::fputc(*c, out);
        if (*c == '\n') {
            std::fprintf(out, "%*s", OPTION_TEXT_COLUMN, "");
        }
    }
    std::fputc('\n', out);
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
            char quoted[QUOTED_WORD_SIZE];
            std::fputs("varidiv: ", err);
            std::fprintf(err,
                         word[0] == '-' ? gettext("unknown option '%s'")
                                        : gettext("unexpected argument '%s'"),
                         shown_word(word, length, quoted));
            std::fprintf(err, "\n%s\n", gettext("Try 'varidiv --help' for more information."));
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
    // TRANSLATORS: the start of varidiv --help; keep each line within 80 columns.
    std::fputs(gettext("Usage: varidiv [OPTION]...\n"
                       "Show the state of the moon in one small window: the local and universal "
                       "time,\n"
                       "the phases of the current lunation, the lit percentage, the moon's age and "
                       "a\n"
                       "picture.\n"),
               out);
    std::fputc('\n', out);
    // TRANSLATORS: the options' texts of varidiv --help start at column 17: keep each line
    // within 64 columns. %1$s, %2$s and %3$s are the panel icon's menu items, as translated.
    char tray[512];
    std::snprintf(tray, sizeof tray,
                  gettext("start in the panel: the moon as a status icon, no window; a click\n"
                          "on the icon shows or hides the window, its menu has %s,\n"
                          "%s and %s, and closing the window hides it again"),
                  gettext(TRAY_SHOW_TEXT), gettext(TRAY_ABOUT_TEXT), gettext(TRAY_QUIT_TEXT));
    write_option(out, "  --tray", tray);
    write_option(out, "  --no-notices",
                 gettext("with --tray: no notice on the day of a new moon, first quarter,\n"
                         "full moon or last quarter"));
    write_option(out, "  --help", gettext("print this help and exit"));
    write_option(out, "  --version", gettext("print the version and exit"));
    std::fputc('\n', out);
    std::fputs(gettext("The time zone is TZ's; VARIDIV_DPI sets the scale. See varidiv(1).\n"),
               out);
}

void write_version(std::FILE* out)
{
    std::fputs("varidiv " VARIDIV_VERSION "\n", out);
}
