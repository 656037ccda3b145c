// SPDX-License-Identifier: MIT
// --format: a template with named fields, for status bars.
#pragma once

#include <cstddef>
#include <cstdio>

#include "panel/panel_record.h"

// The fields, for the help text: field k (0 <= k < template_field_count()) is written
// {template_field_name(k)} and shows template_field_meaning(k); where
// template_field_alias(k) is not null, the older name {template_field_alias(k)} reads the same.
// The meaning is the English text, marked for the catalog: the help translates it.
// A field that names a text or a time left is named as its key in the JSON object.
int template_field_count();
const char* template_field_name(int k);
const char* template_field_meaning(int k);
const char* template_field_alias(int k);

// Checks a template: text with fields such as {full_moon}, and "{{" and "}}" for literal braces.
// Returns true, or false with a one-line reason in why (an unknown field, a brace left open, a
// lone '}').
bool check_template(const char* tmpl, char* why, std::size_t why_size);

// Writes a checked template with every field filled in from record, and no newline of its own.
void write_template(std::FILE* out, const char* tmpl, const panel_record& record);
