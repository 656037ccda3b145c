// SPDX-License-Identifier: MIT
// --waybar: the panel as a status bar's custom module reads it (waybar's return-type json).
#pragma once

#include <cstdio>
#include <string>

#include "panel/panel_record.h"
#include "term/output/json_output.h"

// A status bar's text for record: the template filled in where one is given (not null), else the
// phase's glyph and the lit percentage ("🌔 57%").
std::string status_bar_text(const panel_record& record, const char* tmpl);

// text with the five characters that Pango markup gives a meaning (& < > " ') written as its
// entities, so that it shows as it reads.
std::string pango_escaped(const std::string& text);

// The object for record:
//   "text": status_bar_text(record, tmpl);
//   "tooltip": the phase's name, then the panel's nine rows as --once prints them, one a line,
//              in Pango markup: escaped, and in <tt> so that the rows' columns line up in a
//              proportional font;
//   "class": the phase's class ("waxing-gibbous");
//   "percentage": the lit percentage, a whole number as in the panel.
json_object waybar_json(const panel_record& record, const char* tmpl);

// waybar_json as one line with a final newline.
void write_waybar(std::FILE* out, const panel_record& record, const char* tmpl);
