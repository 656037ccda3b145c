// SPDX-License-Identifier: MIT
#include "term/output/waybar_output.h"

#include <cstdlib>
#include <string>

#include "term/output/printed_shape.h"
#include "term/output/template_format.h"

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
    std::fclose(memory);
    std::string text(data, size);
    std::free(data);
    return text;
}

}   // namespace

json_object waybar_json(const panel_record& record, const char* tmpl)
{
    std::string text;
    if (tmpl != nullptr) {
        text = written([&](std::FILE* out) { write_template(out, tmpl, record); });
    } else {
        text = std::string(record.phase_glyph) + " " + std::to_string(record.lit_percent) + "%";
    }
    std::string tooltip = written([&](std::FILE* out) { write_panel_rows(out, record); });
    if (!tooltip.empty() && tooltip.back() == '\n') {
        tooltip.pop_back();
    }

    json_object object = json_object::object();
    object["text"] = text;
    object["tooltip"] = std::string(record.phase_title) + "\n" + tooltip;
    object["class"] = record.phase_class;
    object["percentage"] = record.lit_percent;
    return object;
}

void write_waybar(std::FILE* out, const panel_record& record, const char* tmpl)
{
    const std::string line = json_text(waybar_json(record, tmpl));
    std::fwrite(line.data(), 1, line.size(), out);
    std::fputc('\n', out);
}
