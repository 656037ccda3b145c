// SPDX-License-Identifier: MIT
#include "term/output/json_output.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "panel/zone_check.h"
#include "term/output/iso_time.h"
#include "term/output/record_keys.h"

namespace {

// The format_iso functions leave an empty text where they fail; it becomes null here.
json_object text_or_null(const char* text)
{
    return text[0] != '\0' ? json_object(text) : json_object(nullptr);
}

json_object instant_json(std::time_t t)
{
    char utc[ISO_TIME_SIZE], local[ISO_TIME_SIZE];
    // The results can go unchecked, as a failure shows in the empty text. "unix" is given even
    // then.
    format_iso_utc(t, utc);
    format_iso_local(t, local);
    json_object instant = json_object::object();
    instant["unix"] = static_cast<long long>(t);
    instant["utc"] = text_or_null(utc);
    instant["local"] = text_or_null(local);
    return instant;
}

json_object zone_json(std::time_t t)
{
    char buffer[4096];
    // json_object(name) copies the characters, so the zone returned does not depend on buffer.
    const char* name = zone_name(std::getenv("TZ"), buffer, sizeof buffer);
    std::tm local{};
    const char* abbreviation =
        localtime_r(&t, &local) != nullptr ? zone_abbreviation(std::getenv("TZ"), local) : nullptr;
    json_object zone = json_object::object();
    zone["name"] = name != nullptr ? json_object(name) : json_object(nullptr);
    zone["abbreviation"] =
        abbreviation != nullptr ? json_object(abbreviation) : json_object(nullptr);
    return zone;
}

json_object number(double x)
{
    return std::isfinite(x) ? json_object(x) : json_object(nullptr);
}

}   // namespace

std::string json_text(const json_object& value)
{
    // Indent -1 keeps the text on one line, and false leaves characters beyond ASCII, such as the
    // moon glyphs, as UTF-8. Without replace, dump would throw on a byte that is not UTF-8.
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

json_object panel_json(const panel_record& record)
{
    json_object object = json_object::object();
    object["instant"] = instant_json(record.time);
    object["zone"] = zone_json(record.time);

    json_object texts = json_object::object();
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        // SLOT_KEYS and record.text share the slot as their index, so their orders must agree.
        texts[SLOT_KEYS[slot]] = record.text[slot];
    }
    object["texts"] = texts;

    object["phase_name"] = record.phase_title;
    object["phase_class"] = record.phase_class;
    object["phase_glyph"] = record.phase_glyph;
    object["phase_fraction"] = number(record.phase_fraction);
    object["illuminated_fraction"] = number(record.illuminated_fraction);
    object[PERCENT_KEY] = record.lit_percent;

    json_object age = json_object::object();
    age["days"] = record.age_whole_days;
    age["hours"] = record.age_whole_hours;
    age["minutes"] = record.age_whole_minutes;
    object["age"] = age;

    json_object phases = json_object::object();
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        json_object instant = json_object::object();
        instant["julian_date"] = number(record.lunation_instants[k]);
        // Merged after "julian_date" so that this key comes first; instant_json has no key of that
        // name to overwrite it.
        instant.update(instant_json(record.phase_times[k]));
        // phase_slot turns the phase's index into its text's slot, so an instant and its text have
        // the same key.
        phases[SLOT_KEYS[phase_slot(k)]] = instant;
    }
    object["phases"] = phases;

    for (int k = 0; k < COMING_PHASE_COUNT; ++k) {
        // seconds_until is read only where coming_known holds; otherwise the key stays, with null,
        // so that scripts find it in every object.
        object[UNTIL_KEYS[k]] = record.coming_known[k]
            ? json_object(static_cast<long long>(record.seconds_until[k]))
            : json_object(nullptr);
    }
    return object;
}

void write_panel_json(std::FILE* out, const panel_record& record)
{
    const std::string text = json_text(panel_json(record));
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
}
