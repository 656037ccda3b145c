// SPDX-License-Identifier: MIT
// The two date-and-time patterns of the panel. Internal to the panel.
#pragma once

#include <ctime>

#include "panel/panel.h"
#include "panel/panel_language.h"

// Room for the longest stamp: "dd " + the longest month abbreviation + " " + an int year with
// its sign + " hh:mm:ss" + terminator, so that a stamp always fits a panel slot.
constexpr int STAMP_TEXT_SIZE = 3 + (MONTH_ABBREVIATION_SIZE - 1) + 1 + 11 + 9 + 1;
static_assert(STAMP_TEXT_SIZE <= PANEL_TEXT_WIDTH);
// Where a stamp's month abbreviation begins: "05 Jul 1997 12:30:20", the day always two digits;
// the abbreviation's length is the locale's.
constexpr int STAMP_MONTH_AT = 3;

// Writes the breakdown t into out (size bytes, terminator included) as "05 Jul 1997 12:30:20"
// when with_seconds, else "05 Jul 1997 12:30": two-digit day, month_abbreviation, full year,
// two-digit hour, minute (and second). Returns false, with out empty, where tm_mon is not 0..11.
bool write_stamp(char* out, int size, const std::tm& t, bool with_seconds);
