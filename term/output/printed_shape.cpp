// SPDX-License-Identifier: MIT
#include "term/output/printed_shape.h"

#include "term/output/i3blocks_output.h"
#include "term/output/json_output.h"
#include "term/output/panel_rows.h"
#include "term/output/template_format.h"
#include "term/output/waybar_output.h"

// Hands the record to the one writer that options.shape selects. The template shape needs
// options.format set, since write_template reads it without a null test, while the waybar writer
// also takes null.
void write_printed_shape(const term_options& options, std::FILE* out, const panel_record& record)
{
    switch (options.shape) {
        case SHAPE_PANEL:
            write_panel_rows(out, record);
            break;
        case SHAPE_JSON:
            write_panel_json(out, record);
            break;
        case SHAPE_FORMAT:
            write_template(out, options.format, record);
            // write_template adds no newline of its own, so the line ends here.
            std::fputc('\n', out);
            break;
        case SHAPE_WAYBAR:
            write_waybar(out, record, options.format);
            break;
        case SHAPE_I3BLOCKS:
            write_i3blocks(out, record, options.format);
            break;
    }
}
