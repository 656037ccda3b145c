// SPDX-License-Identifier: MIT
// The command line of varidiv-term.
#pragma once

#include <cstddef>
#include <ctime>

enum output_shape {
    SHAPE_PANEL,      // the nine rows, as label and text
    SHAPE_JSON,       // --json: one JSON object
    SHAPE_FORMAT,     // --format TEMPLATE: the template with its fields filled in
    SHAPE_WAYBAR,     // --waybar: one status-bar object; its text from --format where given
    SHAPE_I3BLOCKS,   // --i3blocks: one i3blocks object; its text from --format where given
};

// The look ahead: the coming principal phases instead of the panel.
enum look_ahead {
    LOOK_NONE,
    LOOK_PHASES,     // --phases: one line each, or a JSON array with --json
    LOOK_CALENDAR,   // --calendar [YYYY-MM]: a month laid out with its phase days marked
    LOOK_ICS,        // --ics: an iCalendar file
};

struct term_options {
    output_shape shape;
    bool once;     // print once and exit: --once, --json, --format, --waybar, --i3blocks or --at
    bool follow;   // --follow: print a line at start and at every full refresh
    const char* format;   // the template of --format, a pointer into argv; null otherwise
    bool at_given;        // --at: compute for at instead of the clock
    std::time_t at;
    bool ascii;   // --ascii: the picture in plain ASCII
    bool south;   // --south: the picture mirrored left to right
    look_ahead look;
    int count;          // --count N: that many phases; 0 where not given
    bool until_given;   // --until TIME: the phases before it
    std::time_t until;
    int calendar_year;   // --calendar YYYY-MM; 0 and 0 where no month is given
    int calendar_month;
    bool three_months;   // -3, --three: the month before and after it too
    bool monday;         // --monday: weeks begin on Monday
};

enum option_id {
    OPT_HELP,
    OPT_VERSION,
    OPT_ONCE,
    OPT_JSON,
    OPT_FORMAT,
    OPT_AT,
    OPT_ASCII,
    OPT_SOUTH,
    OPT_WAYBAR,
    OPT_I3BLOCKS,
    OPT_FOLLOW,
    OPT_PHASES,
    OPT_CALENDAR,
    OPT_ICS,
    OPT_COUNT,
    OPT_UNTIL,
    OPT_THREE,
    OPT_MONDAY,
};

// One option as the command line reads it and --help lists it.
struct option_entry {
    const char* name;         // "--format"
    const char* short_name;   // "-h", or null
    option_id id;
    const char* value;   // the value's name in the help ("TEMPLATE"), null for an option without
    const char* help;    // what it does, for --help: lines ended by '\n' but the last
    // (value and help are the English texts, marked for the catalog; the help translates them)
    bool optional_value = false;   // the value may be left out ("[MONTH]")
};

// Every option, in the order that --help lists them.
extern const option_entry OPTIONS[];
extern const int OPTION_COUNT;

enum options_result {
    OPTIONS_RUN,
    OPTIONS_HELP,
    OPTIONS_VERSION,
    OPTIONS_ERROR,   // why holds a one-line message without the program's name
};

// Reads argv[1..argc). Options are long (--json; --at TIME or --at=TIME), with -h for --help
// and -3 for --three; "--" ends them. --calendar takes a month where one follows it, as
// --calendar=YYYY-MM or as the next argument where that does not begin with '-'. Errors are: a
// lone word, an unknown option, a missing or unreadable value; --json with --format, --waybar
// or --i3blocks; --waybar with --i3blocks; --follow without an output option (--format, --json,
// --waybar, --i3blocks) or with --at; two of --phases, --calendar and --ics; --json with
// --calendar or --ics; an output option other than --json, or --follow, with any of them;
// --count or --until without --phases or --ics, or both together; a --count that is not 1 to
// PHASE_COUNT_MAX; -3 or --monday without --calendar. A later --at, --format, --count or
// --until replaces an earlier one. Messages quote the user's input through quote_input.
options_result parse_options(int argc, char** argv, term_options* options, char* why,
                             std::size_t why_size);
