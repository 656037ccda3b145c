// SPDX-License-Identifier: MIT
#include "term/command/options.h"

#include <cstdio>
#include <cstring>

#include "term/command/input_quote.h"
#include "term/command/instant_parse.h"

const option_entry OPTIONS[] = {
    {"--once", nullptr, OPT_ONCE, nullptr, "print the panel once and exit"},
    {"--json", nullptr, OPT_JSON, nullptr,
     "print one JSON object with the texts and values and exit"},
    {"--format", nullptr, OPT_FORMAT, "TEMPLATE",
     "print TEMPLATE with its {fields} filled in and exit"},
    {"--waybar", nullptr, OPT_WAYBAR, nullptr,
     "print one status-bar object {\"text\", \"tooltip\", \"class\",\n"
     "\"percentage\"} and exit; its text from --format, else the phase's\n"
     "glyph and the lit percentage (for waybar's return-type json)"},
    {"--follow", nullptr, OPT_FOLLOW, nullptr,
     "with --format, --json or --waybar: keep running and print a new\n"
     "line at start and one second into each minute; end quietly when\n"
     "the output is closed (a polybar tail or i3blocks persist script)"},
    {"--at", nullptr, OPT_AT, "TIME", "compute for TIME instead of now (implies --once)"},
    {"--ascii", nullptr, OPT_ASCII, nullptr,
     "draw the picture in ASCII instead of Unicode half blocks"},
    {"--south", nullptr, OPT_SOUTH, nullptr, "show the moon as seen from the southern hemisphere"},
    {"--help", "-h", OPT_HELP, nullptr, "show this help and exit"},
    {"--version", nullptr, OPT_VERSION, nullptr, "show the version and exit"},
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

// The shape that an output option asks for, given the shape of those before it: --format beside
// --waybar gives the waybar object its text, and --json goes with neither.
bool set_shape(term_options* options, output_shape shape, char* why, std::size_t why_size)
{
    const output_shape now = options->shape;
    const bool json_clash = (shape == SHAPE_JSON && now != SHAPE_PANEL && now != SHAPE_JSON) ||
        (now == SHAPE_JSON && shape != SHAPE_JSON);
    if (json_clash) {
        const output_shape other = shape == SHAPE_JSON ? now : shape;
        std::snprintf(why, why_size, "--json and %s cannot be given together",
                      other == SHAPE_WAYBAR ? "--waybar" : "--format");
        return false;
    }
    if (!(now == SHAPE_WAYBAR && shape == SHAPE_FORMAT)) {
        options->shape = shape;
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
                          arg[0] == '-' && !options_ended ? "unknown option '%s'"
                                                          : "unexpected argument '%s'",
                          quote_input(arg, shown, sizeof shown));
            return OPTIONS_ERROR;
        }
        if (option->value != nullptr && value == nullptr) {
            if (i + 1 >= argc) {
                std::snprintf(why, why_size, "%s needs a value", option->name);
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
                char reason[128];
                if (!parse_instant(value, &options->at, reason, sizeof reason)) {
                    std::snprintf(why, why_size, "--at: cannot read '%s': %s; expected %s",
                                  quote_input(value, shown, sizeof shown), reason, INSTANT_FORMS);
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
            case OPT_FOLLOW:
                options->follow = true;
                break;
        }
    }
    if (options->follow && options->shape == SHAPE_PANEL) {
        std::snprintf(why, why_size, "--follow needs --format, --json or --waybar");
        return OPTIONS_ERROR;
    }
    if (options->follow && options->at_given) {
        // A fixed instant never changes, so there is nothing to follow.
        std::snprintf(why, why_size, "--follow cannot be given with --at");
        return OPTIONS_ERROR;
    }
    return OPTIONS_RUN;
}
