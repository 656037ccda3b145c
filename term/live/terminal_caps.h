// SPDX-License-Identifier: MIT
// What the terminal can show, decided from the environment and the locale.
#pragma once

// A terminal that can move its cursor: TERM is set, not empty and not "dumb".
bool terminal_can_address(const char* term);

// Colour for a terminal of type term: only on a terminal (is_tty) that can address its cursor,
// and only where no_color (the NO_COLOR variable, null when unset) is unset or empty.
bool colour_allowed(const char* term, const char* no_color, bool is_tty);

// The character set of the locale, after setlocale(LC_ALL, ""), is UTF-8.
bool locale_is_utf8();
