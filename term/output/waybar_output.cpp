// SPDX-License-Identifier: MIT
#include "term/output/waybar_output.h"

#include <cstdlib>
#include <string>

#include "term/output/panel_rows.h"
#include "term/output/template_format.h"

namespace {

// What a writer to a FILE* writes, as a string.
template <typename Writer> std::string written(Writer write)
{
    char* data = nullptr;
    std::size_t size = 0;
    std::FILE* memory = open_memstream(&data, &size);
    if (memory == nullptr) {
        // Without a stream the writer is not run, and the caller gets an empty string.
        return std::string();
    }
    write(memory);
    // data and size are settled by a flush or close, so the stream is closed before they are read.
    // The buffer is then the caller's to free.
    std::fclose(memory);
    std::string text(data, size);
    std::free(data);
    return text;
}

}   // namespace

std::string status_bar_text(const panel_record& record, const char* tmpl)
{
    if (tmpl != nullptr) {
        return written([&](std::FILE* out) { write_template(out, tmpl, record); });
    }
    return std::string(record.phase_glyph) + " " + std::to_string(record.lit_percent) + "%";
}

std::string pango_escaped(const std::string& text)
{
    std::string escaped;
    // Going byte by byte keeps UTF-8 whole: the five characters are ASCII, and no byte of a
    // multi-byte sequence has an ASCII value.
    for (const char c : text) {
        switch (c) {
            case '&':
                escaped += "&amp;";
                break;
            case '<':
                escaped += "&lt;";
                break;
            case '>':
                escaped += "&gt;";
                break;
            case '"':
                escaped += "&quot;";
                break;
            case '\'':
                escaped += "&apos;";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

json_object waybar_json(const panel_record& record, const char* tmpl)
{
    std::string tooltip = written([&](std::FILE* out) { write_panel_rows(out, record); });
    // The last row's newline is dropped, or the tooltip would end in an empty line. An empty
    // string must be ruled out before back().
    if (!tooltip.empty() && tooltip.back() == '\n') {
        tooltip.pop_back();
    }

    json_object object = json_object::object();
    object["text"] = status_bar_text(record, tmpl);
    // The title and rows are escaped before the tt tags go round them; the other way round, the
    // tags would show as text.
    object["tooltip"] =
        "<tt>" + pango_escaped(std::string(record.phase_title) + "\n" + tooltip) + "</tt>";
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
