// SPDX-License-Identifier: MIT
#include "term/command/help_text.h"

#include "term/command/options.h"
#include "term/output/template_format.h"

#ifndef VARIDIV_VERSION
#error "VARIDIV_VERSION is set by the build"
#endif

namespace {

// Where the texts of the option lines start, and those of the field lines.
constexpr int OPTION_TEXT_COLUMN = 21;
constexpr int FIELD_TEXT_COLUMN = 25;

// name padded to column, then text, each further line of text (after a '\n') indented to column.
void write_entry(std::FILE* out, const char* name, int column, const char* text)
{
    std::fprintf(out, "%-*s", column, name);
    for (const char* c = text; *c != '\0'; ++c) {
        std::fputc(*c, out);
        if (*c == '\n') {
            std::fprintf(out, "%*s", column, "");
        }
    }
    std::fputc('\n', out);
}

// The lines of OPTIONS: "  -h, --help" or "  --format TEMPLATE", then what it does.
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
        write_entry(out, names, OPTION_TEXT_COLUMN, option.help);
    }
    write_entry(out, "  --", OPTION_TEXT_COLUMN, "end of the options");
}

// The template's fields, "  {phase_name}" and what it shows, then the older names.
void write_field_lines(std::FILE* out)
{
    char name[64];
    for (int k = 0; k < template_field_count(); ++k) {
        std::snprintf(name, sizeof name, "  {%s}", template_field_name(k));
        write_entry(out, name, FIELD_TEXT_COLUMN, template_field_meaning(k));
    }
    for (int k = 0; k < template_field_count(); ++k) {
        if (template_field_alias(k) != nullptr) {
            char same[64];
            std::snprintf(name, sizeof name, "  {%s}", template_field_alias(k));
            std::snprintf(same, sizeof same, "the same as {%s}", template_field_name(k));
            write_entry(out, name, FIELD_TEXT_COLUMN, same);
        }
    }
}

}   // namespace

void write_help(std::FILE* out)
{
    std::fputs("Usage: varidiv-term [OPTION]...\n"
               "Show the state of the moon: the local and universal time, the phases of the\n"
               "current lunation, the lit percentage, the moon's age and a picture.\n"
               "\n"
               "On a terminal the panel stays in place and ticks each second (q or Ctrl-C\n"
               "quits); otherwise, or with --once, it is printed once.\n"
               "\n",
               out);
    write_option_lines(out);
    std::fputs("\n"
               "TIME is ISO 8601 or @SECONDS:\n"
               "  2026-12-22T02:00:00Z        universal time (a fraction of a second is dropped)\n"
               "  2026-12-22T03:00:00+01:00   an offset from it: +HH:MM, +HHMM or +HH\n"
               "  2026-12-22T03:00 or 2026-12-22 03:00   local time, the zone of TZ\n"
               "  2026-12-22                  local midnight (where the clocks skip it, the\n"
               "                              day's first instant)\n"
               "  @1797904800                 seconds since 1970-01-01 00:00:00 UTC\n"
               "\n"
               "Fields of TEMPLATE ({{ and }} write literal braces):\n",
               out);
    write_field_lines(out);
    std::fputs("\n"
               "Looking ahead, for example:\n"
               "  varidiv-term --phases --count 4     the next new moon, quarters, full moon\n"
               "  varidiv-term --calendar 2027-01 -3  December to February, phase days marked\n"
               "  varidiv-term --ics > moon.ics       a year of phases for a calendar program\n"
               "\n"
               "Colour is used on terminals that have it, unless NO_COLOR is set, in shades\n"
               "that stand out from the terminal's background (asked of the terminal, else\n"
               "COLORFGBG, else dark); the picture is ASCII where the locale's character set\n"
               "is not UTF-8.\n"
               "\n"
               "Exit status: 0 on success, 1 when the output cannot be written, 2 for a bad\n"
               "command line.\n",
               out);
}

void write_version(std::FILE* out)
{
    std::fprintf(out, "varidiv-term %s\n", VARIDIV_VERSION);
}
