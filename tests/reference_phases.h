// SPDX-License-Identifier: MIT
// The instants of the principal phases from a precise modern ephemeris (data/, one row a phase)
// set beside those of the lunation search: the difference of each, in seconds, and per kind of
// phase the count, the median and largest absolute difference and the mean signed one.
// Shared by the accuracy test and the accuracy bench.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

constexpr int PHASE_KINDS = 4;   // 0 new moon, 1 first quarter, 2 full moon, 3 last quarter
extern const char* const phase_kind_names[PHASE_KINDS];

struct reference_phase {
    int kind = 0;
    double julian = 0;   // Julian date, universal time
    std::string utc;     // the same instant as the file writes it, "1970-01-07T20:35:28Z"
};

// Reads a reference file: lines that begin with '#' are its header; every other line is
// "kind<TAB>utc<TAB>julian", and its two instants must agree within a second. False, with the
// line's number and text in *error, at the first line that is not such a row, or when the file
// cannot be read or holds no row.
bool read_reference_phases(const std::string& path, std::vector<reference_phase>* rows,
                           std::string* error);

// The lunation search's instant of the row's phase: of the lunation that contains the moment one
// second after the reference instant, the instant of the row's kind. For a new moon that is the
// nearer of the lunation's own new moon and the next one, since the search's new moon may fall on
// either side of the reference.
double matching_instant(const reference_phase& row);

// matching_instant less the reference instant, in seconds: positive where the search's instant
// is the later one.
double difference_seconds(const reference_phase& row);

struct phase_differences {
    int count = 0;
    double median_abs = 0;    // seconds
    double max_abs = 0;       // seconds
    double mean_signed = 0;   // seconds
    std::string worst_utc;    // the reference instant of the largest difference
};

struct phase_beyond_limit {
    reference_phase row;
    double difference = 0;   // seconds
};

struct phase_accuracy {
    phase_differences kind[PHASE_KINDS];
    phase_differences all;
    double limit = 0;                         // seconds
    std::vector<phase_beyond_limit> beyond;   // every row whose |difference| exceeds limit
    std::string first_utc, last_utc;          // the span of the rows
};

phase_accuracy measure_phase_accuracy(const std::vector<reference_phase>& rows,
                                      double limit_seconds);

// The report as a small table, one line per kind and one for all, then the rows beyond the limit.
void print_phase_accuracy(std::FILE* out, const phase_accuracy& report);
