// SPDX-License-Identifier: MIT
// A span of time as a status bar shows it: "5d 3h", "3h 12m", "12m".
#pragma once

#include <cstddef>
#include <cstdint>

constexpr std::size_t DURATION_TEXT_SIZE = 32;   // any int64 count of seconds fits

// seconds (not negative) as its two largest units, each truncated: a day or more gives days and
// hours, an hour or more hours and minutes, less than that minutes ("0m" under a minute).
// A negative span reads "0m". The unit signs are the user's language's.
void format_duration(std::int64_t seconds, char out[DURATION_TEXT_SIZE]);
