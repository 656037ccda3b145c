// SPDX-License-Identifier: MIT
#include "term/json_output.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "panel/panel.h"
#include "term/iso_time.h"

void write_json_string(std::FILE* out, const char* s)
{
    std::fputc('"', out);
    for (; *s != '\0'; ++s) {
        const unsigned char c = static_cast<unsigned char>(*s);
        switch (c) {
            case '"':
                std::fputs("\\\"", out);
                break;
            case '\\':
                std::fputs("\\\\", out);
                break;
            case '\n':
                std::fputs("\\n", out);
                break;
            case '\r':
                std::fputs("\\r", out);
                break;
            case '\t':
                std::fputs("\\t", out);
                break;
            default:
                if (c < 0x20) {
                    std::fprintf(out, "\\u%04x", c);
                } else {
                    std::fputc(c, out);
                }
        }
    }
    std::fputc('"', out);
}

void write_json_number(std::FILE* out, double x)
{
    if (!std::isfinite(x)) {
        std::fputs("null", out);
        return;
    }
    // to_chars without a format gives the shortest text that reads back exactly, independent
    // of the locale; 32 bytes hold any double in that form.
    char text[32];
    const std::to_chars_result r = std::to_chars(text, text + sizeof text, x);
    std::fwrite(text, 1, static_cast<std::size_t>(r.ptr - text), out);
}

namespace {

void write_key(std::FILE* out, const char* key)
{
    write_json_string(out, key);
    std::fputc(':', out);
}

void write_instant(std::FILE* out, std::time_t t)
{
    char iso[ISO_TIME_SIZE];
    std::fprintf(out, "\"unix\":%lld,\"utc\":", static_cast<long long>(t));
    format_iso_utc(t, iso);
    write_json_string(out, iso);
}

}   // namespace

void write_panel_json(std::FILE* out)
{
    std::fputs("{\"instant\":{", out);
    write_instant(out, panel_time);
    std::fputc('}', out);

    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        std::fputc(',', out);
        write_key(out, row_labels[slot]);
        write_json_string(out, panel_text[slot]);
    }

    std::fputc(',', out);
    write_key(out, "phase_fraction");
    write_json_number(out, phase_fraction);
    std::fputc(',', out);
    write_key(out, "illuminated_fraction");
    write_json_number(out, illuminated_fraction);
    std::fprintf(out, ",\"age\":{\"days\":%d,\"hours\":%d,\"minutes\":%d}", age_whole_days,
                 age_whole_hours, age_whole_minutes);

    std::fputs(",\"phases\":[", out);
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        std::fputs(k == 0 ? "{" : ",{", out);
        write_key(out, "name");
        write_json_string(out, row_labels[phase_slot(k)]);
        std::fputc(',', out);
        write_key(out, "julian_date");
        write_json_number(out, lunation_instants[k]);
        std::fputc(',', out);
        write_instant(out, phase_times[k]);
        std::fputc(',', out);
        write_key(out, "local");
        write_json_string(out, panel_text[phase_slot(k)]);
        std::fputc('}', out);
    }
    std::fputs("]}\n", out);
}
