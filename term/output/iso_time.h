// SPDX-License-Identifier: MIT
// Instants as ISO 8601 texts in universal time.
#pragma once

#include <cstddef>
#include <ctime>

// Room for the longest text (a sign, a ten-digit year and "-MM-DDTHH:MM:SSZ" take 28 bytes), with
// the margin that the compiler asks for a breakdown of any int fields.
constexpr std::size_t ISO_TIME_SIZE = 64;

// t as "2026-12-22T02:00:00Z". Years 0 to 9999 have four digits; later years carry a '+' and
// earlier ones a '-' (ISO 8601's expanded years). Returns false, with out empty, where t cannot
// be broken down.
bool format_iso_utc(std::time_t t, char out[ISO_TIME_SIZE]);

// t in local time with its offset from universal time: "2026-12-24T02:29:47+01:00", years as in
// format_iso_utc. An offset of whole minutes reads +HH:MM; one with seconds (the local mean
// time of old dates) reads +HH:MM:SS. Returns false, with out empty, where t cannot be broken
// down.
bool format_iso_local(std::time_t t, char out[ISO_TIME_SIZE]);
