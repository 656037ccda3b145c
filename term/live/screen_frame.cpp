// SPDX-License-Identifier: MIT
#include "term/live/screen_frame.h"

#include <cstdio>
#include <cstring>

#include "panel/decimal_text.h"
#include "panel/panel.h"
#include "panel/panel_language.h"
#include "panel/translation.h"
#include "term/output/display_width.h"
#include "term/output/panel_rows.h"

static_assert(PICTURE_COLUMN == LABEL_COLUMN_WIDTH + VALUE_COLUMN_WIDTH);
static_assert(PICTURE_LINES > PANEL_SLOT_COUNT);   // a line for the phase's name

namespace {

const char* const HINT = N_("Press q to quit");
// The one line that a terminal too short for the frame shows, "%d" where its lines go.
const char* const TOO_SHORT =
    N_("The terminal is too short for the panel: it needs %d lines. q quits.");
// Bytes of a line's text: the widest picture column's columns of up to four bytes each.
constexpr int LINE_TEXT_SIZE = 4 * (LABEL_COLUMN_LIMIT + VALUE_COLUMN_WIDTH) + 1;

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

// The label and value of a row as picture_column() columns, the value cut to leave a space.
// Gives the bytes of the label's part, where the value begins.
int row_text(int slot, char out[LINE_TEXT_SIZE])
{
    const int columns = label_column_width();
    const int label = pad_columns(out, LINE_TEXT_SIZE, panel_label(slot), columns, columns - 1);
    pad_columns(out + label, LINE_TEXT_SIZE - label, panel_text[slot], VALUE_COLUMN_WIDTH,
                VALUE_COLUMN_WIDTH - 1);
    return label;
}

int min_int(int a, int b)
{
    return a < b ? a : b;
}

}   // namespace

int picture_column()
{
    return label_column_width() + VALUE_COLUMN_WIDTH;
}

int compose_frame(const moon_shades* shades, const char* phase_name, picture_style style,
                  int columns, int rows, char out[FRAME_SIZE])
{
    frame_writer w{out, 0};
    out[0] = '\0';
    put(&w, "\x1b[H");
    if (rows < FRAME_LINES) {
        char text[FRAME_SIZE];
        text_writer line = begin_text(text, sizeof text);
        const long long lines[1] = {FRAME_LINES};
        add_form(&line, gettext(TOO_SHORT), lines, 1);
        int width = 0;
        put_bytes(&w, text, fit_columns(text, line.length, columns, &width));
        if (width < columns) {
            put(&w, "\x1b[K");
        }
        put(&w, "\x1b[J");
        return w.length;
    }
    const int picture_at = picture_column();
    const bool picture = shades != nullptr && columns >= picture_at + PICTURE_COLUMNS;
    for (int line = 0; line < FRAME_LINES; ++line) {
        if (line > 0) {
            put(&w, "\r\n");
        }
        int width = 0;
        char text[LINE_TEXT_SIZE] = "";
        if (line < PANEL_SLOT_COUNT) {
            row_text(line, text);
        } else if (line == PANEL_SLOT_COUNT && phase_name != nullptr) {
            pad_columns(text, sizeof text, phase_name, picture_at, picture_at - 1);
        } else if (line == FRAME_LINES - 1) {
            pad_columns(text, sizeof text, gettext(HINT), 0, picture_at);
        }
        int text_width = 0;
        const int text_bytes =
            fit_columns(text, static_cast<int>(std::strlen(text)), columns, &text_width);
        if (line == FRAME_LINES - 1 && style.colour) {
            put(&w, "\x1b[2m");
            put_bytes(&w, text, text_bytes);
            put(&w, "\x1b[0m");
        } else {
            put_bytes(&w, text, text_bytes);
        }
        width = text_width;
        if (picture && line < PICTURE_LINES) {
            if (width < picture_at) {
                std::snprintf(text, sizeof text, "%*s", picture_at - width, "");
                put(&w, text);
            }
            char picture_line[PICTURE_LINE_SIZE];
            render_picture_line(*shades, line, style, picture_line);
            put(&w, picture_line);
            width = picture_at + PICTURE_COLUMNS;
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
    const int label_columns = label_column_width();
    if (rows < FRAME_LINES || columns <= label_columns) {
        return 0;
    }
    frame_writer w{out, 0};
    char text[LINE_TEXT_SIZE];
    const int label = row_text(0, text);
    std::snprintf(out, FRAME_SIZE, "\x1b[1;%dH", label_columns + 1);
    w.length = static_cast<int>(std::strlen(out));
    int width = 0;
    put_bytes(&w, text + label,
              fit_columns(text + label, static_cast<int>(std::strlen(text + label)),
                          min_int(VALUE_COLUMN_WIDTH, columns - label_columns), &width));
    return w.length;
}
