// SPDX-License-Identifier: MIT
// --phases: the principal phases of a range, as aligned lines or as one JSON array.
#pragma once

#include <cstdio>
#include <ctime>

#include "panel/phase_sequence.h"
#include "term/ahead/phase_range.h"

// The mark of a principal phase (a lunation_phase, new moon to last quarter): its moon glyph
// (mirrored where south), or where not unicode a letter of its shape: N new moon, D first
// quarter, O full moon, C last quarter (D and C swapped where south).
const char* phase_mark(int phase, bool unicode, bool south);

// Room for a phase's stamp: the weekday, a space and the panel's stamp.
constexpr int PHASE_STAMP_SIZE = 40;

// Takes an instant t; writes its local weekday and the panel's stamp of it without seconds,
// "Thu 07 Jan 2027 20:24", into out; empty where t cannot be broken down. Returns its length.
int phase_stamp(std::time_t t, char out[PHASE_STAMP_SIZE]);

// One line: the phase's stamp padded to stamp_width, two spaces, its mark, a space and its name:
// "Thu 07 Jan 2027 20:24  🌑 New moon".
void write_phase_line(std::FILE* out, const principal_phase& phase, int stamp_width, bool unicode,
                      bool south);

// The range's phases, one line each, aligned on the stamp of its last phase, last.
void write_phase_lines(std::FILE* out, const phase_range& range, std::time_t last, bool unicode,
                       bool south);

// The range's phases as one JSON array, one object a line, each with the keys
// "unix", "utc", "local" (as the panel's JSON writes an instant), "phase_name", "phase_class"
// and "phase_glyph".
void write_phase_json(std::FILE* out, const phase_range& range, bool south);
