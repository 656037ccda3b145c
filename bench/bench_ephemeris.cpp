// SPDX-License-Identifier: MIT
// The ephemeris's cost per call: the moon's phase, the lunation search, and both together as a
// full refresh of the panel does them.
#include <benchmark/benchmark.h>

#include "ephemeris/lunation.h"
#include "ephemeris/moon_phase.h"

namespace {

constexpr double START = 2461396.5;   // 2026-12-22 00:00 UT
constexpr double STEP = 1.0 / 1440;   // one minute, as the refreshes come

void BM_moon_phase(benchmark::State& state)
{
    double jd = START;
    for (auto _ : state) {
        double illuminated, age;
        benchmark::DoNotOptimize(moon_phase(jd, &illuminated, &age));
        benchmark::DoNotOptimize(illuminated);
        benchmark::DoNotOptimize(age);
        jd += STEP;
    }
}
BENCHMARK(BM_moon_phase);

void BM_find_lunation(benchmark::State& state)
{
    double jd = START;
    for (auto _ : state) {
        double instants[5];
        find_lunation(jd, instants);
        benchmark::DoNotOptimize(instants);
        jd += STEP;
    }
}
BENCHMARK(BM_find_lunation);

void BM_moon_phase_and_find_lunation(benchmark::State& state)
{
    double jd = START;
    for (auto _ : state) {
        double illuminated, age, instants[5];
        benchmark::DoNotOptimize(moon_phase(jd, &illuminated, &age));
        find_lunation(jd, instants);
        benchmark::DoNotOptimize(instants);
        jd += STEP;
    }
}
BENCHMARK(BM_moon_phase_and_find_lunation);

}   // namespace
