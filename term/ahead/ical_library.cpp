// SPDX-License-Identifier: MIT
#include "term/ahead/ical_library.h"

#include <dlfcn.h>

#include <cstdio>

#include "panel/translation.h"

// The library's major version names its file; the header is that version's.
static_assert(ICAL_MAJOR_VERSION == 3, "the calendar file is written through libical.so.3");

namespace {

constexpr const char* LIBRARY = "libical.so.3";

// Holds usable addresses only while loaded is true; load_ical hands out a pointer to this one
// table.
ical_functions functions;
// Set only once every lookup has succeeded, so a failed load is tried again on the next call.
bool loaded = false;

// Sets *slot to the library's function of that name; false where it has none.
template <typename Function> bool find(void* library, const char* name, Function* slot)
{
    void* address = dlsym(library, name);
    *slot = reinterpret_cast<Function>(address);
    return address != nullptr;
}

}   // namespace

// Returns the same table on every successful call and leaves why alone then; on failure it returns
// null with the reason in why.
const ical_functions* load_ical(char* why, std::size_t why_size)
{
    if (loaded) {
        return &functions;
    }
    // RTLD_NOW makes unresolved symbols fail here, where they can be reported, rather than at a
    // later call; RTLD_LOCAL keeps the library's names from resolving symbols elsewhere.
    void* library = dlopen(LIBRARY, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        std::snprintf(why, why_size, gettext("cannot load %s, which writes calendar files: %s"),
                      LIBRARY, dlerror());
        return nullptr;
    }
    ical_functions& f = functions;
    // The chain stops at the first missing name, so dlerror below describes that one.
    const bool all = find(library, "icalcomponent_new_vcalendar", &f.new_vcalendar) &&
        find(library, "icalcomponent_new_vevent", &f.new_vevent) &&
        find(library, "icalcomponent_add_property", &f.add_property) &&
        find(library, "icalcomponent_as_ical_string_r", &f.as_ical_string_r) &&
        find(library, "icalcomponent_free", &f.free_component) &&
        find(library, "icalproperty_new_version", &f.new_version) &&
        find(library, "icalproperty_new_prodid", &f.new_prodid) &&
        find(library, "icalproperty_new_calscale", &f.new_calscale) &&
        find(library, "icalproperty_new_uid", &f.new_uid) &&
        find(library, "icalproperty_new_dtstamp", &f.new_dtstamp) &&
        find(library, "icalproperty_new_dtstart", &f.new_dtstart) &&
        find(library, "icalproperty_new_duration", &f.new_duration) &&
        find(library, "icalproperty_new_summary", &f.new_summary) &&
        find(library, "icalproperty_new_transp", &f.new_transp) &&
        find(library, "icalproperty_new_categories", &f.new_categories) &&
        find(library, "icaltime_from_timet_with_zone", &f.time_from_timet_with_zone) &&
        find(library, "icaltimezone_get_utc_timezone", &f.utc_timezone) &&
        find(library, "icaldurationtype_null_duration", &f.null_duration) &&
        find(library, "icalerror_perror", &f.error_text);
    if (!all) {
        std::snprintf(why, why_size, gettext("%s lacks a function that writes calendar files: %s"),
                      LIBRARY, dlerror());
        // Closed only after dlerror has been read, as dlclose may replace its text. Addresses
        // already stored no longer hold, and the null return keeps them from the caller.
        dlclose(library);
        return nullptr;
    }
    // The handle is deliberately left open from here on: closing it could unmap the functions that
    // the table points to.
    loaded = true;
    return &functions;
}
