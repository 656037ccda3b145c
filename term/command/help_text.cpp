// SPDX-License-Identifier: MIT
#include "term/command/help_text.h"

#include <cstring>

#include "term/command/options.h"
#include "term/output/template_format.h"

namespace {

// Where the texts of the option and field lines start.
constexpr int HELP_TEXT_COLUMN = 21;

// The lines of OPTIONS: "  -h, --help" or "  --format TEMPLATE", then its text from
// HELP_TEXT_COLUMN, each further line of the text indented to it.
void write_option_lines(std::FILE* out)
{
    for (int k = 0; k < OPTION_COUNT; ++k) {
        const option_entry& option = OPTIONS[k];
        char names[64];
        std::snprintf(names, sizeof names, "  %s%s%s%s%s",
                      option.short_name != nullptr ? option.short_name : "",
                      option.short_name != nullptr ? ", " : "", option.name,
                      option.value != nullptr ? " " : "",
                      option.value != nullptr ? option.value : "");
        std::fprintf(out, "%-*s", HELP_TEXT_COLUMN, names);
        for (const char* c = option.help; *c != '\0'; ++c) {
            std::fputc(*c, out);
            if (*c == '\n') {
                std::fprintf(out, "%*s", HELP_TEXT_COLUMN, "");
            }
        }
        std::fputc('\n', out);
    }
}

}   // namespace

#ifndef VARIDIV_VERSION
#error "VARIDIV_VERSION is set by the build"
#endif

void write_help(std::FILE* out)
{
    std::fputs(
        "Usage: varidiv-term [OPTION]...\n"
        "Show the state of the moon: the local and universal time, the phases of the current\n"
        "lunation, the lit percentage, the moon's age and a picture.\n"
        "\n"
        "On a terminal the panel stays in place and ticks each second (q or Ctrl-C quits);\n"
        "otherwise, or with --once, it is printed once.\n"
        "\n",
        out);
    write_option_lines(out);
    std::fputs("  --                 end of the options\n"
               "\n"
               "TIME is ISO 8601 or @SECONDS:\n"
               "  2026-12-22T02:00:00Z        universal time (a fraction of a second is dropped)\n"
               "  2026-12-22T03:00:00+01:00   an offset from it: +HH:MM, +HHMM or +HH\n"
               "  2026-12-22T03:00 or 2026-12-22 03:00   local time, the zone of TZ\n"
               "  2026-12-22                  local midnight (where the clocks skip it, the day's\n"
               "                              first instant)\n"
               "  @1797904800                 seconds since 1970-01-01 00:00:00 UTC\n"
               "\n",
               out);
    std::fputs("Fields of TEMPLATE ({{ and }} write literal braces):\n", out);
    for (int k = 0; k < template_field_count(); ++k) {
        std::fprintf(out, "  {%s}%*s%s\n", template_field_name(k),
                     21 - static_cast<int>(std::strlen(template_field_name(k))), "",
                     template_field_meaning(k));
    }
    for (int k = 0; k < template_field_count(); ++k) {
        const char* alias = template_field_alias(k);
        if (alias != nullptr) {
            std::fprintf(out, "  {%s}%*sthe same as {%s}\n", alias,
                         21 - static_cast<int>(std::strlen(alias)), "", template_field_name(k));
        }
    }
    std::fputs(
        "\n"
        "Colour is used on terminals that have it, unless NO_COLOR is set, in shades that stand\n"
        "out from the terminal's background (asked of the terminal, else COLORFGBG, else dark);\n"
        "the picture is ASCII where the locale's character set is not UTF-8.\n"
        "\n"
        "Exit status: 0 on success, 1 when the output cannot be written, 2 for a bad command "
        "line.\n",
        out);
}

void write_version(std::FILE* out)
{
    std::fprintf(out, "varidiv-term %s\n", VARIDIV_VERSION);
}
