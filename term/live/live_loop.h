// SPDX-License-Identifier: MIT
// The live panel: the nine rows and the picture, kept current in the terminal until q.
#pragma once

#include "term/live/picture_text.h"

struct live_settings {
    picture_style picture;   // half blocks or ASCII, colour or not; its background is asked for
    bool south;              // the picture mirrored left to right
    const char* colorfgbg;   // the COLORFGBG variable, null where unset
};

// Runs the panel on standard output, reading keys from standard input, until q or Ctrl-C, SIGINT,
// SIGTERM, SIGHUP or SIGQUIT. The local time ticks each second, just after the wall clock's second
// changes; the whole panel is refreshed on the first tick past each minute's deadline and when the
// clock is set back. A resize (SIGWINCH), Ctrl-L and a return from Ctrl-Z redraw it. The terminal
// is put back as it was on every way out. With colour, the terminal is first asked for its
// background (ask_background, a fifth of a second at most), so that the picture's colours stand
// out from it. Returns the exit status (0 after q); after a signal, it
// ends the process by that signal instead, so that its caller sees why.
int run_live(const live_settings& settings);
