// SPDX-License-Identifier: MIT
#include "term/waybar_output.h"

#include <cstdlib>
#include <string>

#include "panel/panel.h"
#include "term/panel_output.h"
#include "panel/phase_name.h"
#include "term/template_format.h"

namespace {

// What a writer to a FILE* writes, as a string.
template <typename Writer> std::string written(Writer write)
{
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&data, &size);
    if (memory == nullptr) {
        return std::string();
    }
    write(memory);
    // Closing the stream settles data and size and writes out what it still buffers, so it must
    // come before the string is built.
    std::fclose(memory);
    std::string text(data, size);
    std::free(data);
    return text;
}

}   // namespace

json_object waybar_json(std::time_t now, const char* tmpl, bool south)
{
    // The phase and the percentage come from the panel's shared phase_times and
    // illuminated_fraction, not from arguments, so refresh_panel(now) has to run first.
    const moon_phase_name phase = phase_name_at(now, phase_times);
    const int percent = visible_percent(illuminated_fraction);

    std::string text;
    if (tmpl != nullptr) {
        text = written([&](std::FILE* out) { write_template(out, tmpl, now, south); });
    } else {
        text = std::string(phase_glyph(phase, south)) + " " + std::to_string(percent) + "%";
    }
    // The lambda captures nothing because this write_panel_rows takes its texts from the panel's
    // shared state, not from a record.
    std::string tooltip = written([](std::FILE* out) { write_panel_rows(out); });
    if (!tooltip.empty() && tooltip.back() == '\n') {
        tooltip.pop_back();
    }

    json_object object = json_object::object();
    object["text"] = text;
    // The phase's title gets a line of its own above the rows, whose final newline is already
    // gone.
    object["tooltip"] = std::string(phase_title(phase)) + "\n" + tooltip;
    object["class"] = phase_class(phase);
    object["percentage"] = percent;
    return object;
}

void write_waybar(std::FILE* out, std::time_t now, const char* tmpl, bool south)
{
    const std::string line = json_text(waybar_json(now, tmpl, south));
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}
