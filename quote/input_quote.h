// SPDX-License-Identifier: MIT
// The user's own bytes made safe to quote in a message for a terminal.
#pragma once

#include <cstddef>

// The most characters that one byte of text becomes ("\xHH"): text of n bytes needs out_size
// n * QUOTED_BYTE_MAX + 1 to be quoted whole.
constexpr std::size_t QUOTED_BYTE_MAX = 4;

// text as printable characters in out[0..out_size), always terminated: valid UTF-8 passes
// through, except the control characters (C0, DEL and C1); those and every byte that is not part
// of valid UTF-8 are written as escapes, so that nothing of the input can drive the terminal:
// \e for ESC, \n, \r and \t, \\ for the backslash itself, \xHH for any other byte. Where out is
// too small, the text is cut at a whole character or escape. Returns out.
const char* quote_input(const char* text, char* out, std::size_t out_size);
