// SPDX-License-Identifier: MIT
// The program's two ticks in the headless host, each through WinMain's own message loop with its
// painting and presenting: the ordinary one (the local time, one control) and the full refresh of
// every minute (the panel computed again, every control and the picture).
//
// The headless timer fires at every whole virtual second. An action 1 ms before tick k sets the
// wall clock that the tick reads and counts one iteration, so that each iteration is one tick
// dispatched, painted and presented, and the wait up to the next action.
#include <benchmark/benchmark.h>

#include <headless.h>
#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "window/main_window.h"

namespace {

constexpr std::time_t START = 1711022410;   // 2024-03-21 12:00:10 UTC
constexpr std::int64_t SECOND_MS = 1000;

// What the wall clock reads at tick k (k >= 1).
using wall_of_tick = std::time_t (*)(std::int64_t k);

struct tick_run {
    benchmark::State* state;
    wall_of_tick wall;
    std::int64_t tick;
    std::size_t presents_before;   // the host's presents before the first measured tick
};

tick_run run;

void before_tick()
{
    if (!run.state->KeepRunning()) {
        headless::stop_at(headless::monotonic_ms());
        return;
    }
    if (run.tick == 0) {
        run.presents_before = headless::presents().size();
    }
    ++run.tick;
    headless::set_wall_clock(run.wall(run.tick));
    headless::at((run.tick + 1) * SECOND_MS - 1, before_tick);
}

// WinMain from start to end, one tick per iteration from its first tick on.
void run_ticks(benchmark::State& state, wall_of_tick wall)
{
    setenv("TZ", "UTC0", 1);
    tzset();
    headless::reset();
    headless::set_wall_clock(START);
    run = tick_run{&state, wall, 0, 0};
    headless::at(SECOND_MS - 1, before_tick);
    static char instance_tag;   // any address stands for the module instance
    char command_line[] = "";
    const int code =
        WinMain(reinterpret_cast<HINSTANCE>(&instance_tag), nullptr, command_line, SW_SHOWNORMAL);
    // The host's presents per iteration: one, as each iteration is one tick painted and presented.
    if (run.tick > 0) {
        state.counters["presents_per_tick"] =
            double(headless::presents().size() - run.presents_before) / double(run.tick);
    }
    headless::reset();
    if (code != 0) {
        state.SkipWithError("WinMain did not run to its end");
    }
}

// Within one minute: the clock alternates between two seconds, so the text changes every tick
// and the deadline never passes.
void BM_ordinary_tick(benchmark::State& state)
{
    run_ticks(state, [](std::int64_t k) { return START + 10 + (k & 1); });
}
BENCHMARK(BM_ordinary_tick);

// Each tick a minute after the one before: every tick is past its deadline.
void BM_full_refresh_tick(benchmark::State& state)
{
    run_ticks(state, [](std::int64_t k) { return START + 60 * k + 1; });
}
BENCHMARK(BM_full_refresh_tick);

}   // namespace
