// SPDX-License-Identifier: MIT
// The span of principal phases that --phases, --ics and the calendar's list write: from an
// instant on, a number of them or those before a later instant.
#pragma once

#include <cstddef>
#include <ctime>

#include "panel/phase_sequence.h"

// The most phases that one range holds, about two centuries: what --count may ask for, and
// what an --until range may span.
constexpr int PHASE_COUNT_MAX = 10000;

struct phase_range {
    std::time_t from;    // the phases at or after it
    std::time_t until;   // and before it, where count is 0
    int count;           // else this many of them
};

// Takes an instant from; gives the range from it for twelve months: the phases before the same
// local date and time a year later (1 March after a 29 February).
phase_range twelve_months_from(std::time_t from);

// A range's phases, one after another.
struct range_walk {
    phase_walk walk;
    phase_range range;
    int given;
};

// Takes a range checked by check_phase_range; sets *walk at its start.
void start_range_walk(const phase_range& range, range_walk* walk);

// Gives the range's next phase in *phase; false at its end.
bool next_in_range(range_walk* walk, principal_phase* phase);

// Walks the range once: true with the number of its phases in *count and the instant of its last
// (from where none) in *last; false with a one-line message in why[0..why_size) where the range
// begins before the panel's lunations or runs past their end, saying where they begin or end,
// or holds more than PHASE_COUNT_MAX phases.
bool check_phase_range(const phase_range& range, int* count, std::time_t* last, char* why,
                       std::size_t why_size);
