// SPDX-License-Identifier: MIT
#include "bench_figures.h"

#include <cstdio>
#include <cstdlib>

void record_figure(const char* name, double value)
{
    const char* path = std::getenv("VARIDIV_BENCH_FIGURES");
    // An empty value counts as unset.
    if (!path || !*path) return;
    std::FILE* f = std::fopen(path, "a");
    if (!f) return;
    // Only six significant digits are kept: 1234567 is written as 1.23457e+06.
    std::fprintf(f, "%s %.6g\n", name, value);
    std::fclose(f);
}
