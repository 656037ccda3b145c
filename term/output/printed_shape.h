// SPDX-License-Identifier: MIT
// One printing of the panel's record in the shape that the command line asks for: the nine rows,
// the JSON object, the filled-in template or the status-bar object.
#pragma once

#include <cstdio>

#include "panel/panel_record.h"
#include "term/command/options.h"

// Writes record in options' shape, ending with a newline.
void write_printed_shape(const term_options& options, std::FILE* out, const panel_record& record);
