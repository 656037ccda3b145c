// SPDX-License-Identifier: MIT
#include "term/command/term_command.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "panel/panel_record.h"
#include "panel/translation.h"
#include "term/clock/wall_clock.h"
#include "term/command/help_text.h"
#include "panel/zone_check.h"
#include "quote/input_quote.h"
#include "term/ahead/look_ahead.h"
#include "term/live/terminal_caps.h"
#include "term/output/follow_loop.h"
#include "term/output/printed_shape.h"
#include "term/output/template_format.h"

namespace {

// The C library shows a zone that it does not know as universal time; the user hears of it.
void warn_of_unknown_zone(std::FILE* err)
{
    const char* tz = std::getenv("TZ");
    if (!zone_is_known(tz)) {
        char shown[256];
        std::fprintf(err, "varidiv-term: ");
        // The catalog's text is itself the format string, so it must keep its one %s. The
        // program's name and the newline are written apart from it.
        std::fprintf(err, gettext("TZ='%s': unknown time zone, showing UTC"),
                     quote_input(tz, shown, sizeof shown));
        std::fputc('\n', err);
    }
}

// Returns the status as well as printing, so that a caller can report and leave in one statement;
// print_once and print_look_ahead use it too for an instant or a range that cannot be shown.
int usage_error(std::FILE* err, const char* why)
{
    std::fprintf(err, "varidiv-term: %s\n%s\n", why,
                 gettext("Try 'varidiv-term --help' for more information."));
    return TERM_STATUS_USAGE;
}

// Ends the printing modes: what could not reach the output is an error.
int finish_output(std::FILE* out, std::FILE* err)
{
    // The flush brings out a failure that buffering has hidden so far, such as a full disk; ferror
    // catches an earlier failed write even where this last flush succeeds.
    if (std::fflush(out) != 0 || std::ferror(out)) {
        // Saved first, since the fprintf calls below may change errno.
        const int error = errno;
        std::fprintf(err, "varidiv-term: ");
        std::fprintf(err, gettext("cannot write the output: %s"), std::strerror(error));
        std::fputc('\n', err);
        return TERM_STATUS_OUTPUT_FAILED;
    }
    return 0;
}

int print_once(const term_options& options, std::FILE* out, std::FILE* err)
{
    // Read once, so that the refresh and the record work from the same second.
    const std::time_t now = options.at_given ? options.at : read_wall_clock();
    refresh_panel(now);
    panel_record record;
    record_panel(now, options.south, &record);
    // Tested before anything is written, so a failure leaves out empty.
    if (!record.complete) {
        return usage_error(
            err,
            gettext("the moon cannot be computed for that instant: it lies beyond the calendar"));
    }
    write_printed_shape(options, out, record);
    return finish_output(out, err);
}

int print_look_ahead(const term_options& options, bool interactive, std::FILE* out, std::FILE* err)
{
    // With --at the look ahead starts from the given instant, while created stays the clock's
    // reading.
    const std::time_t created = read_wall_clock();
    const std::time_t now = options.at_given ? options.at : created;
    look_ahead_output output{};
    output.unicode = locale_is_utf8() && !options.ascii;
    output.colour =
        interactive && colour_allowed(std::getenv("TERM"), std::getenv("NO_COLOR"), true);
    // Away from a terminal nothing limits the width.
    output.columns = interactive ? terminal_columns(fileno(out), std::getenv("COLUMNS")) : 1000;
    char why[512];
    if (!write_look_ahead(options, output, out, now, created, why, sizeof why)) {
        return usage_error(err, why);
    }
    return finish_output(out, err);
}

}   // namespace

// The order of the tests matters: --json and --phases set once too, so look and follow must be
// tested before once. With "--json --follow", testing once first would print a single line and
// exit.
bool run_term_command(int argc, char** argv, bool interactive, std::FILE* out, std::FILE* err,
                      term_options* options, int* status, const follow_clock* follow)
{
    char why[512];
    switch (parse_options(argc, argv, options, why, sizeof why)) {
        // Parsing stops at --help: "--help --bogus" prints the help, "--bogus --help" is an error.
        case OPTIONS_HELP:
            write_help(out);
            *status = finish_output(out, err);
            return true;
        case OPTIONS_VERSION:
            write_version(out);
            *status = finish_output(out, err);
            return true;
        case OPTIONS_ERROR:
            *status = usage_error(err, why);
            return true;
        case OPTIONS_RUN:
            break;
    }
    // format may also be set beside --waybar or --i3blocks, so the pointer is tested, not the
    // shape.
    if (options->format != nullptr && !check_template(options->format, why, sizeof why)) {
        char message[600];
        // TRANSLATORS: an error in --format's TEMPLATE, after the option's name, as
        // "--format: unknown field {nope}; --help lists the fields".
        std::snprintf(message, sizeof message, gettext("--format: %s"), why);
        *status = usage_error(err, message);
        return true;
    }
    // Goes to err, so the output stays parseable, and leaves the status alone.
    warn_of_unknown_zone(err);
    if (options->look != LOOK_NONE) {
        *status = print_look_ahead(*options, interactive, out, err);
        return true;
    }
    if (options->follow) {
        // The clock gets this variable's address, so it must live until run_follow returns.
        int output_fd = fileno(out);
        *status = run_follow(*options, out, err,
                             follow != nullptr ? *follow : system_follow_clock(&output_fd));
        return true;
    }
    // Without any option, output to a pipe or file is printed once as well.
    if (options->once || !interactive) {
        *status = print_once(*options, out, err);
        return true;
    }
    return false;
}
