// SPDX-License-Identifier: MIT
// The calendar file through libical, loaded for it: each component is made by the library and
// written as the library writes it; the program's own code only walks the phases.
#include "term/ahead/ics_output.h"

#include <cstdlib>
#include <cstring>

#include "panel/phase_name.h"
#include "panel/translation.h"
#include "term/ahead/ical_library.h"

#ifndef VARIDIV_VERSION
#error "VARIDIV_VERSION is set by the build"
#endif

namespace {

constexpr const char* PRODUCT = "-//Varidiv//varidiv-term " VARIDIV_VERSION "//EN";
// The events' category, shown by calendar programs beside the summary, so translated as the
// summary is; the UID stays the same in every language.
// TRANSLATORS: the category of the calendar file's events (iCalendar CATEGORIES); no comma.
constexpr const char* CATEGORY = N_("Moon phase");
constexpr const char* CALENDAR_END = "END:VCALENDAR";

icaltimetype universal(const ical_functions& ical, std::time_t t)
{
    return ical.time_from_timet_with_zone(t, 0, ical.utc_timezone());
}

// The event of one phase.
icalcomponent* phase_event(const ical_functions& ical, const principal_phase& phase,
                           std::time_t created)
{
    const moon_phase_name name = phase_at_instant(phase.phase);
    char uid[96];
    std::snprintf(uid, sizeof uid, "lunation-%lld-%s@varidiv", phase.lunation, phase_class(name));
    icalcomponent* event = ical.new_vevent();
    ical.add_property(event, ical.new_uid(uid));
    ical.add_property(event, ical.new_dtstamp(universal(ical, created)));
    ical.add_property(event, ical.new_dtstart(universal(ical, phase.time)));
    ical.add_property(event, ical.new_duration(ical.null_duration()));
    ical.add_property(event, ical.new_summary(phase_title(name)));
    ical.add_property(event, ical.new_transp(ICAL_TRANSP_TRANSPARENT));
    ical.add_property(event, ical.new_categories(gettext(CATEGORY)));
    return event;
}

// Writes the component as libical writes it; false where libical cannot.
bool write_component(const ical_functions& ical, std::FILE* out, icalcomponent* component)
{
    char* text = ical.as_ical_string_r(component);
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
    const ical_functions* loaded = load_ical(why, why_size);
    if (loaded == nullptr) {
        return false;
    }
    const ical_functions& ical = *loaded;

    // The calendar with no event: its last line is held back and the events go before it.
    icalcomponent* calendar = ical.new_vcalendar();
    ical.add_property(calendar, ical.new_version("2.0"));
    ical.add_property(calendar, ical.new_prodid(PRODUCT));
    ical.add_property(calendar, ical.new_calscale("GREGORIAN"));
    char* envelope = ical.as_ical_string_r(calendar);
    ical.free_component(calendar);
    char* end = envelope != nullptr ? std::strstr(envelope, CALENDAR_END) : nullptr;
    if (end == nullptr) {
        std::free(envelope);
        std::snprintf(why, why_size, gettext("the calendar cannot be made: %s"), ical.error_text());
        return false;
    }
    std::fwrite(envelope, 1, static_cast<std::size_t>(end - envelope), out);

    range_walk walk;
    start_range_walk(range, &walk);
    principal_phase phase;
    bool written = true;
    while (written && next_in_range(&walk, &phase)) {
        icalcomponent* event = phase_event(ical, phase, created);
        written = write_component(ical, out, event);
        ical.free_component(event);
    }
    std::fputs(end, out);
    std::free(envelope);
    if (!written) {
        std::snprintf(why, why_size, gettext("an event cannot be made: %s"), ical.error_text());
        return false;
    }
    return true;
}
