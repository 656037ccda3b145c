// SPDX-License-Identifier: MIT
// The row labels, in English: the texts that the catalogs translate (panel_label).
#include "panel/panel.h"
#include "panel/translation.h"

// TRANSLATORS: the panel's row labels. In a terminal each stands in a column of 16, so keep each
// within 15 columns (a CJK character takes two).
const char* const row_labels[PANEL_SLOT_COUNT + 1] = {
    N_("Local time"),    N_("Universal time"),
    N_("Last new moon"), N_("First quarter"),
    N_("Full moon"),     N_("Last quarter"),
    N_("Next new moon"), N_("Phase"),
    N_("Age of moon"),   nullptr,
};
