// SPDX-License-Identifier: MIT
#include "term/help_text.h"

#include <cstring>

#include "term/template_format.h"

#ifndef VARIDIV_VERSION
#error "VARIDIV_VERSION is set by the build"
#endif

// Prints the program's help and version texts to a stream that the caller supplies. The help goes
// out in three parts, so their order here is their order on the screen: fixed usage text, a table
// built from the template field functions, and fixed closing notes. No write result is checked and
// nothing is flushed; a failed write shows in the stream's error flag.
void write_help(std::FILE* out)
{
    // The examples with a zone and the @ example name one instant: 1797904800 is
    // 2026-12-22T02:00:00Z, which is 03:00 at +01:00. Change them together.
    std::fputs(
        "Usage: varidiv-term [OPTION]...\n"
        "Show the state of the moon: the local and universal time, the phases of the current\n"
        "lunation, the lit percentage, the moon's age and a picture.\n"
        "\n"
        "On a terminal the panel stays in place and ticks each second (q or Ctrl-C quits);\n"
        "otherwise, or with --once, it is printed once.\n"
        "\n"
        "  --once             print the panel once and exit\n"
        "  --json             print one JSON object with the texts and values and exit\n"
        "  --format TEMPLATE  print TEMPLATE with its {fields} filled in and exit\n"
        "  --waybar           print one status-bar object {\"text\", \"tooltip\", \"class\",\n"
        "                     \"percentage\"} and exit; its text from --format, else the phase's\n"
        "                     glyph and the lit percentage (for waybar's return-type json)\n"
        "  --follow           with --format, --json or --waybar: keep running and print a new\n"
        "                     line at start and one second into each minute; end quietly when\n"
        "                     the output is closed (a polybar tail or i3blocks persist script)\n"
        "  --at TIME          compute for TIME instead of now (implies --once)\n"
        "  --ascii            draw the picture in ASCII instead of Unicode half blocks\n"
        "  --south            show the moon as seen from the southern hemisphere\n"
        "  -h, --help         show this help and exit\n"
        "      --version      show the version and exit\n"
        "  --                 end of the options\n"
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
    // The rows are fetched by index, so a field added to the template functions appears here
    // without an edit.
    for (int k = 0; k < template_field_count(); ++k) {
        // %*s pads an empty string to 21 less the name's length: a name of 5 characters gets 16
        // spaces, and the meaning starts after 25 columns. The cast matters because strlen is
        // unsigned and the * width must be an int. A name needs fewer than 21 characters to keep a
        // gap.
        std::fprintf(out, "  {%s}%*s%s\n", template_field_name(k),
                     21 - static_cast<int>(std::strlen(template_field_name(k))), "",
                     template_field_meaning(k));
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
    // VARIDIV_VERSION must expand to a C string, since it is passed for %s.
    std::fprintf(out, "varidiv-term %s\n", VARIDIV_VERSION);
}
