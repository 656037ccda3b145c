// SPDX-License-Identifier: MIT
// Texts laid out by the columns that they take on a terminal, not by their bytes: each character
// decoded in the locale's encoding (LC_CTYPE) takes wcwidth's columns, two for most CJK, none for
// a combining mark. A byte that does not decode, and a character that wcwidth cannot tell, take
// one column, as in the C locale every byte does.
#pragma once

// Takes text of length bytes; gives the columns that it takes.
int display_width(const char* text, int length);

// Takes text of length bytes and a number of columns; gives the bytes of the longest start of
// text, cut between characters, that takes at most columns, and its columns in *width.
int fit_columns(const char* text, int length, int columns, int* width);

// Writes text into out (size bytes, terminator included) cut to at most cut columns, then spaces
// up to columns, as printf's "%-COLUMNS.CUTs" does for single-byte text. Gives the bytes written.
int pad_columns(char* out, int size, const char* text, int columns, int cut);
