// SPDX-License-Identifier: MIT
#include "term/json_output.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "panel/panel.h"
#include "panel/coming_phases.h"
#include "term/iso_time.h"
#include "panel/phase_name.h"
#include "term/zone_check.h"

namespace {

// The key of each slot of panel_text, in slot order.
const char* const SLOT_KEYS[PANEL_SLOT_COUNT] = {
    "local_time",   "universal_time", "last_new_moon", "first_quarter", "full_moon",
    "last_quarter", "next_new_moon",  "phase",         "age_of_moon",
};

// The keys of the until_* values, in the order of coming_phase.
const char* const UNTIL_KEYS[COMING_PHASE_COUNT] = {
    "until_first_quarter",
    "until_full",
    "until_last_quarter",
    "until_new",
};

// An empty text becomes JSON null, so a script can tell a missing value from a text.
json_object text_or_null(const char* text)
{
    return text[0] != '\0' ? json_object(text) : json_object(nullptr);
}

// The formatters' results need no test for utc: format_iso_utc leaves an empty string when it
// fails, which text_or_null turns into null. The "unix" number is there in either case.
json_object instant_json(std::time_t t)
{
    char utc[ISO_TIME_SIZE], local[ISO_TIME_SIZE];
    format_iso_utc(t, utc);
    format_iso_local(t, local);
    json_object instant = json_object::object();
    instant["unix"] = static_cast<long long>(t);
    instant["utc"] = text_or_null(utc);
    instant["local"] = text_or_null(local);
    return instant;
}

// The abbreviation is taken at t, since a zone with summer time has two of them.
json_object zone_json(std::time_t t)
{
    // name may point into buffer, so both must last until the JSON value has copied the text.
    char buffer[4096];
    const char* name = zone_name(std::getenv("TZ"), buffer, sizeof buffer);
    std::tm local{};
    // tm_zone is read only once localtime_r has succeeded.
    const bool known = localtime_r(&t, &local) != nullptr && local.tm_zone != nullptr;
    json_object zone = json_object::object();
    zone["name"] = name != nullptr ? json_object(name) : json_object(nullptr);
    zone["abbreviation"] = known ? json_object(local.tm_zone) : json_object(nullptr);
    return zone;
}

// JSON has no form for NaN or the infinities.
json_object number(double x)
{
    return std::isfinite(x) ? json_object(x) : json_object(nullptr);
}

}   // namespace

// An indent of -1 keeps the object on one line, and false leaves UTF-8 unescaped. With replace, an
// invalid byte becomes U+FFFD; the default handler would throw.
std::string json_text(const json_object& value)
{
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

// Texts, age and phase times come from the panel's globals, while the phase's name and the until_*
// counts are worked out from now. So the panel must have been refreshed for now first, or the
// object mixes two instants.
json_object panel_json(std::time_t now, bool south)
{
    const moon_phase_name phase = phase_name_at(now, phase_times);
    json_object object = json_object::object();
    object["instant"] = instant_json(panel_time);
    object["zone"] = zone_json(panel_time);

    json_object texts = json_object::object();
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        texts[SLOT_KEYS[slot]] = panel_text[slot];
    }
    object["texts"] = texts;

    object["phase_name"] = phase_title(phase);
    object["phase_class"] = phase_class(phase);
    object["phase_glyph"] = phase_glyph(phase, south);
    object["phase_fraction"] = number(phase_fraction);
    object["illuminated_fraction"] = number(illuminated_fraction);
    object["illuminated_percent"] = visible_percent(illuminated_fraction);

    json_object age = json_object::object();
    age["days"] = age_whole_days;
    age["hours"] = age_whole_hours;
    age["minutes"] = age_whole_minutes;
    object["age"] = age;

    json_object phases = json_object::object();
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        json_object instant = json_object::object();
        instant["julian_date"] = number(lunation_instants[k]);
        // Merges "unix", "utc" and "local" in beside "julian_date", instead of nesting them.
        instant.update(instant_json(phase_times[k]));
        // The same key as the phase's row in "texts", so the two can be matched.
        phases[SLOT_KEYS[phase_slot(k)]] = instant;
    }
    object["phases"] = phases;

    std::time_t coming[COMING_PHASE_COUNT];
    bool known[COMING_PHASE_COUNT];
    coming_phase_times(now, coming, known);
    for (int k = 0; k < COMING_PHASE_COUNT; ++k) {
        // Seconds from now: a phase an hour ahead gives 3600. Where known[k] is false, coming[k]
        // is not read.
        object[UNTIL_KEYS[k]] =
            known[k] ? json_object(static_cast<long long>(coming[k] - now)) : json_object(nullptr);
    }
    return object;
}

// A failed write leaves out's error flag set, which the caller can test with ferror.
void write_panel_json(std::FILE* out, std::time_t now, bool south)
{
    const std::string text = json_text(panel_json(now, south));
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
}
