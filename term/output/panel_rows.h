// SPDX-License-Identifier: MIT
// The panel's nine rows as plain lines: each label padded to one column, then its text.
#pragma once

#include <cstdio>

#include "panel/panel_record.h"

// Width of the label column: the longest label ("Universal time") and two spaces.
constexpr int LABEL_COLUMN_WIDTH = 16;

// Writes the record's nine texts, one a line, each after its label padded to LABEL_COLUMN_WIDTH.
void write_panel_rows(std::FILE* out, const panel_record& record);
