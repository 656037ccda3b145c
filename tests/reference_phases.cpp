// SPDX-License-Identifier: MIT
#include "reference_phases.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "civil_time.h"
#include "ephemeris/julian.h"
#include "ephemeris/lunation.h"

// Reads reference instants of the moon's phases from text, finds the lunation search's instant for
// each and sums up the differences in seconds. read_reference_phases passes each row through
// parse_row, which bounds the kind, so the later functions index by it without a range check.
// measure_phase_accuracy feeds each difference to two groups, its kind's and the overall one, and
// print_phase_accuracy writes the finished report. These names, the rows and the report's arrays
// share one order of kinds.
const char* const phase_kind_names[PHASE_KINDS] = {"new moon", "first quarter", "full moon",
                                                   "last quarter"};

namespace {

constexpr double SECONDS_PER_DAY = 86400;

bool parse_row(const std::string& line, reference_phase* row)
{
    int kind, year, month, day, hour, minute, second;
    char utc[32];
    double julian;
    char rest;
    // The last conversion has to fail: a fourth result means text after the number, while trailing
    // blanks are skipped and accepted.
    if (std::sscanf(line.c_str(), "%d\t%31s\t%lf %c", &kind, utc, &julian, &rest) != 3) {
        return false;
    }
    if (kind < 0 || kind >= PHASE_KINDS || !std::isfinite(julian)) return false;
    if (std::sscanf(utc, "%4d-%2d-%2dT%2d:%2d:%2dZ%c", &year, &month, &day, &hour, &minute, &second,
                    &rest) != 6) {
        return false;
    }
    const double written = civil_to_julian(civil_tm(year, month, day, hour, minute, second));
    // The two instants of a row check each other: 0.00001 day apart is 0.864 s and passes, 0.00002
    // day is 1.728 s and does not.
    if (std::fabs(written - julian) * SECONDS_PER_DAY > 1) return false;
    row->kind = kind;
    row->julian = julian;
    row->utc = utc;
    return true;
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // For an even count the middle two are averaged: 1, 3, 4, 10 gives 3.5.
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Gathers the differences of one group of rows.
struct group {
    std::vector<double> abs;
    double signed_sum = 0;
    // Below any absolute difference, so that a first row with difference 0 still sets worst_utc;
    // on a tie the earlier row stays.
    double max_abs = -1;
    std::string worst_utc;

    void add(const reference_phase& row, double difference)
    {
        abs.push_back(std::fabs(difference));
        signed_sum += difference;
        if (std::fabs(difference) > max_abs) {
            max_abs = std::fabs(difference);
            worst_utc = row.utc;
        }
    }

    phase_differences summary() const
    {
        phase_differences d;
        d.count = static_cast<int>(abs.size());
        // An empty group keeps the zero defaults, which avoids a division by zero and keeps the -1
        // start value out of the report.
        if (d.count == 0) return d;
        d.median_abs = median(abs);
        d.max_abs = max_abs;
        d.mean_signed = signed_sum / d.count;
        d.worst_utc = worst_utc;
        return d;
    }
};

}   // namespace

bool read_reference_phases(const std::string& path, std::vector<reference_phase>* rows,
                           std::string* error)
{
    rows->clear();
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank lines are not skipped: parse_row refuses them, and the read stops with the rows
        // before them left in rows.
        if (!line.empty() && line[0] == '#') continue;
        reference_phase row;
        if (!parse_row(line, &row)) {
            *error = path + ":" + std::to_string(number) + ": not a phase row: \"" + line + "\"";
            return false;
        }
        rows->push_back(row);
    }
    if (rows->empty()) {
        *error = path + " holds no phase row";
        return false;
    }
    return true;
}

double matching_instant(const reference_phase& row)
{
    double instants[LUNATION_PHASE_COUNT];
    find_lunation(row.julian + 1 / SECONDS_PER_DAY, instants);
    if (row.kind != 0) return instants[row.kind];   // a quarter or the full moon
    const double last = instants[PHASE_LAST_NEW_MOON];
    const double next = instants[PHASE_NEXT_NEW_MOON];
    // If the search puts the new moon 5 s after the reference, the moment searched lies in the
    // lunation before, so next matches and the difference is +5 s; if 5 s before, last matches and
    // it is -5 s.
    return std::fabs(last - row.julian) <= std::fabs(next - row.julian) ? last : next;
}

double difference_seconds(const reference_phase& row)
{
    return (matching_instant(row) - row.julian) * SECONDS_PER_DAY;
}

phase_accuracy measure_phase_accuracy(const std::vector<reference_phase>& rows,
                                      double limit_seconds)
{
    phase_accuracy report;
    report.limit = limit_seconds;
    group kinds[PHASE_KINDS], all;
    for (const reference_phase& row : rows) {
        const double difference = difference_seconds(row);
        kinds[row.kind].add(row, difference);
        all.add(row, difference);
        // Written so that a difference that is not a number counts as beyond the limit.
        if (!(std::fabs(difference) <= limit_seconds)) report.beyond.push_back({row, difference});
    }
    for (int k = 0; k < PHASE_KINDS; ++k) report.kind[k] = kinds[k].summary();
    report.all = all.summary();
    // First and last in the order of the rows, which are not sorted here.
    if (!rows.empty()) {
        report.first_utc = rows.front().utc;
        report.last_utc = rows.back().utc;
    }
    return report;
}

void print_phase_accuracy(std::FILE* out, const phase_accuracy& report)
{
    std::fprintf(out,
                 "phase instants against the reference, %s to %s (seconds, search - reference)\n",
                 report.first_utc.c_str(), report.last_utc.c_str());
    std::fprintf(out, "  %-14s %6s %8s %8s %12s  %s\n", "phase", "count", "median", "max",
                 "mean signed", "largest at");
    auto line = [out](const char* name, const phase_differences& d) {
        std::fprintf(out, "  %-14s %6d %8.1f %8.1f %+12.1f  %s\n", name, d.count, d.median_abs,
                     d.max_abs, d.mean_signed, d.worst_utc.c_str());
    };
    // A kind without rows still gets its line, with zeros and no instant.
    for (int k = 0; k < PHASE_KINDS; ++k) line(phase_kind_names[k], report.kind[k]);
    line("all", report.all);
    if (report.beyond.empty()) {
        std::fprintf(out, "  every instant within %.0f s\n", report.limit);
        return;
    }
    std::fprintf(out, "  %zu instants beyond %.0f s:\n", report.beyond.size(), report.limit);
    for (const phase_beyond_limit& b : report.beyond) {
        std::fprintf(out, "    %-14s %s %+.1f s\n", phase_kind_names[b.row.kind], b.row.utc.c_str(),
                     b.difference);
    }
}
