// SPDX-License-Identifier: MIT
// Whether the terminal's background is light or dark, so that the picture's lit part stands out
// from it: the terminal's own answer, else COLORFGBG, else dark.
#pragma once

#include <cstddef>

enum background_shade {
    BACKGROUND_DARK,
    BACKGROUND_LIGHT,
};

// The question for the background colour (OSC 11), then one for the device's attributes (DA1),
// which every terminal answers: its answer ends the wait where the first goes unanswered.
extern const char* const BACKGROUND_QUERY;

// Reads a terminal's answer to BACKGROUND_QUERY in bytes[0..length): "ESC ] 11 ; rgb:R/G/B"
// (1 to 4 hexadecimal digits a channel) ended by BEL or ESC \, anywhere in the bytes. The colour
// is light where its relative luminance is above 0.179, where black text reads better on it than
// white. False where the bytes hold no such answer.
bool background_from_answer(const char* bytes, std::size_t length, background_shade* shade);

// Reads COLORFGBG, "FG;BG" or "FG;OTHER;BG": the last field as one of the 16 colour numbers,
// 0 to 6 and 8 dark, 7 and 9 to 15 light. False where it is null or holds no such number.
bool background_from_colorfgbg(const char* value, background_shade* shade);

// Whether the answer in bytes[0..length) is complete: the device attributes' answer
// (ESC [ ? ... c), which comes after the background's, has arrived.
bool background_answer_complete(const char* bytes, std::size_t length);

// The background of the terminal on in_fd and out_fd, keys read one at a time without echo (the
// live panel's mode): BACKGROUND_QUERY is written, and the answer read for timeout_ms at most;
// what else is read meanwhile is dropped. Where it does not tell, COLORFGBG's value colorfgbg
// (null where unset) decides, else dark.
background_shade ask_background(int in_fd, int out_fd, int timeout_ms, const char* colorfgbg);
