// SPDX-License-Identifier: MIT
// The two read-only tables that the panel shares with the window.
#include "panel/panel.h"

const char* const row_labels[PANEL_SLOT_COUNT + 1] = {
    "Local time",   "Universal time", "Last new moon", "First quarter", "Full moon",
    "Last quarter", "Next new moon",  "Phase",         "Age of moon",   nullptr,
};

// Indexed by tm_mon, 0 = January.
const char* const month_names[12] = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
};
