// SPDX-License-Identifier: MIT
// One printing of the panel's record in the shape that the command line asks for: the nine rows,
// the JSON object, the filled-in template or the status-bar object.
#pragma once

#include <cstdio>

#include "panel/panel_record.h"
#include "term/command/options.h"

// Width of the label column: the longest label ("Universal time") and two spaces.
constexpr int LABEL_COLUMN_WIDTH = 16;

// Writes the record's nine texts, one a line, each after its label padded to LABEL_COLUMN_WIDTH.
void write_panel_rows(std::FILE* out, const panel_record& record);

// Writes record in options' shape, ending with a newline.
void write_printed_shape(const term_options& options, std::FILE* out, const panel_record& record);
