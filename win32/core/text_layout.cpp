// SPDX-License-Identifier: MIT
// Breaking a text into the lines that a static control shows: at line feeds, and between words
// where the next word would pass the right edge, as Windows' word-wrapped static text does.
#include "text_layout.h"

#include "internal.h"

namespace {

bool is_space(char c)
{
    return c == ' ' || c == '\t';
}

}   // namespace

void layout_lines(const char* text, int length, int width,
                  const std::function<void(const char*, int, int)>& line)
{
    int pos = 0;
    while (pos < length) {
        int end = pos;   // the paragraph runs to the next line feed
        while (end < length && text[end] != '\n') ++end;
        int para_end = end > pos && text[end - 1] == '\r' ? end - 1 : end;
        int start = pos;
        do {
            // Add words while they fit; the first word of a line stays even when it does not.
            // A width is the sum of its characters' advances, so each word is measured once,
            // with the spaces before it, and added to the line's width.
            int line_end = start, line_width = 0;
            for (;;) {
                int j = line_end;
                while (j < para_end && is_space(text[j])) ++j;
                int k = j;
                while (k < para_end && !is_space(text[k])) ++k;
                if (k == j) break;
                int grown = line_width + font_text_width(text + line_end, k - line_end);
                if (line_end != start && grown > width) break;
                line_end = k;
                line_width = grown;
            }
            line(text + start, line_end - start, line_width);
            start = line_end;
            while (start < para_end && is_space(text[start])) ++start;
        } while (start < para_end);
        pos = end + 1;
        if (end == length - 1) line(text + length, 0, 0);   // a final line feed opens an empty line
    }
}
