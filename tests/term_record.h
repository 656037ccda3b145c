// SPDX-License-Identifier: MIT
// The record of the stored panel that the term tests hand to a writer.
#pragma once

#include <ctime>

#include "panel/panel_record.h"

// The record of the panel's last refresh, refresh_panel(now), the glyph mirrored where south.
inline panel_record record_of(std::time_t now, bool south = false)
{
    panel_record record;
    record_panel(now, south, &record);
    return record;
}
