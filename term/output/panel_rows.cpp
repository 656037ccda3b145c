// SPDX-License-Identifier: MIT
#include "term/output/panel_rows.h"

void write_panel_rows(std::FILE* out, const panel_record& record)
{
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        std::fprintf(out, "%-*s%s\n", LABEL_COLUMN_WIDTH, row_labels[slot], record.text[slot]);
    }
}
