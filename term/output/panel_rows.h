// SPDX-License-Identifier: MIT
// The panel's nine rows as plain lines: each label, in the user's language, padded to one
// column counted in the terminal's columns, then its text.
#pragma once

#include <cstdio>

#include "panel/panel_record.h"

// Width of the label column: the longest label ("Universal time") and two spaces.
constexpr int LABEL_COLUMN_WIDTH = 16;
// The most columns that a label's column takes, however long a translated label is.
constexpr int LABEL_COLUMN_LIMIT = 32;
// The columns of the labels' column in the user's language: LABEL_COLUMN_WIDTH, or the widest
// translated label and a space where that is wider, at most LABEL_COLUMN_LIMIT.
int label_column_width();

// Writes the record's nine texts, one a line, each after its label padded to label_column_width().
void write_panel_rows(std::FILE* out, const panel_record& record);
