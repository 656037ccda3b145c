// SPDX-License-Identifier: MIT
#include "term/output/panel_rows.h"

#include <cstring>

#include "panel/panel_language.h"
#include "term/output/display_width.h"

// Lays the panel out as lines of label and text. write_panel_rows asks for the column width once,
// before its loop, so the rows share it.
int label_column_width()
{
    int widest = LABEL_COLUMN_WIDTH;
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        const char* label = panel_label(slot);
        // The + 1 keeps a space after the label: one 20 columns wide makes widest 21.
        const int width = display_width(label, static_cast<int>(std::strlen(label))) + 1;
        if (width > widest) {
            widest = width;
        }
    }
    return widest < LABEL_COLUMN_LIMIT ? widest : LABEL_COLUMN_LIMIT;
}

void write_panel_rows(std::FILE* out, const panel_record& record)
{
    const int columns = label_column_width();
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        char label[4 * LABEL_COLUMN_LIMIT + 1];
        pad_columns(label, sizeof label, panel_label(slot), columns, columns - 1);
        std::fprintf(out, "%s%s\n", label, record.text[slot]);
    }
}
