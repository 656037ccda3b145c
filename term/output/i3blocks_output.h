// SPDX-License-Identifier: MIT
// --i3blocks: the panel as i3blocks reads a block's line with format=json.
#pragma once

#include <cstdio>

#include "panel/panel_record.h"
#include "term/output/json_output.h"

// The object for record:
//   "full_text": the template filled in where one is given (not null), else the phase's glyph and
//                the lit percentage ("🌔 57%"), as --waybar's text;
//   "short_text": the phase's glyph and the lit percentage where a template gives the full text,
//                 else the glyph alone, for a bar short of room;
//   "color": for the new moon (grey, #8A8A8A) and the full moon (pale gold, #FFD75F) alone;
//            the other phases leave the bar's own colour.
json_object i3blocks_json(const panel_record& record, const char* tmpl);

// i3blocks_json as one line with a final newline.
void write_i3blocks(std::FILE* out, const panel_record& record, const char* tmpl);
