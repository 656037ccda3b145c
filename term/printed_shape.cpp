// SPDX-License-Identifier: MIT
#include "term/printed_shape.h"

#include "term/json_output.h"
#include "term/panel_output.h"
#include "term/template_format.h"
#include "term/waybar_output.h"

// Hands the stream to the writer that options.shape selects; the plain rows need neither now nor
// south, as they come straight from texts already refreshed.
void write_printed_shape(const term_options& options, std::FILE* out, std::time_t now)
{
    switch (options.shape) {
        case SHAPE_PANEL:
            write_panel_rows(out);
            break;
        case SHAPE_JSON:
            write_panel_json(out, now, options.south);
            break;
        case SHAPE_FORMAT:
            // write_template adds no newline, so the line is ended here.
            write_template(out, options.format, now, options.south);
            std::fputc('\n', out);
            break;
        case SHAPE_WAYBAR:
            write_waybar(out, now, options.format, options.south);
            break;
    }
}
