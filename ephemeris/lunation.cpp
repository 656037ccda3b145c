// SPDX-License-Identifier: MIT
// Phase instants of a lunation: the mean lunation corrected by periodic terms in the anomalies of
// the sun (M) and the moon (M') and in the moon's argument of latitude (F). Times are Julian dates;
// angles are in degrees and, unlike those of the moon's phase, are never reduced: the sines are
// taken of the full values, which run to hundreds of thousands of degrees.
#include "ephemeris/lunation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "ephemeris/astronomy.h"
#include "ephemeris/julian.h"

namespace {

constexpr double LUNATION_0 = 2415020.75933;   // mean new moon of lunation 0, 1900-01-01 06:13 UT
constexpr double CENTURY_EPOCH = 2415020.0;    // 1899-12-31 12:00 UT
constexpr double DAYS_PER_CENTURY = 36525.0;
constexpr double LUNATIONS_PER_CENTURY = 1236.85;
constexpr double LUNATIONS_PER_YEAR = 12.3685;
constexpr double SELECTOR_TOLERANCE = 0.01;

// Mean instant of lunation k at t Julian centuries.
double mean_lunation(double k, double t)
{
    double t2 = t * t;
    double t3 = t * t * t;
    return LUNATION_0 + SYNODIC_MONTH * k + 0.0001178 * t2 - 0.000000155 * t3 +
        0.00033 * sin_degrees(166.56 + 132.87 * t - 0.009173 * t2);
}

// Corrections of a new or full moon, summed in this order before they are added.
double new_or_full_correction(double t, double m, double mp, double f)
{
    return (0.1734 - 0.000393 * t) * sin_degrees(m) - 0.0004 * sin_degrees(2 * f - m) -
        0.0074 * sin_degrees(m - mp) - 0.0051 * sin_degrees(mp + m) +
        0.0010 * sin_degrees(2 * f - mp) - 0.0006 * sin_degrees(2 * f + mp) -
        0.0004 * sin_degrees(3 * mp) + 0.0005 * sin_degrees(2 * mp + m) +
        0.0004 * sin_degrees(2 * f + m) + 0.0021 * sin_degrees(2 * m) - 0.4068 * sin_degrees(mp) +
        0.0161 * sin_degrees(2 * mp) + 0.0104 * sin_degrees(2 * f);
}

// Corrections of a first or last quarter, summed in this order before they are added.
double quarter_correction(double t, double m, double mp, double f)
{
    return 0.0004 * sin_degrees(m - 2 * mp) - 0.0004 * sin_degrees(2 * f - m) -
        0.0047 * sin_degrees(m - mp) - 0.0119 * sin_degrees(mp + m) +
        0.0021 * sin_degrees(2 * f - mp) - 0.0006 * sin_degrees(2 * f + mp) -
        0.0003 * sin_degrees(2 * m + mp) - 0.0004 * sin_degrees(3 * mp) +
        0.0003 * sin_degrees(2 * f + m) + 0.0003 * sin_degrees(2 * mp + m) +
        (0.1721 - 0.0004 * t) * sin_degrees(m) + 0.0089 * sin_degrees(2 * mp) +
        0.0079 * sin_degrees(2 * f) + 0.0021 * sin_degrees(2 * m) - 0.6280 * sin_degrees(mp);
}

[[noreturn]] void invalid_selector()
{
    std::fputs("TRUEPHASE called with invalid phase selector.\n", stderr);
    std::exit(1);
}

}   // namespace

// The lunation number comes from the date's year and month; the centuries of the mean instant
// come from the date itself, not from the lunation number.
double mean_new_moon(double date, double offset, double* lunation)
{
    int year, month, day;
    julian_to_civil(date, &year, &month, &day);
    double k = std::floor((year + (month - 1) / 12.0 - 1900) * LUNATIONS_PER_YEAR) + offset;
    *lunation = k;
    double t = (date - CENTURY_EPOCH) / DAYS_PER_CENTURY;
    return mean_lunation(k, t);
}

double truephase(double k, double selector)
{
    k = k + selector;
    double t = k / LUNATIONS_PER_CENTURY;
    double t2 = t * t;
    double t3 = t * t * t;
    double pt = mean_lunation(k, t);
    double m = 359.2242 + 29.10535608 * k - 0.0000333 * t2 - 0.00000347 * t3;
    double mp = 306.0253 + 385.81691806 * k + 0.0107306 * t2 + 0.00001236 * t3;
    double f = 21.2964 + 390.67050646 * k - 0.0016528 * t2 - 0.00000239 * t3;

    // Tested in this order, each strictly: 0.01 itself and 0.24 or 0.26 are no selectors.
    if (selector < SELECTOR_TOLERANCE || std::fabs(selector - 0.5) < SELECTOR_TOLERANCE)
        return pt + new_or_full_correction(t, m, mp, f);
    if (std::fabs(selector - 0.25) < SELECTOR_TOLERANCE ||
        std::fabs(selector - 0.75) < SELECTOR_TOLERANCE) {
        double q = pt + quarter_correction(t, m, mp, f);
        double w = 0.0028 - 0.0004 * cos_degrees(m) + 0.0003 * cos_degrees(mp);
        return selector < 0.5 ? q + w : q - w;
    }
    invalid_selector();
}

// The search starts some 40 to 105 days before the date and steps one lunation at a time until a
// new moon falls after it; the lunation before that one contains the date. The start comes from
// the date's year, and 12.3685 lunations are 365.2467 days, not a calendar year's 365.2425: after
// about the year 9100, and long before the year 0, the start falls after the date instead, and the
// search steps back until a new moon falls at or before it.
void find_lunation(double date, double instants[LUNATION_PHASE_COUNT])
{
    if (!(std::fabs(date) <= LUNATION_SEARCH_LIMIT)) {   // also false for NaN
        for (int i = 0; i < LUNATION_PHASE_COUNT; i++) {
            instants[i] = std::numeric_limits<double>::quiet_NaN();
        }
        return;
    }
    double k;
    mean_new_moon(date - 45, 0, &k);
    double next_new_moon;
    do {
        k = k + 1;
        next_new_moon = truephase(k, 0.0);
    } while (next_new_moon <= date);
    k = k - 1;
    double new_moon = truephase(k, 0.0);
    while (new_moon > date) {
        next_new_moon = new_moon;
        k = k - 1;
        new_moon = truephase(k, 0.0);
    }
    instants[PHASE_NEXT_NEW_MOON] = next_new_moon;
    instants[PHASE_LAST_NEW_MOON] = new_moon;
    instants[PHASE_FIRST_QUARTER] = truephase(k, 0.25);
    instants[PHASE_FULL_MOON] = truephase(k, 0.5);
    instants[PHASE_LAST_QUARTER] = truephase(k, 0.75);
}
