// SPDX-License-Identifier: MIT
// The two date-and-time patterns of the panel. Internal to the panel.
#pragma once

#include <ctime>

// Room for the longest stamp: "dd Mon " + an int year with its sign + " hh:mm:ss" + terminator
// is at most 28 characters, so a stamp always fits a panel slot.
constexpr int STAMP_TEXT_SIZE = 30;
// Where a stamp's month abbreviation lies: "05 Jul 1997 12:30:20", the day always two digits.
constexpr int STAMP_MONTH_AT = 3;
constexpr int STAMP_MONTH_LENGTH = 3;

// Writes the breakdown t into out (size bytes, terminator included) as "05 Jul 1997 12:30:20"
// when with_seconds, else "05 Jul 1997 12:30": two-digit day, month abbreviation, full year,
// two-digit hour, minute (and second). Returns false, with out empty, where tm_mon is not 0..11.
bool write_stamp(char* out, int size, const std::tm& t, bool with_seconds);
