// varidiv-term: the panel of the moon in a terminal, and for scripts.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "panel/panel.h"
#include "term/help_text.h"
#include "term/json_output.h"
#include "term/live_loop.h"
#include "term/options.h"
#include "term/panel_output.h"
#include "term/template_format.h"
#include "term/terminal_caps.h"
#include "term/wall_clock.h"

namespace {

constexpr int STATUS_OUTPUT_FAILED = 1;
constexpr int STATUS_USAGE = 2;

int usage_error(const char* why)
{
    std::fprintf(stderr, "varidiv-term: %s\nTry 'varidiv-term --help' for more information.\n", why);
    return STATUS_USAGE;
}

// Ends the printing modes: what could not reach standard output is an error.
int finish_output()
{
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("varidiv-term: cannot write the output");
        return STATUS_OUTPUT_FAILED;
    }
    return 0;
}

int print_once(const term_options& options)
{
    const std::time_t now = options.at_given ? options.at : read_wall_clock();
    refresh_panel(now);
    if (!panel_is_complete()) {
        return usage_error("the moon cannot be computed for that instant: it lies beyond the calendar");
    }
    switch (options.shape) {
    case SHAPE_PANEL:
        write_panel_rows(stdout);
        break;
    case SHAPE_JSON:
        write_panel_json(stdout);
        break;
    case SHAPE_FORMAT:
        write_template(stdout, options.format, now);
        std::fputc('\n', stdout);
        break;
    }
    return finish_output();
}

}   // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    tzset();

    term_options options;
    char why[512];
    switch (parse_options(argc, argv, &options, why, sizeof why)) {
    case OPTIONS_HELP:
        write_help(stdout);
        return finish_output();
    case OPTIONS_VERSION:
        write_version(stdout);
        return finish_output();
    case OPTIONS_ERROR:
        return usage_error(why);
    case OPTIONS_RUN:
        break;
    }
    if (options.shape == SHAPE_FORMAT && !check_template(options.format, why, sizeof why)) {
        char message[600];
        std::snprintf(message, sizeof message, "--format: %s", why);
        return usage_error(message);
    }

    const char* term = std::getenv("TERM");
    const bool on_terminal = isatty(STDOUT_FILENO) == 1;
    if (options.once || !on_terminal || !terminal_can_address(term)) {
        return print_once(options);
    }
    live_settings settings;
    settings.picture.unicode = locale_is_utf8() && !options.ascii;
    settings.picture.colour = colour_allowed(term, std::getenv("NO_COLOR"), on_terminal);
    settings.south = options.south;
    return run_live(settings);
}
