// SPDX-License-Identifier: MIT
// The panel's two paths: a full refresh (once a minute) and the local-time text (every second).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>

#include "panel/panel.h"

namespace {

constexpr std::time_t START = 1797897600;   // 2026-12-22 00:00:00 UT

void use_zone(const char* zone)
{
    setenv("TZ", zone, 1);
    tzset();
}

void BM_refresh_panel(benchmark::State& state)
{
    use_zone("EST5EDT,M4.1.0,M10.5.0");
    std::time_t now = START;
    for (auto _ : state) {
        refresh_panel(now);
        benchmark::DoNotOptimize(panel_text);
        now += 60;   // one refresh a minute
    }
}
BENCHMARK(BM_refresh_panel);

void BM_format_stamp_seconds(benchmark::State& state)
{
    use_zone("EST5EDT,M4.1.0,M10.5.0");
    std::time_t now = START;
    for (auto _ : state) {
        benchmark::DoNotOptimize(format_stamp_seconds(now));
        now += 1;   // one text a second
    }
}
BENCHMARK(BM_format_stamp_seconds);

}   // namespace
