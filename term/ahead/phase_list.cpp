// SPDX-License-Identifier: MIT
#include "term/ahead/phase_list.h"

#include <langinfo.h>

#include <cstring>

#include "panel/panel.h"
#include "panel/phase_name.h"
#include "term/output/iso_time.h"

namespace {

// The letters by lunation_phase, as seen from the north: the lit side of a first quarter is a D,
// that of a last quarter a C.
const char* const LETTERS[4] = {"N", "D", "O", "C"};

// text, or null where it is empty.
void write_json_string(std::FILE* out, const char* text)
{
    if (text[0] == '\0') {
        std::fputs("null", out);
    } else {
        // Every text written here is the program's own: ISO times, names, classes and glyphs,
        // none with a character that JSON escapes.
        std::fprintf(out, "\"%s\"", text);
    }
}

}   // namespace

const char* phase_mark(int phase, bool unicode, bool south)
{
    if (unicode) {
        return phase_glyph(phase_at_instant(phase), south);
    }
    if (south && (phase == PHASE_FIRST_QUARTER || phase == PHASE_LAST_QUARTER)) {
        return LETTERS[PHASE_FIRST_QUARTER + PHASE_LAST_QUARTER - phase];
    }
    return LETTERS[phase];
}

int phase_stamp(std::time_t t, char out[PHASE_STAMP_SIZE])
{
    std::tm local;
    const char* stamp = format_stamp(t);
    if (stamp[0] == '\0' || localtime_r(&t, &local) == nullptr) {
        out[0] = '\0';
        return 0;
    }
    // The locale's abbreviation of the weekday: "Thu" in C and English.
    const char* weekday = nl_langinfo(static_cast<nl_item>(ABDAY_1 + local.tm_wday));
    return std::snprintf(out, PHASE_STAMP_SIZE, "%s %s", weekday, stamp);
}

void write_phase_line(std::FILE* out, const principal_phase& phase, int stamp_width, bool unicode,
                      bool south)
{
    char stamp[PHASE_STAMP_SIZE];
    phase_stamp(phase.time, stamp);
    std::fprintf(out, "%-*s  %s %s\n", stamp_width, stamp, phase_mark(phase.phase, unicode, south),
                 phase_title(phase_at_instant(phase.phase)));
}

void write_phase_lines(std::FILE* out, const phase_range& range, std::time_t last, bool unicode,
                       bool south)
{
    // Stamps grow only with the year's digits, and the last phase has the latest year.
    char widest[PHASE_STAMP_SIZE];
    const int width = phase_stamp(last, widest);
    range_walk walk;
    start_range_walk(range, &walk);
    principal_phase phase;
    while (next_in_range(&walk, &phase)) {
        write_phase_line(out, phase, width, unicode, south);
    }
}

void write_phase_json(std::FILE* out, const phase_range& range, bool south)
{
    range_walk walk;
    start_range_walk(range, &walk);
    principal_phase phase;
    bool first = true;
    std::fputc('[', out);
    while (next_in_range(&walk, &phase)) {
        char utc[ISO_TIME_SIZE], local[ISO_TIME_SIZE];
        format_iso_utc(phase.time, utc);
        format_iso_local(phase.time, local);
        const moon_phase_name name = phase_at_instant(phase.phase);
        std::fprintf(out, "%s\n{\"unix\":%lld,\"utc\":", first ? "" : ",",
                     static_cast<long long>(phase.time));
        write_json_string(out, utc);
        std::fputs(",\"local\":", out);
        write_json_string(out, local);
        std::fprintf(out, ",\"phase_name\":\"%s\",\"phase_class\":\"%s\",\"phase_glyph\":\"%s\"}",
                     phase_title(name), phase_class(name), phase_glyph(name, south));
        first = false;
    }
    std::fputs(first ? "]\n" : "\n]\n", out);
}
