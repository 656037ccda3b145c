// SPDX-License-Identifier: MIT
// varidiv-term: the panel of the moon in a terminal, and for scripts.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "panel/panel_language.h"
#include "term/live/live_loop.h"
#include "term/command/options.h"
#include "streams/standard_streams.h"
#include "term/command/term_command.h"
#include "term/live/terminal_caps.h"

int main(int argc, char** argv)
{
    open_missing_standard_streams();   // before the locale's files or any other are opened
    choose_panel_language();
    tzset();

    // The live panel needs a terminal that can address its cursor; anything else is printed once.
    const char* term = std::getenv("TERM");
    const bool on_terminal = isatty(STDOUT_FILENO) == 1;
    const bool interactive = on_terminal && terminal_can_address(term);

    term_options options;
    int status = 0;
    if (run_term_command(argc, argv, interactive, stdout, stderr, &options, &status)) {
        return status;
    }
    live_settings settings;
    settings.picture.unicode = locale_is_utf8() && !options.ascii;
    settings.picture.colour = colour_allowed(term, std::getenv("NO_COLOR"), on_terminal);
    settings.picture.light_background = false;   // until the terminal tells
    settings.south = options.south;
    settings.colorfgbg = std::getenv("COLORFGBG");
    return run_live(settings);
}
