// SPDX-License-Identifier: MIT
// --format: a template with named fields, for status bars.
#pragma once

#include <cstddef>
#include <cstdio>
#include <ctime>

// The fields, for the help text: field k (0 <= k < template_field_count()) is written
// {template_field_name(k)} and shows template_field_meaning(k).
int template_field_count();
const char* template_field_name(int k);
const char* template_field_meaning(int k);

// Checks a template: text with fields such as {full_moon}, and "{{" and "}}" for literal braces.
// Returns true, or false with a one-line reason in why (an unknown field, a brace left open, a
// lone '}').
bool check_template(const char* tmpl, char* why, std::size_t why_size);

// Writes a checked template with every field filled in from the panel's last refresh for now
// (refresh_panel(now) first), and no newline of its own. The {until_*} fields are computed here;
// the panel's values are put back afterwards. south mirrors {phase_glyph}.
void write_template(std::FILE* out, const char* tmpl, std::time_t now, bool south = false);
