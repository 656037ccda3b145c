// SPDX-License-Identifier: MIT
// The scripted run that bench_tick_cost measures: the whole program from WinMain in the headless
// host, on a virtual clock, with markers around the ticks that it counts.
//
// Virtual tick k comes at k * 1000 ms and reads the wall clock START_INSTANT + k. Each measured
// window opens 1 ms before a tick and closes once that tick has been painted and presented and
// the program waits again. Under callgrind the windows are where instructions are collected, and
// the counts are dumped once for each kind of window, in the order of tick_cost_phase.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

namespace tick_cost {

// 2024-03-21 12:00:00 UTC, 13:00:00 in the zone below; the first full refresh comes at 12:01:01.
constexpr std::time_t START_INSTANT = 1711022400;
constexpr const char* START_TEXT = "2024-03-21 12:00:00 UTC";
constexpr const char* ZONE = "CET-1CEST,M3.5.0,M10.5.0/3";

enum phase {
    PHASE_STARTUP,    // from the first instruction to the first present
    PHASE_ORDINARY,   // ticks that only change the local time
    PHASE_FULL,       // the tick of each minute that refreshes the whole panel
    PHASE_IDLE,       // a wake of the loop with nothing due: part of every window above
    PHASE_COUNT,
};

// How many windows of each kind one run measures.
constexpr int WINDOWS_PER_PHASE[PHASE_COUNT] = {1, 40, 8, 10};
constexpr const char* PHASE_NAMES[PHASE_COUNT] = {"startup", "ordinary", "full", "idle"};

constexpr int FULL_WINDOWS = WINDOWS_PER_PHASE[PHASE_FULL];

// What the host saw during the windows of one phase, summed over them.
struct phase_figures {
    long presents = 0;
    long pixels_presented = 0;
    long glyphs_rasterised = 0;
    // FNV-1a over the main window as presented at the end of each window, in order: the same
    // before and after a change that should leave every pixel alone.
    std::uint64_t screen_hash = 14695981039346656037ull;
    // The windows in which the moon picture's pixels changed: how many, and which (bit i for
    // the phase's window i, the first 64).
    long picture_changes = 0;
    std::uint64_t picture_changed_in = 0;
    // The distinct 4 kB pages touched in each window, summed (page_touch.h), when counted.
    long code_pages = 0;
    long data_pages = 0;
};

// What callgrind counted in a run of the script under it. The run dumps its counts at the end
// of each phase's last window, and at the end of each full refresh's own window, so that a
// refresh that changes the picture and one that does not can be told apart.
struct instruction_counts {
    long long phase[PHASE_COUNT] = {};   // summed over each phase's windows
    long long full[FULL_WINDOWS] = {};   // of each full refresh
};

// Reads the dumps of such a run from out.1, out.2, ... (out being callgrind's output file) and
// renames them out.<phase>, the full refreshes' out.full-1 to out.full-8. False, saying which
// file on standard error after who, when one is missing or not the dump expected there.
bool read_dumps(const std::string& out, const char* who, instruction_counts* counts);

// The mean instructions of the full refreshes whose window changed the moon picture's pixels
// (changed) or left them as they were (!changed), by full's picture_changed_in; *windows
// receives how many there were, the mean being 0 when none.
double full_refresh_mean(const instruction_counts& counts, const phase_figures& full, bool changed,
                         int* windows);

// With on, the runs that follow count the pages each window touches (natively, not under
// valgrind); false when the tracer cannot be set up.
bool count_pages(bool on);

// The screen's dots per inch for the runs that follow (96 unless set), on a screen of the same
// inches as 1280 x 1024 at 96.
void use_dpi(int dpi);

// Runs the program through the script; returns WinMain's exit code. figures (PHASE_COUNT
// entries) receives the host's counts. With first_present_only the run ends at its first present,
// writing the monotonic clock's reading then (nanoseconds, CLOCK_MONOTONIC) to *first_present_ns.
int run_script(phase_figures* figures, bool first_present_only, long long* first_present_ns);

}   // namespace tick_cost
