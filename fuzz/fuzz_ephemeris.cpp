// SPDX-License-Identifier: MIT
// Fuzz target: the ephemeris's entry points with arbitrary doubles. Each double of the input is
// tried as it is, brought into the calendar's range of Julian dates and folded into the years
// 1900 to 2100; the fields of civil dates come from the same bytes. For every input: no undefined
// behaviour and no endless loop; for finite inputs inside the domain, results in range and
// consistent with each other.
#include <cmath>
#include <cstdint>
#include <ctime>
#include <initializer_list>
#include <numbers>

#include "ephemeris/julian.h"
#include "ephemeris/lunation.h"
#include "ephemeris/moon_phase.h"
#include "fuzz/fuzz_expect.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_target.h"
#include "tests/civil_time.h"

namespace {

// The target's own reference values, kept apart from the ephemeris's constants on purpose, so
// that a change of those shows here.
constexpr double SYNODIC_MONTH = 29.53058868;                 // days
constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;   // the double nearest pi/180
constexpr double SEARCH_LIMIT = 5.4e8;         // days from JD 0 within which lunations are found
constexpr double FIRST_DAY_NUMBER = 1721120;   // 1 March of year 0, the calendar's first day
constexpr int LAST_SHIFTED_YEAR = 1469999;     // years begin on 1 March; the last one of the domain
constexpr double LUNATION_0 = 2415020.75933;   // mean new moon of lunation 0
constexpr double PRESENT_START = 2415020.0;    // 1899-12-31 12:00 UT
constexpr double PRESENT_SPAN = 73050.0;       // 200 years of days
constexpr double ANGLE_DOMAIN = 1e12;          // degrees: beyond any angle of the calendar's dates

// The target's own calendar rules, apart from the program's on purpose.
bool is_leap_year(std::int64_t year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int days_in_month(std::int64_t year, int month)
{
    static const int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : DAYS[month - 1];
}

double last_day_number()
{
    // The day before 1 March of the first year past the domain.
    return civil_day_number(civil_tm(LAST_SHIFTED_YEAR + 1, 3, 1, 0, 0, 0)) - 1;
}

// julian_to_civil and julian_to_clock of any double: fields in range, zeros where no date can be
// given, and inside the calendar the same instant as civil_to_julian gives for those fields.
void check_civil_of_julian(double jd)
{
    int year = -1, month = -1, day = -1, hour = -1, minute = -1, second = -1;
    julian_to_civil(jd, &year, &month, &day);
    julian_to_clock(jd, &hour, &minute, &second);

    expect(hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59,
           "julian_to_clock(%a) gave %d:%d:%d", jd, hour, minute, second);
    if (!std::isfinite(jd)) {
        expect(year == 0 && month == 0 && day == 0 && hour == 0 && minute == 0 && second == 0,
               "julian_to_civil/clock(%a) of a non-finite date gave %d-%d-%d %d:%d:%d", jd, year,
               month, day, hour, minute, second);
        return;
    }
    if (month == 0) {
        expect(year == 0 && day == 0, "julian_to_civil(%a) gave %d-%d-%d", jd, year, month, day);
        return;
    }
    expect(month >= 1 && month <= 12 && day >= 1 && day <= days_in_month(year, month),
           "julian_to_civil(%a) gave %d-%d-%d", jd, year, month, day);

    const double day_number = std::floor(jd + 0.5);
    if (day_number < FIRST_DAY_NUMBER || day_number > last_day_number()) {
        return;
    }
    const std::tm back = civil_tm(year, month, day, hour, minute, second);
    expect(civil_day_number(back) == day_number, "julian_to_civil(%a) gave %d-%d-%d, day number %d",
           jd, year, month, day, civil_day_number(back));
    // The clock is truncated to the second: the fields' instant lies at most a second before jd,
    // give or take the rounding of a Julian date of this size.
    const double rebuilt = civil_to_julian(back);
    const double slack = 4 * (std::nextafter(std::fabs(jd), INFINITY) - std::fabs(jd));
    expect(rebuilt <= jd + slack && jd - rebuilt < 1.0 / 86400 + slack,
           "julian_to_civil/clock(%a) gave %d-%d-%d %d:%d:%d, which is %a", jd, year, month, day,
           hour, minute, second, rebuilt);
}

// civil_to_julian of normalised fields inside the calendar, and back: the same date, and the same
// second or the one before (a Julian date rounds about half of all seconds down).
void check_julian_of_civil(fuzz_input* in)
{
    int year = static_cast<int>(take_in_range(in, 0, LAST_SHIFTED_YEAR + 1));
    const int month = static_cast<int>(take_in_range(in, 1, 12));
    if (year == LAST_SHIFTED_YEAR + 1 && month > 2) {
        year = LAST_SHIFTED_YEAR;   // January and February of it still belong to the domain
    }
    if (year == 0 && month <= 2) {
        year = 1;
    }
    const int day = static_cast<int>(take_in_range(in, 1, days_in_month(year, month)));
    const int hour = static_cast<int>(take_in_range(in, 0, 23));
    const int minute = static_cast<int>(take_in_range(in, 0, 59));
    const int second = static_cast<int>(take_in_range(in, 0, 60));   // 60: a leap second

    const std::tm fields = civil_tm(year, month, day, hour, minute, second);
    const double jd = civil_to_julian(fields);
    const int day_number = civil_day_number(fields);
    // A leap second at 23:59:60 is midnight of the next day.
    const int seconds = (hour * 60 + minute) * 60 + second;
    const int expected_day = day_number + (seconds == 86400 ? 1 : 0);
    const int expected_seconds = seconds % 86400;

    int y, m, d, h, mi, s;
    julian_to_civil(jd, &y, &m, &d);
    julian_to_clock(jd, &h, &mi, &s);
    const int got_day = civil_day_number(civil_tm(y, m, d, 0, 0, 0));
    const int got_seconds = (h * 60 + mi) * 60 + s;
    expect(got_day == expected_day &&
               (got_seconds == expected_seconds || got_seconds == expected_seconds - 1),
           "%d-%02d-%02d %02d:%02d:%02d gave JD %a, which reads %d-%02d-%02d %02d:%02d:%02d", year,
           month, day, hour, minute, second, jd, y, m, d, h, mi, s);
}

void check_normalize_degrees(double angle)
{
    const double reduced = normalize_degrees(angle);
    if (std::isfinite(angle) && std::fabs(angle) <= ANGLE_DOMAIN) {
        // A hair below 0 is allowed where the angle lies a hair below a multiple of 360.
        expect(reduced >= -1e-3 && reduced <= 360, "normalize_degrees(%a) gave %a", angle, reduced);
    }
}

// Any mean anomaly and eccentricity: the solver ends. An ellipse's eccentricity and an anomaly
// of a few turns: Kepler's equation holds to its tolerance.
void check_solve_kepler(double mean_anomaly, double eccentricity)
{
    const double e = solve_kepler(mean_anomaly, eccentricity);
    if (std::isfinite(mean_anomaly) && std::fabs(mean_anomaly) <= 3600 && eccentricity >= 0 &&
        eccentricity <= 0.5) {
        const double m = mean_anomaly * RADIANS_PER_DEGREE;
        const double residual = e - eccentricity * std::sin(e) - m;
        expect(std::fabs(residual) <= 1e-6, "solve_kepler(%a, %a) gave %a, residual %a",
               mean_anomaly, eccentricity, e, residual);
    }
}

void check_moon_phase(double jd)
{
    double lit = -1, age = -1;
    const double phase = moon_phase(jd, &lit, &age);
    if (!std::isfinite(jd) || std::fabs(jd) > SEARCH_LIMIT) {
        return;
    }
    expect(phase >= 0 && phase <= 1, "moon_phase(%a) gave the phase %a", jd, phase);
    expect(lit >= 0 && lit <= 1, "moon_phase(%a) gave the lit fraction %a", jd, lit);
    expect(age >= 0 && age <= SYNODIC_MONTH && age == phase * SYNODIC_MONTH,
           "moon_phase(%a) gave the phase %a and the age %a", jd, phase, age);
    const double lit_of_phase = (1 - std::cos(phase * 2 * std::numbers::pi)) / 2;
    expect(std::fabs(lit - lit_of_phase) <= 1e-9, "moon_phase(%a) gave the phase %a and lit %a", jd,
           phase, lit);
}

void check_find_lunation(double date)
{
    double instants[LUNATION_PHASE_COUNT];
    find_lunation(date, instants);
    if (!std::isfinite(date) || std::fabs(date) > SEARCH_LIMIT) {
        for (double instant : instants) {
            expect(std::isnan(instant), "find_lunation(%a) gave %a beyond the calendar", date,
                   instant);
        }
        return;
    }
    expect(instants[PHASE_LAST_NEW_MOON] <= date && date < instants[PHASE_NEXT_NEW_MOON],
           "find_lunation(%a) gave the new moons %a and %a, which do not bracket it", date,
           instants[PHASE_LAST_NEW_MOON], instants[PHASE_NEXT_NEW_MOON]);
    for (int k = PHASE_LAST_NEW_MOON; k < PHASE_NEXT_NEW_MOON; ++k) {
        // Quarters follow each other by about a quarter of a month, never less than 5.5 days.
        const double gap = instants[k + 1] - instants[k];
        expect(gap > 5.5 && gap < 9.5, "find_lunation(%a): instants %d and %d lie %a days apart",
               date, k, k + 1, gap);
    }
}

// The four phases of lunation k and the new moon of k + 1, in order.
void check_truephase(double k)
{
    const double selectors[4] = {0.0, 0.25, 0.5, 0.75};
    double previous = truephase(k, selectors[0]);
    for (int i = 1; i <= 4; ++i) {
        const double next = i < 4 ? truephase(k, selectors[i]) : truephase(k + 1, 0.0);
        const double gap = next - previous;
        expect(gap > 5.5 && gap < 9.5, "truephase(%a): phase %d follows phase %d by %a days", k, i,
               i - 1, gap);
        previous = next;
    }
}

void check_mean_new_moon(double date, double offset)
{
    double k = NAN;
    const double mean = mean_new_moon(date, offset, &k);
    // Within a few months of the present the mean lunation lies near the date itself.
    if (date >= PRESENT_START && date <= PRESENT_START + PRESENT_SPAN && offset == 0) {
        expect(k == std::floor(k) && std::fabs(mean - date) <= 2 * SYNODIC_MONTH,
               "mean_new_moon(%a) gave lunation %a at %a", date, k, mean);
    }
}

// A double in the calendar's range of Julian dates, keeping the low digits of x.
double fold(double x, double start, double span)
{
    if (!std::isfinite(x)) {
        return start;
    }
    double r = std::fmod(x, span);
    if (r < 0) {
        r += span;
    }
    return start + r;
}

}   // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz_input in{data, size, 0};
    do {
        const double x = take_double(&in);
        // x itself where it lies within the calendar: its far ends cost the lunation search a
        // walk of some 17000 lunations, so only large doubles are folded there.
        const double in_calendar = std::isfinite(x) ? std::fmod(x, SEARCH_LIMIT) : 0;
        const double present = fold(x, PRESENT_START, PRESENT_SPAN);
        for (double jd : {x, in_calendar, present}) {
            check_civil_of_julian(jd);
            check_normalize_degrees(jd);
            check_moon_phase(jd);
            check_find_lunation(jd);
        }
        check_mean_new_moon(present, 0);
        check_mean_new_moon(x, std::floor(fold(x, -4, 8)));
        check_truephase(std::floor((in_calendar - LUNATION_0) / SYNODIC_MONTH));
        check_truephase(std::floor((present - LUNATION_0) / SYNODIC_MONTH));

        const double eccentricity = take_double(&in);
        check_solve_kepler(x, eccentricity);
        check_solve_kepler(fold(x, -3600, 7200), fold(eccentricity, 0, 0.5));
        check_julian_of_civil(&in);
    } while (input_left(in));
    return 0;
}
