// SPDX-License-Identifier: MIT
// The scripted run of bench_tick_cost: WinMain in the headless host, with a marker action before
// and after each measured tick. Outside valgrind the callgrind requests do nothing.
#include "tick_cost_script.h"

#include "bench_clock.h"
#include "callgrind_totals.h"
#include "page_touch.h"

#include <headless.h>
#include <valgrind/callgrind.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "window/main_window.h"
#include "window/window_state.h"

namespace tick_cost {
namespace {

constexpr std::int64_t SECOND_MS = 1000;
constexpr std::int64_t MINUTE_TICKS = 60;

// Virtual minutes of each phase (minute m holds ticks 60 m to 60 m + 59). The first minute is
// left out: by the second every digit of the seconds has been drawn once, so the measured ticks
// find their glyphs cached as a long run does.
constexpr int FIRST_SECOND = 20;           // where the ordinary and idle windows begin
constexpr int ORDINARY_FIRST_MINUTE = 2;   // ticks :20 to :29 of minutes 2 to 5
constexpr int ORDINARY_PER_MINUTE = 10;
constexpr int FULL_FIRST_MINUTE = 6;   // tick :01 of minutes 6 to 13
constexpr int IDLE_MINUTE = 14;        // between two ticks, at :20 to :29 of minute 14
constexpr std::int64_t IDLE_OPEN_MS = 300, IDLE_CLOSE_MS = 600;   // after the tick's instant
constexpr std::int64_t STOP_MS = 15 * MINUTE_TICKS * SECOND_MS;
// Each phase's counts are dumped at the end of its last window: the phases must not interleave.
static_assert(ORDINARY_FIRST_MINUTE + WINDOWS_PER_PHASE[PHASE_ORDINARY] / ORDINARY_PER_MINUTE <=
              FULL_FIRST_MINUTE);
static_assert(FULL_FIRST_MINUTE + WINDOWS_PER_PHASE[PHASE_FULL] <= IDLE_MINUTE);
static_assert(FIRST_SECOND + WINDOWS_PER_PHASE[PHASE_IDLE] <= MINUTE_TICKS);
static_assert((IDLE_MINUTE + 1) * MINUTE_TICKS * SECOND_MS <= STOP_MS);

// One marker action: at ms, the window of phase p opens or closes.
struct mark {
    std::int64_t ms;
    phase p;
    bool opens;
    bool last_of_phase;   // closing the last window of its phase dumps the phase's counts
};

// Two marks for each window of every phase but the start-up.
constexpr int MARK_CAPACITY = 2 *
    (WINDOWS_PER_PHASE[PHASE_ORDINARY] + WINDOWS_PER_PHASE[PHASE_FULL] +
     WINDOWS_PER_PHASE[PHASE_IDLE]);

mark marks[MARK_CAPACITY];
int mark_count;
int next_mark;
phase_figures* results;
std::size_t presents_at_open;
long glyphs_at_open;
std::uint64_t picture_at_open;
int windows_closed[PHASE_COUNT];   // of each phase, so far
bool counting_pages;
int screen_dpi = 96;

void add_window(std::int64_t open_ms, std::int64_t close_ms, phase p, bool last)
{
    marks[mark_count++] = mark{open_ms, p, true, false};
    marks[mark_count++] = mark{close_ms, p, false, last};
}

void hash_screen(phase_figures* f)
{
    HWND main_window = headless::find_window(MAIN_CLASS_NAME).handle;
    const int width = headless::surface_width(main_window);
    const int height = headless::surface_height(main_window);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = headless::pixel(main_window, x, y);
            for (int byte = 0; byte < 4; ++byte) {
                f->screen_hash ^= (p >> (8 * byte)) & 0xFF;
                f->screen_hash *= 1099511628211ull;
            }
        }
}

// FNV-1a over the moon picture's pixels as the main window holds them.
std::uint64_t picture_hash()
{
    HWND main_window = headless::find_window(MAIN_CLASS_NAME).handle;
    std::uint64_t hash = 14695981039346656037ull;
    for (int y = picture_area.top; y < picture_area.bottom; ++y)
        for (int x = picture_area.left; x < picture_area.right; ++x)
            hash = (hash ^ headless::pixel(main_window, x, y)) * 1099511628211ull;
    return hash;
}

void open_window()
{
    picture_at_open = picture_hash();
    presents_at_open = headless::presents().size();
    glyphs_at_open = headless::glyphs_rasterised();
    CALLGRIND_TOGGLE_COLLECT;
    if (counting_pages) page_touch::begin();
}

void close_window(phase p, bool last)
{
    if (counting_pages) {
        page_touch::pages touched = page_touch::end();
        results[p].code_pages += touched.code;
        results[p].data_pages += touched.data;
    }
    CALLGRIND_TOGGLE_COLLECT;
    const auto& log = headless::presents();
    for (std::size_t i = presents_at_open; i < log.size(); ++i) {
        const RECT& a = log[i].area;
        results[p].presents += 1;
        results[p].pixels_presented += long(a.right - a.left) * long(a.bottom - a.top);
    }
    results[p].glyphs_rasterised += headless::glyphs_rasterised() - glyphs_at_open;
    if (picture_hash() != picture_at_open) {
        if (windows_closed[p] < 64)
            results[p].picture_changed_in |= std::uint64_t(1) << windows_closed[p];
        results[p].picture_changes += 1;
    }
    windows_closed[p] += 1;
    hash_screen(&results[p]);
    if (last || p == PHASE_FULL) CALLGRIND_DUMP_STATS_AT(PHASE_NAMES[p]);
}

// Each marker schedules the next, so that the host's script holds one action at a time, as a
// test's does, and its search for the next action costs the same in every window.
void run_mark()
{
    const mark& m = marks[next_mark++];
    if (m.opens)
        open_window();
    else
        close_window(m.p, m.last_of_phase);
    if (next_mark < mark_count) headless::at(marks[next_mark].ms, run_mark);
}

// A window around tick k: opened just before its instant, closed when it is all presented.
void add_tick(std::int64_t k, phase p, bool last)
{
    add_window(k * SECOND_MS - 1, k * SECOND_MS, p, last);
}

void first_present(bool first_present_only, long long* first_present_ns)
{
    long long now = monotonic_ns();
    results[PHASE_STARTUP].presents = long(headless::presents().size());
    for (const headless::present_record& r : headless::presents())
        results[PHASE_STARTUP].pixels_presented +=
            long(r.area.right - r.area.left) * long(r.area.bottom - r.area.top);
    results[PHASE_STARTUP].glyphs_rasterised = headless::glyphs_rasterised();
    if (first_present_only) {
        *first_present_ns = now;
        headless::stop_at(0);
        return;
    }
    CALLGRIND_DUMP_STATS_AT(PHASE_NAMES[PHASE_STARTUP]);
    CALLGRIND_TOGGLE_COLLECT;   // off: from here on only the windows are collected
    hash_screen(&results[PHASE_STARTUP]);
    next_mark = 0;
    headless::at(marks[0].ms, run_mark);
    headless::stop_at(STOP_MS);
}

void schedule(bool first_present_only, long long* first_present_ns)
{
    mark_count = 0;
    const int ordinary = WINDOWS_PER_PHASE[PHASE_ORDINARY];
    for (int i = 0; i < ordinary; ++i) {
        std::int64_t minute = ORDINARY_FIRST_MINUTE + i / ORDINARY_PER_MINUTE;
        std::int64_t k = minute * MINUTE_TICKS + FIRST_SECOND + i % ORDINARY_PER_MINUTE;
        add_tick(k, PHASE_ORDINARY, i == ordinary - 1);
    }
    const int full = WINDOWS_PER_PHASE[PHASE_FULL];
    for (int i = 0; i < full; ++i)
        add_tick((FULL_FIRST_MINUTE + i) * MINUTE_TICKS + 1, PHASE_FULL, i == full - 1);
    const int idle = WINDOWS_PER_PHASE[PHASE_IDLE];
    for (int i = 0; i < idle; ++i) {
        std::int64_t at_ms = (IDLE_MINUTE * MINUTE_TICKS + FIRST_SECOND + i) * SECOND_MS;
        add_window(at_ms + IDLE_OPEN_MS, at_ms + IDLE_CLOSE_MS, PHASE_IDLE, i == idle - 1);
    }
    // The first wait of the loop comes after the first paints and their present; the actions of
    // instant 0 run in it.
    headless::at(0, [first_present_only, first_present_ns] {
        first_present(first_present_only, first_present_ns);
    });
}

}   // namespace

void use_dpi(int dpi)
{
    screen_dpi = dpi;
}

bool count_pages(bool on)
{
    counting_pages = false;
    if (on && !page_touch::begin()) return false;
    if (on) page_touch::end();   // a first trial, outside any window
    counting_pages = on;
    return true;
}

bool read_dumps(const std::string& out, const char* who, instruction_counts* counts)
{
    *counts = instruction_counts();
    int number = 1;   // callgrind numbers its dumps from 1, in the order they were made
    for (int p = 0; p < PHASE_COUNT; ++p) {
        const int dumps = p == PHASE_FULL ? FULL_WINDOWS : 1;
        for (int i = 0; i < dumps; ++i, ++number) {
            const std::string path = out + "." + std::to_string(number);
            callgrind_dump dump;
            if (!read_callgrind_dump(path, &dump) ||
                dump.trigger != std::string("Client Request: ") + PHASE_NAMES[p]) {
                std::fprintf(stderr, "%s: %s is not the dump \"%s\"\n", who, path.c_str(),
                             PHASE_NAMES[p]);
                return false;
            }
            std::string name = out + "." + PHASE_NAMES[p];
            if (p == PHASE_FULL) {
                counts->full[i] = dump.instructions;
                name += '-';
                name += std::to_string(i + 1);
            }
            counts->phase[p] += dump.instructions;
            std::error_code error;
            std::filesystem::rename(path, name, error);
        }
    }
    std::error_code error;
    std::filesystem::remove(out, error);   // the end of the run: nothing collected
    return true;
}

double full_refresh_mean(const instruction_counts& counts, const phase_figures& full, bool changed,
                         int* windows)
{
    static_assert(FULL_WINDOWS <= 64);
    long long sum = 0;
    *windows = 0;
    for (int i = 0; i < FULL_WINDOWS; ++i)
        if (bool((full.picture_changed_in >> i) & 1) == changed) {
            sum += counts.full[i];
            *windows += 1;
        }
    return *windows ? double(sum) / *windows : 0;
}

int run_script(phase_figures* figures, bool first_present_only, long long* first_present_ns)
{
    results = figures;
    for (int p = 0; p < PHASE_COUNT; ++p) {
        results[p] = phase_figures();
        windows_closed[p] = 0;
    }
    setenv("TZ", ZONE, 1);
    tzset();
    headless::reset();
    headless::set_screen(1280 * screen_dpi / 96, 1024 * screen_dpi / 96);
    headless::set_dpi(screen_dpi);
    headless::set_wall_clock(START_INSTANT);
    schedule(first_present_only, first_present_ns);

    static char instance_tag;   // any address stands for the module instance
    char command_line[] = "";
    int code =
        WinMain(reinterpret_cast<HINSTANCE>(&instance_tag), nullptr, command_line, SW_SHOWNORMAL);
    headless::reset();
    return code;
}

}   // namespace tick_cost
