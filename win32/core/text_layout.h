// SPDX-License-Identifier: MIT
// Breaking a text into lines within a width, in the default font.
#pragma once

#include <functional>

// Calls line(start, length, line_width) for each line of text (length characters) in order,
// line_width being the line's width in pixels: a line feed ("\n" or "\r\n") ends a line, and a
// word that would pass width (pixels) begins the next one. A word wider than width alone keeps
// a line of its own. Empty paragraphs give empty lines.
void layout_lines(const char* text, int length, int width,
                  const std::function<void(const char*, int, int)>& line);
