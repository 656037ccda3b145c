// SPDX-License-Identifier: MIT
// Texts built from numbers without the C library's formatter, which costs more than the tick's
// whole repaint: a small writer into a fixed buffer, which the front ends use too for the
// panel's translated forms.
#pragma once

// Characters are added at end until the buffer holds size - 1 of them; more are dropped, and the
// text always ends with a terminator, as snprintf truncates.
struct text_writer {
    char* out;
    int size;     // bytes of out, terminator included; at least 1
    int length;   // characters stored so far
};

text_writer begin_text(char* out, int size);
void add_text(text_writer* w, const char* text);
// The first n characters of text.
void add_chars_of(text_writer* w, const char* text, int n);
// v in decimal, as printf's "%0*lld" with min_width: zeros after the sign to make the width.
void add_decimal(text_writer* w, long long v, int min_width = 1);
// The form with its numbers in place, as printf would write it with only "%d" conversions:
// "%d" takes the next of values, "%N$d" the Nth (1 to count), "%%" is a percent sign. Anything
// else after a "%", or a number that is not there, is written as it stands.
void add_form(text_writer* w, const char* form, const long long* values, int count);
