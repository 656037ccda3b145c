// SPDX-License-Identifier: MIT
// The panel as one JSON object, for scripts.
#pragma once

#include <cstdio>

// s as a JSON string, quotes included: '"', '\' and the control characters are escaped; other
// bytes, UTF-8 included, pass through.
void write_json_string(std::FILE* out, const char* s);

// x in the shortest decimal form that reads back to the same double; null where x is not
// finite, since JSON has no such numbers. The C locale's '.' always, whatever the locale.
void write_json_number(std::FILE* out, double x);

// The object, on one line with a final newline, for the panel's last refresh:
//   "instant": {"unix": seconds, "utc": ISO 8601},
//   each of the nine texts keyed by its row label ("Local time": "05 Jul 1997 12:30:20", ...),
//   "phase_fraction", "illuminated_fraction",
//   "age": {"days", "hours", "minutes"},
//   "phases": [five objects, last new moon to next new moon:
//              {"name": row label, "julian_date", "unix", "utc", "local": the row's text}]
void write_panel_json(std::FILE* out);
