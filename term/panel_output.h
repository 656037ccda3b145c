// SPDX-License-Identifier: MIT
// The panel as plain text: the nine rows, each label followed by its text.
#pragma once

#include <cstdio>

// Width of the label column: the longest label ("Universal time") and two spaces.
constexpr int LABEL_COLUMN_WIDTH = 16;

// True when every one of the nine texts has been written, which a refresh does for every
// instant that the panel can compute; a refresh for an instant beyond its calendar leaves them
// as they were, empty before the first.
bool panel_is_complete();

// Writes the nine rows of panel_text, one a line, each label padded to LABEL_COLUMN_WIDTH.
void write_panel_rows(std::FILE* out);
