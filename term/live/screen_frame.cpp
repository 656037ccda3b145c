// SPDX-License-Identifier: MIT
#include "term/live/screen_frame.h"

#include <cstdio>
#include <cstring>

#include "panel/panel.h"
#include "term/output/panel_rows.h"

static_assert(PICTURE_COLUMN == LABEL_COLUMN_WIDTH + VALUE_COLUMN_WIDTH);
static_assert(PICTURE_LINES > PANEL_SLOT_COUNT);   // a line for the phase's name

namespace {

const char* const HINT = "Press q to quit";
// printf format of the one line that a terminal too short for the frame shows.
const char* const TOO_SHORT =
    "The terminal is too short for the panel: it needs %d lines. q quits.";

struct frame_writer {
    char* out;
    int length;
};

void put_bytes(frame_writer* w, const char* bytes, int count)
{
    // Capacity is reserved by FRAME_SIZE; a shortfall cuts the frame rather than overrun it.
    if (count > FRAME_SIZE - 1 - w->length) {
        count = FRAME_SIZE - 1 - w->length;
    }
    std::memcpy(w->out + w->length, bytes, static_cast<std::size_t>(count));
    w->length += count;
    w->out[w->length] = '\0';
}

void put(frame_writer* w, const char* text)
{
    put_bytes(w, text, static_cast<int>(std::strlen(text)));
}

// The label and value of a row as PICTURE_COLUMN characters, the value cut to leave a space.
void row_text(int slot, char out[PICTURE_COLUMN + 1])
{
    std::snprintf(out, PICTURE_COLUMN + 1, "%-*s%-*.*s", LABEL_COLUMN_WIDTH, row_labels[slot],
                  VALUE_COLUMN_WIDTH, VALUE_COLUMN_WIDTH - 1, panel_text[slot]);
}

int min_int(int a, int b)
{
    return a < b ? a : b;
}

}   // namespace

int compose_frame(const moon_shades* shades, const char* phase_name, picture_style style,
                  int columns, int rows, char out[FRAME_SIZE])
{
    frame_writer w{out, 0};
    out[0] = '\0';
    put(&w, "\x1b[H");
    if (rows < FRAME_LINES) {
        char text[FRAME_SIZE];
        const int length = std::snprintf(text, sizeof text, TOO_SHORT, FRAME_LINES);
        const int width = min_int(length, columns);
        put_bytes(&w, text, width);
        if (width < columns) {
            put(&w, "\x1b[K");
        }
        put(&w, "\x1b[J");
        return w.length;
    }
    const bool picture = shades != nullptr && columns >= PICTURE_COLUMN + PICTURE_COLUMNS;
    for (int line = 0; line < FRAME_LINES; ++line) {
        if (line > 0) {
            put(&w, "\r\n");
        }
        int width = 0;
        char text[PICTURE_COLUMN + 1] = "";
        if (line < PANEL_SLOT_COUNT) {
            row_text(line, text);
        } else if (line == PANEL_SLOT_COUNT && phase_name != nullptr) {
            std::snprintf(text, sizeof text, "%-*.*s", PICTURE_COLUMN, PICTURE_COLUMN - 1,
                          phase_name);
        } else if (line == FRAME_LINES - 1) {
            std::snprintf(text, sizeof text, "%s", HINT);
        }
        const int text_width = min_int(static_cast<int>(std::strlen(text)), columns);
        if (line == FRAME_LINES - 1 && style.colour) {
            put(&w, "\x1b[2m");
            put_bytes(&w, text, text_width);
            put(&w, "\x1b[0m");
        } else {
            put_bytes(&w, text, text_width);
        }
        width = text_width;
        if (picture && line < PICTURE_LINES) {
            if (width < PICTURE_COLUMN) {
                std::snprintf(text, sizeof text, "%*s", PICTURE_COLUMN - width, "");
                put(&w, text);
            }
            char picture_line[PICTURE_LINE_SIZE];
            render_picture_line(*shades, line, style, picture_line);
            put(&w, picture_line);
            width = PICTURE_COLUMN + PICTURE_COLUMNS;
        }
        // A line that fills the width leaves the cursor waiting to wrap, where erasing would
        // take its last character: only a shorter line is cleared to its end.
        if (width < columns) {
            put(&w, "\x1b[K");
        }
    }
    put(&w, "\x1b[J");
    return w.length;
}

int compose_clock_update(int columns, int rows, char out[FRAME_SIZE])
{
    out[0] = '\0';
    if (rows < FRAME_LINES || columns <= LABEL_COLUMN_WIDTH) {
        return 0;
    }
    frame_writer w{out, 0};
    char text[PICTURE_COLUMN + 1];
    row_text(0, text);
    std::snprintf(out, FRAME_SIZE, "\x1b[1;%dH", LABEL_COLUMN_WIDTH + 1);
    w.length = static_cast<int>(std::strlen(out));
    put_bytes(&w, text + LABEL_COLUMN_WIDTH,
              min_int(VALUE_COLUMN_WIDTH, columns - LABEL_COLUMN_WIDTH));
    return w.length;
}
