// SPDX-License-Identifier: MIT
// One printing of the panel in the shape that the command line asks for.
#pragma once

#include <cstdio>
#include <ctime>

#include "term/options.h"

// Writes the panel's last refresh for now (refresh_panel(now) first) in options' shape: the nine
// rows, the JSON object, the filled-in template or the status-bar object, each ending with a
// newline.
void write_printed_shape(const term_options& options, std::FILE* out, std::time_t now);
