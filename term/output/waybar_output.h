// SPDX-License-Identifier: MIT
// --waybar: the panel as a status bar's custom module reads it (waybar's return-type json).
#pragma once

#include <cstdio>

#include "panel/panel_record.h"
#include "term/output/json_output.h"

// The object for record:
//   "text": the template filled in where one is given (not null), else the phase's glyph and the
//           lit percentage ("🌔 57%");
//   "tooltip": the phase's name, then the panel's nine rows as --once prints them, one a line;
//   "class": the phase's class ("waxing-gibbous");
//   "percentage": the lit percentage, a whole number as in the panel.
json_object waybar_json(const panel_record& record, const char* tmpl);

// waybar_json as one line with a final newline.
void write_waybar(std::FILE* out, const panel_record& record, const char* tmpl);
