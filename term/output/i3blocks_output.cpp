// SPDX-License-Identifier: MIT
#include "term/output/i3blocks_output.h"

#include <string>

#include "term/output/waybar_output.h"

namespace {

// The colour of the phase's text, "#RRGGBB"; null for the bar's own.
const char* phase_colour(moon_phase_name phase)
{
    switch (phase) {
        case MOON_NEW:
            return "#8A8A8A";
        case MOON_FULL:
            return "#FFD75F";
        default:
            return nullptr;
    }
}

}   // namespace

json_object i3blocks_json(const panel_record& record, const char* tmpl)
{
    // A null template asks for the default text, glyph and percentage, whatever tmpl is.
    const std::string glyph_and_percent = status_bar_text(record, nullptr);
    json_object object = json_object::object();
    object["full_text"] = status_bar_text(record, tmpl);
    // Without a template full_text already is glyph and percentage, so the short text drops to the
    // glyph alone.
    object["short_text"] = tmpl != nullptr ? glyph_and_percent : std::string(record.phase_glyph);
    const char* colour = phase_colour(record.phase);
    // The key is left out, not set to null, for phases without a colour of their own.
    if (colour != nullptr) {
        object["color"] = colour;
    }
    return object;
}

void write_i3blocks(std::FILE* out, const panel_record& record, const char* tmpl)
{
    // A newline inside the template's text comes out escaped, so the record stays on one line.
    const std::string line = json_text(i3blocks_json(record, tmpl));
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}
