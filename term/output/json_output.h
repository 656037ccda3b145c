// SPDX-License-Identifier: MIT
// The panel as one JSON object, for scripts.
#pragma once

#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <string>

#include "panel/panel_record.h"

// Objects keep their keys in the order written.
using json_object = nlohmann::ordered_json;

// value as JSON text on one line, no newline. Strings escape '"', '\' and the control
// characters, and a byte that is not UTF-8 becomes U+FFFD; a number reads back to the same
// double; a number that is not finite is null, since JSON has no such numbers. The C locale's
// '.' always, whatever the locale.
std::string json_text(const json_object& value);

// The object for record, every key snake case:
//   "instant": {"unix", "utc": "2026-12-24T01:29:47Z", "local": "2026-12-24T02:29:47+01:00"},
//   "zone": {"name": TZ or the system's zone, null where unknown; "abbreviation": "CET"},
//   "texts": the nine texts keyed by slot: "local_time", "universal_time", "last_new_moon",
//            "first_quarter", "full_moon", "last_quarter", "next_new_moon", "phase",
//            "age_of_moon",
//   "phase_name", "phase_class", "phase_glyph" (mirrored where south),
//   "phase_fraction", "illuminated_fraction", "illuminated_percent" (as in the texts),
//   "age": {"days", "hours", "minutes"},
//   "phases": the five instants keyed as their texts, each
//             {"julian_date", "unix", "utc", "local"},
//   "until_first_quarter", "until_full", "until_last_quarter", "until_new": whole seconds to the
//             next of each phase, null where it cannot be computed.
// The keys of the nine texts and of the until_* values are also the names of the template's
// fields (template_format.h).
json_object panel_json(const panel_record& record);

// panel_json as one line with a final newline.
void write_panel_json(std::FILE* out, const panel_record& record);
