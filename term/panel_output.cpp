// SPDX-License-Identifier: MIT
#include "term/panel_output.h"

#include "panel/panel.h"

// Tests and prints panel_text slot by slot, pairing each text with the label of the same index; a
// single empty text makes the panel incomplete.
bool panel_is_complete()
{
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        if (panel_text[slot][0] == '\0') {
            return false;
        }
    }
    return true;
}

void write_panel_rows(std::FILE* out)
{
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        std::fprintf(out, "%-*s%s\n", LABEL_COLUMN_WIDTH, row_labels[slot], panel_text[slot]);
    }
}
