// SPDX-License-Identifier: MIT
// What the last compute_panel could set, so that refresh_panel rewrites only the slots whose
// values are new and leaves the others as they were. Internal to the panel.
#pragma once

#include "panel/panel.h"

// illuminated_fraction: SLOT_PERCENT; the age: SLOT_AGE; instant[k]: phase_slot(k).
extern panel_known panel_fresh;
