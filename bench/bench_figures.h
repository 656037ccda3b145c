// SPDX-License-Identifier: MIT
// The figures that `make bench` gathers from its benchmarks for the table of targets: each
// benchmark appends "name value" lines to the file that VARIDIV_BENCH_FIGURES names (nothing when
// it is not set), and bench_targets_table reads them.
#pragma once

// Appends one figure; a later line of the same name replaces an earlier one for the reader.
void record_figure(const char* name, double value);
