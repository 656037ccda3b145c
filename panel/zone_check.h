// SPDX-License-Identifier: MIT
// Whether TZ names a time zone that the C library can use, so that a mistyped name does not pass
// for universal time unnoticed.
#pragma once

// tz is the value of TZ (null where unset). Known are: unset, empty or ":" (the system's own
// zone, or universal time); a zone file, ":FILE" or FILE, as an absolute path or below TZDIR
// (else /usr/share/zoneinfo), that starts as a zone file does; a POSIX rule, such as "UTC0",
// "EST5EDT" or "CET-1CEST,M3.5.0,M10.5.0/3", that begins with a zone abbreviation (three or more
// letters, or <...>) and its offset; and the names UTC and GMT. The C library shows anything else
// as universal time.
bool zone_is_known(const char* tz);

#include <cstddef>
#include <ctime>

// The zone's name for scripts: TZ without its leading ':'; "UTC" where TZ is set but empty; else
// (TZ unset or ":") the zone that /etc/localtime links to below a zoneinfo folder
// ("Europe/Berlin"). Null where neither tells.
const char* zone_name(const char* tz, char* buffer, std::size_t buffer_size);

// The abbreviation of the zone that local, a breakdown by localtime_r under TZ tz, is shown in:
// its tm_zone ("CET"), or "UTC" where the C library does not know tz and shows universal time;
// null where the breakdown names none.
const char* zone_abbreviation(const char* tz, const std::tm& local);
