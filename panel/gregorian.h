// SPDX-License-Identifier: MIT
// The rules of the Gregorian calendar, proleptic and with a year 0 (1 BC): the one home of them
// for the panel and the terminal.
#pragma once

#include <cstdint>

// Takes a year; gives whether it has a 29 February: every fourth year, but not a century
// unless it divides by 400. Year 0 is a leap year.
bool is_leap_year(int year);

// Takes a year and a month (1..12); gives the days of that month, 28 to 31.
int days_in_month(int year, int month);

// Takes a date year-month-day (month 1..12, day 1..31); gives the days from 1970-01-01 to it,
// negative before it. Exact for every int year.
std::int64_t days_from_civil(int year, int month, int day);

// Takes a date as days_from_civil does and a time of day (hour 0..23, minute and second 0..59);
// gives the seconds from 1970-01-01 00:00:00 to it, both read as universal time.
std::int64_t seconds_from_civil(int year, int month, int day, int hour, int minute, int second);
