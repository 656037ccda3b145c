// Breaking a text into lines within a width, in the default font.
#pragma once

#include <functional>

// Calls line(start, length) for each line of text (length characters) in order: a line feed
// ("\n" or "\r\n") ends a line, and a word that would pass width (pixels) begins the next one.
// A word wider than width alone keeps a line of its own. Empty paragraphs give empty lines.
void layout_lines(const char* text, int length, int width,
                  const std::function<void(const char*, int)>& line);
