// SPDX-License-Identifier: MIT
// The principal phases one after another (new moon, first quarter, full moon, last quarter),
// each the very instant that the panel shows for the lunation that holds it.
#pragma once

#include <ctime>

#include "panel/panel.h"

// One principal phase: its instant in whole seconds, as the panel's phase_times give it, which
// one it is, and the number of its lunation: whole mean synodic months from the new moon of
// 2000-01-06 18:14 UT (lunation 0) to the lunation's new moon, the same for the same phase
// whenever it is asked.
struct principal_phase {
    std::time_t time;
    int phase;   // a lunation_phase, PHASE_LAST_NEW_MOON (a new moon) to PHASE_LAST_QUARTER
    long long lunation;
};

// Where a walk stands: the instants of one lunation (compute_panel_values' phase_times) and the
// index of the next of them to give.
struct phase_walk {
    std::time_t lunation[LUNATION_PHASE_COUNT];
    int next;   // PHASE_LAST_NEW_MOON..PHASE_LAST_QUARTER
};

// Takes an instant from; sets *walk so that next_principal_phase gives the principal phases at
// or after from, in order. False where the lunation of from cannot be computed (outside
// the range of principal_phase_domain).
bool start_phase_walk(std::time_t from, phase_walk* walk);

// Gives the walk's next phase in *phase and moves on; false, with *walk unchanged, where the
// lunation that follows cannot be computed. Writes no module storage.
bool next_principal_phase(phase_walk* walk, principal_phase* phase);

// The instants whose lunation the panel computes: from *first (0000-03-01T00:00:00Z, where the
// ephemeris's calendar begins) up to, not including, *end (1470000-03-01T00:00:00Z). The phases
// of the last such lunation may lie up to a lunation after *end.
void principal_phase_domain(std::time_t* first, std::time_t* end);
