// SPDX-License-Identifier: MIT
// The warning of a time zone that the C library does not know, which it shows as universal time.
#pragma once

// Where TZ names no zone that the C library can use, says so in one line on standard error:
// "varidiv: TZ='Europe/Berln': unknown time zone, showing UTC", the user's bytes quoted.
void warn_of_unknown_zone();
