// SPDX-License-Identifier: MIT
// How exact the panel is, over the span of the reference instants (tests/data/):
//   - the lunation search's phase instants against a precise modern ephemeris's, per kind;
//   - the lit percentage that the panel shows in the minute of each full moon;
//   - the moon's age against the time since the last new moon shown above it, which come from
//     two different theories: the largest difference, and the minutes around new moon in which
//     the two disagree about which lunation it is.
// Not a Google Benchmark: a report of figures. Exit status 1 when the reference cannot be read.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "ephemeris/lunation.h"
#include "panel/panel.h"
#include "reference_phases.h"

namespace {

constexpr double LIMIT_SECONDS = 240;
constexpr std::time_t HOUR = 3600;
constexpr std::time_t NEW_MOON_WINDOW = 2 * HOUR;   // looked at minute by minute on either side
// Half the mean synodic month: a difference beyond it is the two theories' new moons apart. The
// report's own value, apart from the ephemeris's.
constexpr double HALF_MONTH_DAYS = 29.53058868 / 2;

std::time_t calendar_time(double julian)
{
    return static_cast<std::time_t>(std::floor((julian - 2440587.5) * 86400 + 0.5));
}

std::string utc_text(std::time_t t)
{
    std::tm u;
    gmtime_r(&t, &u);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &u);
    return text;
}

// The panel at t, as the window shows it: the lit percentage as its text (with texts; -1
// without), and the age and the last new moon as the whole minutes they show.
struct shown {
    int percent;
    double age_days;       // the age row, to the minute
    double elapsed_days;   // the panel's time less the last new moon's row, to the minute
};

shown panel_at(std::time_t t, bool texts)
{
    if (texts) {
        refresh_panel(t);
    } else {
        compute_panel(t);
    }
    shown s;
    s.percent = texts ? std::atoi(panel_text[SLOT_PERCENT]) : -1;
    s.age_days = age_whole_days + age_whole_hours / 24.0 + age_whole_minutes / 1440.0;
    const std::time_t new_moon_minute =
        phase_times[PHASE_LAST_NEW_MOON] - ((phase_times[PHASE_LAST_NEW_MOON] % 60) + 60) % 60;
    s.elapsed_days = static_cast<double>((t - t % 60) - new_moon_minute) / 86400;
    return s;
}

void report_full_moon_percent(const std::vector<reference_phase>& rows)
{
    std::map<int, int> readings;   // percent -> full moons
    for (const reference_phase& row : rows) {
        if (row.kind != 2) continue;
        const std::time_t full = calendar_time(matching_instant(row));
        const std::time_t minute = full - ((full % 60) + 60) % 60;
        ++readings[panel_at(minute + 1, true).percent];   // refreshed one second into the minute
    }
    std::printf("lit percentage shown in the minute of each full moon:");
    for (const auto& [percent, count] : readings) {
        std::printf(" %d %% at %d", percent, count);
    }
    std::printf("\n");
}

// The age row less (the panel's time less the last new moon's row), in days; a window around
// each new moon is looked at minute by minute, the rest hour by hour.
void report_age(std::time_t first, std::time_t last)
{
    double largest = 0, smallest = 0;
    std::time_t largest_at = first, smallest_at = first;
    // Minutes in which the age has not yet come round while the new moon row has (age_behind),
    // or the reverse (age_ahead); and the longest run of either.
    long long age_behind = 0, age_ahead = 0, longest_apart = 0, apart_now = 0;

    auto look = [&](std::time_t t, bool by_minute) {
        const shown s = panel_at(t, false);
        const double difference = s.age_days - s.elapsed_days;
        if (std::fabs(difference) > HALF_MONTH_DAYS) {
            // One theory's new moon has come and the other's not yet.
            if (by_minute) {
                ++(difference > 0 ? age_behind : age_ahead);
                longest_apart = std::max(longest_apart, ++apart_now);
            }
            return;
        }
        apart_now = 0;
        if (difference > largest) largest = difference, largest_at = t;
        if (difference < smallest) smallest = difference, smallest_at = t;
    };

    double instants[LUNATION_PHASE_COUNT];
    find_lunation(static_cast<double>(first) / 86400.0 + 2440587.5, instants);
    std::time_t t = first;
    int new_moons = 0;
    while (t < last) {
        const std::time_t new_moon = calendar_time(instants[PHASE_NEXT_NEW_MOON]);
        const std::time_t window = new_moon - NEW_MOON_WINDOW;
        for (; t < window && t < last; t += HOUR) look(t, false);
        t = window - window % 60 + 1;
        for (; t < new_moon + NEW_MOON_WINDOW && t < last; t += 60) look(t, true);
        apart_now = 0;
        find_lunation(static_cast<double>(new_moon + 1) / 86400 + 2440587.5, instants);
        ++new_moons;
    }
    std::printf("age less the time since the last new moon shown, %s to %s:\n",
                utc_text(first).c_str(), utc_text(last).c_str());
    std::printf("  largest %+.3f d (%.1f h) at %s, smallest %+.3f d (%.1f h) at %s\n", largest,
                largest * 24, utc_text(largest_at).c_str(), smallest, smallest * 24,
                utc_text(smallest_at).c_str());
    std::printf("  around %d new moons, minutes in which the two belong to different lunations:\n"
                "  %lld with the age still near 29.5 d after the new moon shown has passed, %lld\n"
                "  with the age begun again before it; at most %lld in a row\n",
                new_moons, age_behind, age_ahead, longest_apart);
}

}   // namespace

int main()
{
    setenv("TZ", "UTC", 1);
    tzset();

    std::vector<reference_phase> rows;
    std::string error;
    if (!read_reference_phases(std::string(VARIDIV_TEST_DATA) + "/moon_phases_1970_2040.tsv", &rows,
                               &error)) {
        std::fprintf(stderr, "bench_phase_accuracy: %s\n", error.c_str());
        return 1;
    }
    print_phase_accuracy(stdout, measure_phase_accuracy(rows, LIMIT_SECONDS));
    report_full_moon_percent(rows);
    report_age(calendar_time(rows.front().julian), calendar_time(rows.back().julian));
    return 0;
}
