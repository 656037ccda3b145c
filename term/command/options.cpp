// SPDX-License-Identifier: MIT
#include "term/command/options.h"

#include <cstdio>
#include <cstring>

#include "panel/translation.h"
#include "quote/input_quote.h"
#include "term/command/instant_parse.h"
#include "term/ahead/month_calendar.h"
#include "term/ahead/phase_range.h"

const option_entry OPTIONS[] = {
    // TRANSLATORS: the options' texts in varidiv-term --help start at column 22: keep each line
    // within 59 columns. Options (--once), JSON keys ("text") and programs' names stay as they are.
    {"--once", nullptr, OPT_ONCE, nullptr, N_("print the panel once and exit")},
    {"--json", nullptr, OPT_JSON, nullptr,
     N_("print one JSON object with the texts and values and exit")},
    // TRANSLATORS: the name of --format's value in varidiv-term --help, one word (in capitals
    // where the script has them); the texts that name it take the same word.
    {"--format", nullptr, OPT_FORMAT, N_("TEMPLATE"),
     N_("print TEMPLATE with its {fields} filled in and exit")},
    {"--waybar", nullptr, OPT_WAYBAR, nullptr,
     N_("print one status-bar object {\"text\", \"tooltip\", \"class\",\n"
        "\"percentage\"} and exit; its text from --format, else the\n"
        "phase's glyph and the lit percentage (for waybar's\n"
        "return-type json)")},
    {"--i3blocks", nullptr, OPT_I3BLOCKS, nullptr,
     N_("print one status-bar object {\"full_text\", \"short_text\",\n"
        "\"color\"} and exit, its text as --waybar's (for i3blocks'\n"
        "format=json)")},
    {"--follow", nullptr, OPT_FOLLOW, nullptr,
     N_("with --format, --json, --waybar or --i3blocks: keep running\n"
        "and print a new line at start and one second into each\n"
        "minute, the local time without its seconds; end quietly\n"
        "when the output is closed (a polybar tail or an i3blocks\n"
        "persist script)")},
    // TRANSLATORS: the name of the value of --at and --until, one word (in capitals where the
    // script has them); the texts that name it take the same word.
    {"--at", nullptr, OPT_AT, N_("TIME"), N_("compute for TIME instead of now (implies --once)")},
    {"--ascii", nullptr, OPT_ASCII, nullptr,
     N_("draw the picture in ASCII instead of Unicode half blocks")},
    {"--south", nullptr, OPT_SOUTH, nullptr,
     N_("show the moon as seen from the southern hemisphere")},
    {"--phases", nullptr, OPT_PHASES, nullptr,
     N_("print the new moons, quarters and full moons of the next\n"
        "twelve months, one a line (JSON with --json), and exit")},
    // TRANSLATORS: the name of --count's value, a number.
    {"--count", nullptr, OPT_COUNT, N_("N"),
     N_("with --phases or --ics: the next N phases (1 to 10000)")},
    {"--until", nullptr, OPT_UNTIL, N_("TIME"),
     N_("with --phases or --ics: the phases before TIME")},
    // TRANSLATORS: the name of --calendar's value, which may be left out (the brackets).
    {"--calendar", nullptr, OPT_CALENDAR, N_("[MONTH]"),
     N_("print MONTH (YYYY-MM, else this month) as cal lays it out,\n"
        "its phase days marked and its phases below, and exit"),
     true},
    {"--three", "-3", OPT_THREE, nullptr,
     N_("with --calendar: the months before and after it too")},
    {"--monday", nullptr, OPT_MONDAY, nullptr,
     N_("with --calendar: weeks begin on Monday, whatever the locale")},
    {"--ics", nullptr, OPT_ICS, nullptr,
     N_("write the phases of --phases as an iCalendar file and exit")},
    {"--help", "-h", OPT_HELP, nullptr, N_("show this help and exit")},
    {"--version", nullptr, OPT_VERSION, nullptr, N_("show the version and exit")},
};
const int OPTION_COUNT = sizeof OPTIONS / sizeof OPTIONS[0];

namespace {

// The entry that arg names, as "--name" (or its short name) or, for an option with a value,
// "--name=value"; *inline_value is the text after '=' or null.
const option_entry* find_option(const char* arg, const char** inline_value)
{
    for (const option_entry& entry : OPTIONS) {
        if (entry.short_name != nullptr && std::strcmp(arg, entry.short_name) == 0) {
            *inline_value = nullptr;
            return &entry;
        }
        const std::size_t length = std::strlen(entry.name);
        if (std::strncmp(arg, entry.name, length) != 0) {
            continue;
        }
        if (arg[length] == '\0') {
            *inline_value = nullptr;
            return &entry;
        }
        if (arg[length] == '=' && entry.value != nullptr) {
            *inline_value = arg + length + 1;
            return &entry;
        }
    }
    return nullptr;
}

// The option that asks for shape, for messages.
const char* shape_option(output_shape shape)
{
    switch (shape) {
        case SHAPE_JSON:
            return "--json";
        case SHAPE_FORMAT:
            return "--format";
        case SHAPE_WAYBAR:
            return "--waybar";
        case SHAPE_I3BLOCKS:
            return "--i3blocks";
        case SHAPE_PANEL:
            break;
    }
    return "--once";
}

// A status-bar object, whose text --format may give.
bool takes_text(output_shape shape)
{
    return shape == SHAPE_WAYBAR || shape == SHAPE_I3BLOCKS;
}

const char* const LOOK_NAMES[] = {"", "--phases", "--calendar", "--ics"};

// Sets the look ahead that an option asks for; two of them clash.
bool set_look(term_options* options, look_ahead look, char* why, std::size_t why_size)
{
    if (options->look != LOOK_NONE && options->look != look) {
        std::snprintf(why, why_size, gettext("%s and %s cannot be given together"),
                      LOOK_NAMES[options->look], LOOK_NAMES[look]);
        return false;
    }
    options->look = look;
    options->once = true;
    return true;
}

// A whole number of phases, 1 to PHASE_COUNT_MAX, and nothing else.
bool read_count(const char* text, int* count)
{
    if (*text == '\0') {
        return false;
    }
    long value = 0;
    for (; *text != '\0'; ++text) {
        if (*text < '0' || *text > '9') {
            return false;
        }
        value = value * 10 + (*text - '0');
        if (value > PHASE_COUNT_MAX) {
            return false;
        }
    }
    if (value < 1) {
        return false;
    }
    *count = static_cast<int>(value);
    return true;
}

// The clashes among the look-ahead options, once all are read.
bool check_look_ahead(const term_options& options, char* why, std::size_t why_size)
{
    const char* look = LOOK_NAMES[options.look];
    if (options.look == LOOK_NONE || options.look == LOOK_CALENDAR) {
        const char* range_option = options.count > 0 ? "--count"
            : options.until_given                    ? "--until"
                                                     : nullptr;
        if (range_option != nullptr) {
            std::snprintf(why, why_size, gettext("%s needs --phases or --ics"), range_option);
            return false;
        }
    }
    if (options.look != LOOK_CALENDAR && (options.three_months || options.monday)) {
        std::snprintf(why, why_size, gettext("%s needs --calendar"),
                      options.three_months ? "-3 (--three)" : "--monday");
        return false;
    }
    if (options.look == LOOK_NONE) {
        return true;
    }
    if (options.count > 0 && options.until_given) {
        std::snprintf(why, why_size, gettext("--count and --until cannot be given together"));
        return false;
    }
    const bool shape_clash = options.shape != SHAPE_PANEL &&
        !(options.shape == SHAPE_JSON && options.look == LOOK_PHASES);
    const char* clash = options.follow ? "--follow"
        : shape_clash                  ? shape_option(options.shape)
                                       : nullptr;
    if (clash != nullptr) {
        std::snprintf(why, why_size, gettext("%s and %s cannot be given together"), look, clash);
        return false;
    }
    return true;
}

// The shape that an output option asks for, given the shape of those before it: --format beside
// --waybar or --i3blocks gives the object its text; --json goes with no other, and the two
// status-bar objects not with each other.
bool set_shape(term_options* options, output_shape shape, char* why, std::size_t why_size)
{
    const output_shape now = options->shape;
    if (now == SHAPE_PANEL || now == shape || (now == SHAPE_FORMAT && takes_text(shape))) {
        options->shape = shape;
    } else if (!(shape == SHAPE_FORMAT && takes_text(now))) {
        // --json is named first, as the one that goes with nothing.
        const bool json_later = shape == SHAPE_JSON;
        std::snprintf(why, why_size, gettext("%s and %s cannot be given together"),
                      shape_option(json_later ? shape : now),
                      shape_option(json_later ? now : shape));
        return false;
    }
    options->once = true;
    return true;
}

}   // namespace

options_result parse_options(int argc, char** argv, term_options* options, char* why,
                             std::size_t why_size)
{
    *options = term_options{};
    char shown[256];   // the user's argument as a message quotes it
    bool options_ended = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!options_ended && std::strcmp(arg, "--") == 0) {
            options_ended = true;
            continue;
        }
        const char* value = nullptr;
        const option_entry* option = options_ended ? nullptr : find_option(arg, &value);
        if (option == nullptr) {
            std::snprintf(why, why_size,
                          arg[0] == '-' && !options_ended ? gettext("unknown option '%s'")
                                                          : gettext("unexpected argument '%s'"),
                          quote_input(arg, shown, sizeof shown));
            return OPTIONS_ERROR;
        }
        if (option->optional_value && value == nullptr && i + 1 < argc && argv[i + 1][0] != '-') {
            value = argv[++i];
        }
        if (option->value != nullptr && !option->optional_value && value == nullptr) {
            if (i + 1 >= argc) {
                std::snprintf(why, why_size, gettext("%s needs a value"), option->name);
                return OPTIONS_ERROR;
            }
            value = argv[++i];
        }

        switch (option->id) {
            case OPT_HELP:
                return OPTIONS_HELP;
            case OPT_VERSION:
                return OPTIONS_VERSION;
            case OPT_ONCE:
                options->once = true;
                break;
            case OPT_JSON:
                if (!set_shape(options, SHAPE_JSON, why, why_size)) {
                    return OPTIONS_ERROR;
                }
                break;
            case OPT_FORMAT:
                if (!set_shape(options, SHAPE_FORMAT, why, why_size)) {
                    return OPTIONS_ERROR;
                }
                options->format = value;
                break;
            case OPT_AT: {
                char reason[256];   // a reason in any catalog's words
                if (!parse_instant(value, &options->at, reason, sizeof reason)) {
                    std::snprintf(why, why_size, gettext("--at: cannot read '%s': %s; expected %s"),
                                  quote_input(value, shown, sizeof shown), reason,
                                  gettext(INSTANT_FORMS));
                    return OPTIONS_ERROR;
                }
                // A fixed instant does not tick: it is shown once.
                options->at_given = true;
                options->once = true;
                break;
            }
            case OPT_ASCII:
                options->ascii = true;
                break;
            case OPT_SOUTH:
                options->south = true;
                break;
            case OPT_WAYBAR:
                if (!set_shape(options, SHAPE_WAYBAR, why, why_size)) {
                    return OPTIONS_ERROR;
                }
                break;
            case OPT_I3BLOCKS:
                if (!set_shape(options, SHAPE_I3BLOCKS, why, why_size)) {
                    return OPTIONS_ERROR;
                }
                break;
            case OPT_FOLLOW:
                options->follow = true;
                break;
            case OPT_PHASES:
            case OPT_ICS:
                if (!set_look(options, option->id == OPT_PHASES ? LOOK_PHASES : LOOK_ICS, why,
                              why_size)) {
                    return OPTIONS_ERROR;
                }
                break;
            case OPT_CALENDAR:
                if (!set_look(options, LOOK_CALENDAR, why, why_size)) {
                    return OPTIONS_ERROR;
                }
                if (value != nullptr) {
                    char reason[256];
                    if (!parse_calendar_month(value, &options->calendar_year,
                                              &options->calendar_month, reason, sizeof reason)) {
                        std::snprintf(why, why_size, gettext("--calendar: cannot read '%s': %s"),
                                      quote_input(value, shown, sizeof shown), reason);
                        return OPTIONS_ERROR;
                    }
                }
                break;
            case OPT_COUNT:
                if (!read_count(value, &options->count)) {
                    std::snprintf(why, why_size,
                                  gettext("--count: '%s' is not a number of phases from 1 to %d"),
                                  quote_input(value, shown, sizeof shown), PHASE_COUNT_MAX);
                    return OPTIONS_ERROR;
                }
                break;
            case OPT_UNTIL: {
                char reason[256];
                if (!parse_instant(value, &options->until, reason, sizeof reason)) {
                    std::snprintf(
                        why, why_size, gettext("--until: cannot read '%s': %s; expected %s"),
                        quote_input(value, shown, sizeof shown), reason, gettext(INSTANT_FORMS));
                    return OPTIONS_ERROR;
                }
                options->until_given = true;
                break;
            }
            case OPT_THREE:
                options->three_months = true;
                break;
            case OPT_MONDAY:
                options->monday = true;
                break;
        }
    }
    if (!check_look_ahead(*options, why, why_size)) {
        return OPTIONS_ERROR;
    }
    if (options->follow && options->shape == SHAPE_PANEL) {
        std::snprintf(why, why_size,
                      gettext("--follow needs --format, --json, --waybar or --i3blocks"));
        return OPTIONS_ERROR;
    }
    if (options->follow && options->at_given) {
        // A fixed instant never changes, so there is nothing to follow.
        std::snprintf(why, why_size, gettext("--follow cannot be given with --at"));
        return OPTIONS_ERROR;
    }
    return OPTIONS_RUN;
}
