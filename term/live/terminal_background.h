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
// (null where unset) decides, else dark. Where the wait ends before the device attributes'
// answer, the rest of the answer is due: it comes later on the input, where drop_late_answer and
// discard_late_answer take it.
background_shade ask_background(int in_fd, int out_fd, int timeout_ms, const char* colorfgbg);

// How long after the question a late answer is still looked for; a terminal that has not ended
// it by then is taken to answer no more.
constexpr int LATE_ANSWER_LIMIT_MS = 5000;

// Whether the rest of the answer is still due.
bool background_answer_due();

// Takes keys[0..length), read from the input; removes from them, in place, the bytes of a late
// answer while one is due (its escape sequences, up to the device attributes' answer, which ends
// it), and gives the count of those left, the keys that the user typed.
std::size_t drop_late_answer(char* keys, std::size_t length);

// Where an answer is due: reads the input in_fd and drops it until the answer has ended, for
// timeout_ms at most, so that none of it reaches whoever reads the terminal next. Nothing where
// none is due. Uses only async-signal-safe calls.
void discard_late_answer(int in_fd, int timeout_ms);
