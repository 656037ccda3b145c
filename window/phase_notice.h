// SPDX-License-Identifier: MIT
// When a notice of a principal phase is due, and its words.
#pragma once

#include <ctime>

// The local hour at and after which a phase later that day is told of (09:00).
constexpr int NOTICE_HOUR = 9;
// Two instants this close are the same phase, whichever lunation computed it.
constexpr std::time_t SAME_PHASE_SECONDS = 3600;
constexpr int NOTICE_SUMMARY_SIZE = 64;
constexpr int NOTICE_BODY_SIZE = 128;

struct phase_notice {
    std::time_t instant;   // the phase's instant
    char summary
        [NOTICE_SUMMARY_SIZE];     // "Full moon today at 21:14", "Full moon at 07:01 this morning"
    char body[NOTICE_BODY_SIZE];   // "The moon is 57% visible."
};

// Takes the clock reading now, the principal phases near it (instants and their titles, "Full
// moon"), the instant of the last phase told of (0 for none), and the lit percentage now; gives
// true and fills *notice when one of the phases falls on now's local calendar day, was not told
// of yet, and now has reached 09:00 local that day or the instant itself, whichever is sooner.
// The zone must have been set up (tzset).
bool phase_notice_due(std::time_t now, const std::time_t* instants, const char* const* titles,
                      int count, std::time_t last_noticed, int percent, phase_notice* notice);
// Takes a UTF-8 text that snprintf may have cut short at its buffer's end; drops the last
// character's bytes where they are not all there.
void cut_at_character(char* text);
// The first instant after now at which a notice of one of the phases (not yet told of) falls
// due: 09:00 local of its day, or its instant where that is sooner; -1 for none.
std::time_t next_notice_due(std::time_t now, const std::time_t* instants, int count,
                            std::time_t last_noticed);
