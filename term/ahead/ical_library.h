// SPDX-License-Identifier: MIT
// libical, loaded only when a calendar file is written: linked in, it and the ICU libraries that
// it needs would be loaded by every run of varidiv-term, a status bar's once a second among
// them, and add about half to the cost of each.
#pragma once

#include <libical/ical.h>

#include <cstddef>

// The library's functions that the calendar file uses, with their own types.
struct ical_functions {
    decltype(&icalcomponent_new_vcalendar) new_vcalendar;
    decltype(&icalcomponent_new_vevent) new_vevent;
    decltype(&icalcomponent_add_property) add_property;
    decltype(&icalcomponent_as_ical_string_r) as_ical_string_r;
    decltype(&icalcomponent_free) free_component;
    decltype(&icalproperty_new_version) new_version;
    decltype(&icalproperty_new_prodid) new_prodid;
    decltype(&icalproperty_new_calscale) new_calscale;
    decltype(&icalproperty_new_uid) new_uid;
    decltype(&icalproperty_new_dtstamp) new_dtstamp;
    decltype(&icalproperty_new_dtstart) new_dtstart;
    decltype(&icalproperty_new_duration) new_duration;
    decltype(&icalproperty_new_summary) new_summary;
    decltype(&icalproperty_new_transp) new_transp;
    decltype(&icalproperty_new_categories) new_categories;
    decltype(&icaltime_from_timet_with_zone) time_from_timet_with_zone;
    decltype(&icaltimezone_get_utc_timezone) utc_timezone;
    decltype(&icaldurationtype_null_duration) null_duration;
    decltype(&icalerror_perror) error_text;
};

// Loads the library (its run-time package's libical.so.3) and its functions, once; null, with
// a one-line message in why[0..why_size), where it or one of them cannot be found.
const ical_functions* load_ical(char* why, std::size_t why_size);
