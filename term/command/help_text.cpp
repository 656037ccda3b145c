// SPDX-License-Identifier: MIT
#include "term/command/help_text.h"

#include <cstring>

#include "panel/translation.h"
#include "term/command/options.h"
#include "term/output/display_width.h"
#include "term/output/template_format.h"

#ifndef VARIDIV_VERSION
#error "VARIDIV_VERSION is set by the build"
#endif

namespace {

// Where the texts of the option lines start, those of the field lines, of the examples of TIME
// and of the examples of the look ahead.
constexpr int OPTION_TEXT_COLUMN = 21;
constexpr int FIELD_TEXT_COLUMN = 25;
constexpr int TIME_TEXT_COLUMN = 30;
constexpr int EXAMPLE_TEXT_COLUMN = 38;

// name, spaces up to column (in the terminal's columns: a CJK character takes two), then text,
// each further line of text (after a '\n') indented to column. A name that reaches the column
// stands on a line of its own, its text on the next.
void write_entry(std::FILE* out, const char* name, int column, const char* text)
{
    std::fputs(name, out);
    int width = display_width(name, static_cast<int>(std::strlen(name)));
    if (width >= column) {
        std::fputc('\n', out);
        width = 0;
    }
    std::fprintf(out, "%*s", column - width, "");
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
        char names[128];
        std::snprintf(names, sizeof names, "  %s%s%s%s%s",
                      option.short_name != nullptr ? option.short_name : "",
                      option.short_name != nullptr ? ", " : "", option.name,
                      option.value != nullptr ? " " : "",
                      option.value != nullptr ? gettext(option.value) : "");
        write_entry(out, names, OPTION_TEXT_COLUMN, gettext(option.help));
    }
    // TRANSLATORS: what "--" on varidiv-term's command line means.
    write_entry(out, "  --", OPTION_TEXT_COLUMN, gettext("end of the options"));
}

// The forms of TIME, each as an example and what it stands for.
void write_time_lines(std::FILE* out)
{
    // TRANSLATORS: the heading of varidiv-term --help's forms of TIME, the value of --at and
    // --until: use the same word for TIME as their lines do; "ISO 8601" and "@" stay.
    std::fprintf(out, "%s\n", gettext("TIME is ISO 8601 or @SECONDS:"));
    // TRANSLATORS: the texts beside the examples of TIME in varidiv-term --help start at
    // column 31: keep each line within 50 columns.
    write_entry(out, "  2026-12-22T02:00:00Z", TIME_TEXT_COLUMN,
                gettext("universal time (a fraction of a second is dropped)"));
    write_entry(out, "  2026-12-22T03:00:00+01:00", TIME_TEXT_COLUMN,
                gettext("an offset from it: +HH:MM, +HHMM or +HH"));
    char either[64];
    // TRANSLATORS: two examples of TIME that read the same, "2026-12-22T03:00 or 2026-12-22
    // 03:00"; %1$s and %2$s to reorder them.
    std::snprintf(either, sizeof either, gettext("%s or %s"), "2026-12-22T03:00",
                  "2026-12-22 03:00");
    // TRANSLATORS: what the line "2026-12-22T03:00 or 2026-12-22 03:00" stands for in
    // varidiv-term --help; the text starts at column 42 or so: keep it within 38 columns.
    std::fprintf(out, "  %s   %s\n", either, gettext("local time, the zone of TZ"));
    write_entry(out, "  2026-12-22", TIME_TEXT_COLUMN,
                gettext("local midnight (where the clocks skip it, the\n"
                        "day's first instant)"));
    write_entry(out, "  @1797904800", TIME_TEXT_COLUMN,
                gettext("seconds since 1970-01-01 00:00:00 UTC"));
}

// The template's fields, "  {phase_name}" and what it shows, then the older names.
void write_field_lines(std::FILE* out)
{
    // TRANSLATORS: the heading of the fields of --format's TEMPLATE in varidiv-term --help
    // (the same word for TEMPLATE as the options' lines use); "{{" and "}}" stay.
    std::fprintf(out, "%s\n", gettext("Fields of TEMPLATE ({{ and }} write literal braces):"));
    char name[64];
    for (int k = 0; k < template_field_count(); ++k) {
        std::snprintf(name, sizeof name, "  {%s}", template_field_name(k));
        write_entry(out, name, FIELD_TEXT_COLUMN, gettext(template_field_meaning(k)));
    }
    for (int k = 0; k < template_field_count(); ++k) {
        if (template_field_alias(k) != nullptr) {
            char same[128];
            // TRANSLATORS: an older name of a template field, "{local}": the same as
            // "{local_time}", which %s is.
            std::snprintf(same, sizeof same, gettext("the same as {%s}"), template_field_name(k));
            std::snprintf(name, sizeof name, "  {%s}", template_field_alias(k));
            write_entry(out, name, FIELD_TEXT_COLUMN, same);
        }
    }
}

// Three commands of the look ahead and what they print.
void write_example_lines(std::FILE* out)
{
    // TRANSLATORS: the heading of three example commands in varidiv-term --help.
    std::fprintf(out, "%s\n", gettext("Looking ahead, for example:"));
    // TRANSLATORS: the texts beside the example commands in varidiv-term --help start at
    // column 39: keep each line within 42 columns.
    write_entry(out, "  varidiv-term --phases --count 4", EXAMPLE_TEXT_COLUMN,
                gettext("the next new moon, quarters, full moon"));
    write_entry(out, "  varidiv-term --calendar 2027-01 -3", EXAMPLE_TEXT_COLUMN,
                gettext("December to February, phase days marked"));
    write_entry(out, "  varidiv-term --ics > moon.ics", EXAMPLE_TEXT_COLUMN,
                gettext("a year of phases for a calendar program"));
}

}   // namespace

void write_help(std::FILE* out)
{
    // TRANSLATORS: the start of varidiv-term --help; keep each line within 80 columns.
    std::fputs(gettext("Usage: varidiv-term [OPTION]...\n"
                       "Show the state of the moon: the local and universal time, the phases of "
                       "the\n"
                       "current lunation, the lit percentage, the moon's age and a picture.\n"),
               out);
    std::fputc('\n', out);
    // TRANSLATORS: keep each line within 80 columns; "q" and "Ctrl-C" are keys.
    std::fputs(gettext("On a terminal the panel stays in place and ticks each second (q or "
                       "Ctrl-C\n"
                       "quits); otherwise, or with --once, it is printed once.\n"),
               out);
    std::fputc('\n', out);
    write_option_lines(out);
    std::fputc('\n', out);
    write_time_lines(out);
    std::fputc('\n', out);
    write_field_lines(out);
    std::fputc('\n', out);
    write_example_lines(out);
    std::fputc('\n', out);
    // TRANSLATORS: keep each line within 80 columns; NO_COLOR and COLORFGBG are the names of
    // environment variables, ASCII and UTF-8 of character sets.
    std::fputs(gettext("Colour is used on terminals that have it, unless NO_COLOR is set, in "
                       "shades\n"
                       "that stand out from the terminal's background (asked of the terminal, "
                       "else\n"
                       "COLORFGBG, else dark); the picture is ASCII where the locale's character "
                       "set\n"
                       "is not UTF-8.\n"),
               out);
    std::fputc('\n', out);
    // TRANSLATORS: keep each line within 80 columns and the numbers 0, 1 and 2 as they are.
    std::fputs(gettext("Exit status: 0 on success, 1 when the output cannot be written, 2 for "
                       "a bad\n"
                       "command line.\n"),
               out);
}

void write_version(std::FILE* out)
{
    std::fprintf(out, "varidiv-term %s\n", VARIDIV_VERSION);
}
