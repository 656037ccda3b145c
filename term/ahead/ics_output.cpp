// SPDX-License-Identifier: MIT
// The calendar file through libical: each component is made by the library and written as the
// library writes it; the program's own code only walks the phases.
#include "term/ahead/ics_output.h"

#include <libical/ical.h>

#include <cstdlib>
#include <cstring>

#include "panel/phase_name.h"

#ifndef VARIDIV_VERSION
#error "VARIDIV_VERSION is set by the build"
#endif

namespace {

constexpr const char* PRODUCT = "-//Varidiv//varidiv-term " VARIDIV_VERSION "//EN";
constexpr const char* CATEGORY = "Moon phase";
constexpr const char* CALENDAR_END = "END:VCALENDAR";

icaltimetype universal(std::time_t t)
{
    return icaltime_from_timet_with_zone(t, 0, icaltimezone_get_utc_timezone());
}

// The event of one phase.
icalcomponent* phase_event(const principal_phase& phase, std::time_t created)
{
    const moon_phase_name name = phase_at_instant(phase.phase);
    char uid[96];
    std::snprintf(uid, sizeof uid, "lunation-%lld-%s@varidiv", phase.lunation, phase_class(name));
    icalcomponent* event = icalcomponent_new_vevent();
    icalcomponent_add_property(event, icalproperty_new_uid(uid));
    icalcomponent_add_property(event, icalproperty_new_dtstamp(universal(created)));
    icalcomponent_add_property(event, icalproperty_new_dtstart(universal(phase.time)));
    icalcomponent_add_property(event, icalproperty_new_duration(icaldurationtype_null_duration()));
    icalcomponent_add_property(event, icalproperty_new_summary(phase_title(name)));
    icalcomponent_add_property(event, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
    icalcomponent_add_property(event, icalproperty_new_categories(CATEGORY));
    return event;
}

// Writes the component as libical writes it; false where libical cannot.
bool write_component(std::FILE* out, icalcomponent* component)
{
    char* text = icalcomponent_as_ical_string_r(component);
    if (text == nullptr) {
        return false;
    }
    std::fputs(text, out);
    std::free(text);
    return true;
}

}   // namespace

bool write_ics(std::FILE* out, const phase_range& range, std::time_t created, char* why,
               std::size_t why_size)
{
    // The calendar with no event: its last line is held back and the events go before it.
    icalcomponent* calendar = icalcomponent_new_vcalendar();
    icalcomponent_add_property(calendar, icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar, icalproperty_new_prodid(PRODUCT));
    icalcomponent_add_property(calendar, icalproperty_new_calscale("GREGORIAN"));
    char* envelope = icalcomponent_as_ical_string_r(calendar);
    icalcomponent_free(calendar);
    char* end = envelope != nullptr ? std::strstr(envelope, CALENDAR_END) : nullptr;
    if (end == nullptr) {
        std::free(envelope);
        std::snprintf(why, why_size, "the calendar cannot be made: %s", icalerror_perror());
        return false;
    }
    std::fwrite(envelope, 1, static_cast<std::size_t>(end - envelope), out);

    range_walk walk;
    start_range_walk(range, &walk);
    principal_phase phase;
    bool written = true;
    while (written && next_in_range(&walk, &phase)) {
        icalcomponent* event = phase_event(phase, created);
        written = write_component(out, event);
        icalcomponent_free(event);
    }
    std::fputs(end, out);
    std::free(envelope);
    if (!written) {
        std::snprintf(why, why_size, "an event cannot be made: %s", icalerror_perror());
        return false;
    }
    return true;
}
