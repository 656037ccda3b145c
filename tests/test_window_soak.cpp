// SPDX-License-Identifier: MIT
// The whole program left running from WinMain in the headless host, on its own one-second timer,
// for a virtual week in each of four zones (a week that takes in a month end and, where the zone
// has daylight saving, a change of the clocks), or for as many days as VARIDIV_SOAK_DAYS asks
// (365 for a year; the host ends any run past 400 virtual days).
//
// At every full refresh (one second into each minute) the value controls show the panel's texts
// for that instant, each one within its control's width; at one ordinary tick of every minute
// the local time has moved on and nothing else has; each minute brings sixty ticks and one full
// refresh; the lunation and the moon's age move on without a jump; and the live GDI objects and
// the heap in use stay flat from the first day to the last.
#include "test_window_run.h"

#include "panel/panel.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's count of the bytes that the program holds allocated. g++ ships no
// header for the sanitizers' interface, so the one function is declared here.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace {

using namespace window_test;

constexpr int WEEK_DAYS = 7;
// The headless host aborts a run whose virtual clock passes 400 days.
constexpr int MAX_DAYS = 398;
constexpr std::int64_t DAY_SECONDS = 86400;
constexpr std::int64_t MINUTE_SECONDS = 60;
constexpr long MINUTES_PER_DAY = 1440;
// After this many faults only the count goes on: a fault that repeats every minute of a year
// would otherwise print half a million messages.
constexpr long FAULTS_REPORTED = 10;
// The moon's age moves on by 0.86 to 1.19 minutes each minute (the true motion against the mean
// one): 0, 1 or 2 whole minutes between two refreshes a minute apart.
constexpr int AGE_STEP_MAX_MINUTES = 2;
// The largest age, a full synodic month, reads 29d, 12h, 44m: a lunation that ends has come near it.
constexpr int AGE_NEAR_END_MINUTES = 29 * 1440 + 12 * 60;

// The days to run: VARIDIV_SOAK_DAYS when set, else a week; 0 when it is not a whole number of
// days from 1 to MAX_DAYS.
int soak_days()
{
    const char* text = std::getenv("VARIDIV_SOAK_DAYS");
    if (text == nullptr || *text == '\0') {
        return WEEK_DAYS;
    }
    char* end = nullptr;
    const long days = std::strtol(text, &end, 10);
    return *end == '\0' && days >= 1 && days <= MAX_DAYS ? static_cast<int>(days) : 0;
}

// The heap in use by the program and the test, in bytes. Under AddressSanitizer the C library's
// allocator sees nothing of the program's heap, so the sanitizer's own count stands in.
std::size_t heap_in_use()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

struct soak_case {
    const char* name;
    const char* zone;
    std::time_t start;      // the wall clock when the program starts
    bool daylight_saving;   // the zone's clocks change within the first week of the run
};

// What the run has seen, kept in fixed storage: a year's soak must not grow the heap itself.
struct soak_run {
    std::time_t start = 0;
    std::int64_t last_tick = 0;
    HWND values[PANEL_SLOT_COUNT] = {};
    RECT local_time_area = {};   // the local time's control in the main window's client area
    char shown[PANEL_SLOT_COUNT][PANEL_TEXT_WIDTH] = {};   // the texts of the last full refresh
    std::time_t refresh_wall = 0;   // the clock reading of the last full refresh checked
    std::time_t lunation[LUNATION_PHASE_COUNT] = {};   // phase_times at the last full refresh
    int age_minutes = -1;                              // the moon's age then, in whole minutes
    long gmt_offset = 0;   // the zone's offset from universal time then, seconds
    int month = -1;        // the local month then, 0..11
    long refreshes = 0, sampled_ticks = 0, lunations_ended = 0;
    long offset_changes = 0, month_changes = 0;
    int gdi_objects = -1;              // live GDI objects at the last full refresh
    std::size_t heap[MAX_DAYS] = {};   // heap in use at the first full refresh of each day
    int gdi[MAX_DAYS] = {};            // live GDI objects then
    int days_sampled = 0;
    int widest[PANEL_SLOT_COUNT] = {};   // the widest text seen in each value control, pixels
    int room[PANEL_SLOT_COUNT] = {};     // each value control's client width
    long faults = 0;
};

soak_run run;   // one soak at a time; the scripted actions find it here

void fault(const std::string& what)
{
    if (++run.faults <= FAULTS_REPORTED) {
        const std::time_t wall = headless::wall_clock();
        ADD_FAILURE() << "at " << local_stamp(wall, true) << " local, " << utc_stamp(wall)
                      << " universal: " << what;
    }
}

// The first tick at or after tick k whose reading is one second into a minute: a full refresh.
// Every zone here lies a whole number of minutes from universal time, so each local minute
// begins on a universal one.
std::int64_t refresh_tick_from(std::int64_t k)
{
    const std::int64_t wall = run.start + k;
    const std::int64_t into_minute =
        ((wall - 1) % MINUTE_SECONDS + MINUTE_SECONDS) % MINUTE_SECONDS;
    return into_minute == 0 ? k : k + MINUTE_SECONDS - into_minute;
}

// The width that text takes in control's font, against the control's client width.
void check_fits(HWND control, const char* text, int slot)
{
    HDC dc = GetDC(control);
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
    ReleaseDC(control, dc);
    RECT client = {};
    GetClientRect(control, &client);
    const int room = client.right - client.left;
    if (extent.cx > room) {
        fault("slot " + std::to_string(slot) + " \"" + text + "\" is " + std::to_string(extent.cx) +
              " pixels wide in a control of " + std::to_string(room));
    }
    run.widest[slot] = std::max(run.widest[slot], static_cast<int>(extent.cx));
    run.room[slot] = room;
}

// The nine texts that the panel owes the instant wall: the local and universal time by the C
// library's strftime, the phase instants in local time, the percentage and the age from the
// panel's values.
void expected_texts(std::time_t wall, std::string out[PANEL_SLOT_COUNT])
{
    out[SLOT_LOCAL_TIME] = local_stamp(wall, true);
    out[SLOT_UNIVERSAL_TIME] = utc_stamp(wall);
    for (int k = 0; k < LUNATION_PHASE_COUNT; ++k) {
        out[phase_slot(k)] = local_stamp(phase_times[k], false);
    }
    char text[PANEL_TEXT_WIDTH * 2];
    std::snprintf(text, sizeof text, "%d%% visible", static_cast<int>(illuminated_fraction * 100));
    out[SLOT_PERCENT] = text;
    std::snprintf(text, sizeof text, "%dd, %dh, %dm", age_whole_days, age_whole_hours,
                  age_whole_minutes);
    out[SLOT_AGE] = text;
}

// The five instants bracket wall and follow the last refresh's: the same lunation, or the next
// one beginning where the last ended, once its next new moon has passed.
void check_lunation(std::time_t wall)
{
    for (int k = 1; k < LUNATION_PHASE_COUNT; ++k) {
        if (phase_times[k] <= phase_times[k - 1]) {
            fault("phase instants " + std::to_string(k - 1) + " and " + std::to_string(k) +
                  " out of order");
        }
    }
    if (phase_times[PHASE_LAST_NEW_MOON] > wall || phase_times[PHASE_NEXT_NEW_MOON] < wall) {
        fault("the lunation shown does not contain the present instant");
    }
    if (run.refreshes > 0 && std::memcmp(phase_times, run.lunation, sizeof run.lunation) != 0) {
        if (phase_times[PHASE_LAST_NEW_MOON] != run.lunation[PHASE_NEXT_NEW_MOON] ||
            wall < run.lunation[PHASE_NEXT_NEW_MOON]) {
            fault("the lunation moved on elsewhere than at its next new moon");
        }
        ++run.lunations_ended;
    }
    std::memcpy(run.lunation, phase_times, sizeof run.lunation);
}

void check_age()
{
    const int age = (age_whole_days * 24 + age_whole_hours) * 60 + age_whole_minutes;
    if (run.age_minutes >= 0) {
        const int step = age - run.age_minutes;
        const bool new_lunation =
            step < 0 && run.age_minutes >= AGE_NEAR_END_MINUTES && age <= AGE_STEP_MAX_MINUTES;
        if (!new_lunation && (step < 0 || step > AGE_STEP_MAX_MINUTES)) {
            fault("the moon's age went from " + std::to_string(run.age_minutes) + " to " +
                  std::to_string(age) + " minutes in a minute");
        }
    }
    run.age_minutes = age;
}

// The minute since the last full refresh: each of its sixty ticks presented something, and none
// but the last (this refresh, at tick refresh_tick) anything beyond the local time.
void check_minute_of_presents(std::int64_t refresh_tick)
{
    long ticks = 0;
    std::int64_t last_tick = -1, stray_tick = -1;
    bool refresh_was_wide = false;
    for (const headless::present_record& p : headless::presents()) {
        const std::int64_t tick = p.ms / TICK_MS;
        if (tick != last_tick) {
            ++ticks;
            last_tick = tick;
        }
        if (!inside(p.area, run.local_time_area)) {
            if (tick == refresh_tick) {
                refresh_was_wide = true;
            } else if (stray_tick < 0) {
                stray_tick = tick;
            }
        }
    }
    headless::clear_presents();
    if (ticks != MINUTE_SECONDS) {
        fault(std::to_string(ticks) + " ticks presented in the last minute, not 60");
    }
    if (!refresh_was_wide) {
        fault("the full refresh presented nothing beyond the local time");
    }
    if (stray_tick >= 0) {
        fault("the tick " + std::to_string(refresh_tick - stray_tick) +
              " s before the refresh presented more than the local time");
    }
}

void take_day_sample()
{
    if (run.days_sampled < MAX_DAYS) {
        run.heap[run.days_sampled] = heap_in_use();
        run.gdi[run.days_sampled] = layer_live_gdi_objects();
        ++run.days_sampled;
    }
}

void check_ordinary_tick(std::int64_t k);

// Half a second after the full refresh of tick k.
void check_refresh(std::int64_t k)
{
    const std::time_t wall = run.start + k;
    if (run.refreshes == 0) {
        const std::vector<HWND> values = value_controls_of(main_window());
        if (values.size() != PANEL_SLOT_COUNT) {
            fault("the main window has " + std::to_string(children_of(main_window()).size()) +
                  " controls, not 17");
            headless::stop_at(headless::monotonic_ms());
            return;
        }
        std::copy(values.begin(), values.end(), run.values);
        run.local_time_area = client_rect_of(run.values[SLOT_LOCAL_TIME]);
        headless::clear_presents();   // the first paint of the whole window
    } else {
        check_minute_of_presents(k);
    }

    if (panel_time != wall) {
        fault("no full refresh one second into the minute");
    }
    std::string expected[PANEL_SLOT_COUNT];
    expected_texts(wall, expected);
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        char* shown = run.shown[slot];
        GetWindowTextA(run.values[slot], shown, PANEL_TEXT_WIDTH);
        if (expected[slot] != shown || expected[slot] != panel_text[slot]) {
            fault("slot " + std::to_string(slot) + " shows \"" + shown + "\", the panel holds \"" +
                  panel_text[slot] + "\", want \"" + expected[slot] + "\"");
        }
        check_fits(run.values[slot], shown, slot);
    }
    check_lunation(wall);
    check_age();

    std::tm local{};
    localtime_r(&wall, &local);
    if (run.refreshes > 0) {
        run.offset_changes += local.tm_gmtoff != run.gmt_offset;
        run.month_changes += local.tm_mon != run.month;
    }
    run.gmt_offset = local.tm_gmtoff;
    run.month = local.tm_mon;

    // Told once, in the minute where the count moves; the daily samples tell how far.
    const int gdi = layer_live_gdi_objects();
    if (run.gdi_objects >= 0 && gdi != run.gdi_objects) {
        fault(std::to_string(gdi) + " live GDI objects, " + std::to_string(run.gdi_objects) +
              " a minute before");
    }
    run.gdi_objects = gdi;

    run.refresh_wall = wall;
    if (run.refreshes % MINUTES_PER_DAY == 0) {
        take_day_sample();
    }
    const long minute = run.refreshes++;

    // One ordinary tick of this minute, a different second each minute: 1 to 59 seconds after
    // this refresh, the last being the tick that reads the deadline itself.
    const std::int64_t ordinary = k + 1 + (minute * 7) % (MINUTE_SECONDS - 1);
    if (ordinary <= run.last_tick) {
        headless::at(after_tick(ordinary), [ordinary] { check_ordinary_tick(ordinary); });
    }
    const std::int64_t next = k + MINUTE_SECONDS;
    if (next <= run.last_tick) {
        headless::at(after_tick(next), [next] { check_refresh(next); });
    }
}

void check_ordinary_tick(std::int64_t k)
{
    const std::time_t wall = run.start + k;
    ++run.sampled_ticks;
    char shown[PANEL_TEXT_WIDTH];
    GetWindowTextA(run.values[SLOT_LOCAL_TIME], shown, sizeof shown);
    const std::string expected = local_stamp(wall, true);
    if (expected != shown || expected != panel_text[SLOT_LOCAL_TIME]) {
        fault(std::string("the local time shows \"") + shown + "\", want \"" + expected + "\"");
    }
    if (panel_time != run.refresh_wall) {
        fault("a full refresh within the minute");
    }
    for (int slot = SLOT_UNIVERSAL_TIME; slot < PANEL_SLOT_COUNT; ++slot) {
        GetWindowTextA(run.values[slot], shown, sizeof shown);
        if (std::strcmp(shown, run.shown[slot]) != 0) {
            fault("slot " + std::to_string(slot) + " changed within the minute to \"" + shown +
                  "\"");
        }
    }
}

void PrintTo(const soak_case& c, std::ostream* out)
{
    *out << c.name << " (" << c.zone << ")";
}

class WindowSoak : public WindowTest, public ::testing::WithParamInterface<soak_case> {};

TEST_P(WindowSoak, PanelRightAndResourcesFlatEveryMinuteForDays)
{
    const soak_case c = GetParam();
    const int days = soak_days();
    ASSERT_GT(days, 0) << "VARIDIV_SOAK_DAYS must be a whole number of days from 1 to " << MAX_DAYS;

    run = soak_run{};
    run.start = c.start;
    start_fresh(c.zone, c.start);
    // The run ends with the last second of its last whole minute.
    const std::int64_t first = refresh_tick_from(1);
    run.last_tick = first + days * DAY_SECONDS - 1;
    headless::at(after_tick(first), [first] { check_refresh(first); });
    headless::stop_at(after_tick(run.last_tick) + 100);

    const auto real_start = std::chrono::steady_clock::now();
    EXPECT_EQ(run_program(), 0);
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - real_start;
    std::printf("soak %s: %d virtual days, %lld ticks, %ld full refreshes in %.1f s real time;"
                " heap in use %zu bytes on day 1, %zu on the last; %d live GDI objects\n",
                c.name, days, static_cast<long long>(run.last_tick), run.refreshes, real.count(),
                run.heap[days > 1 ? 1 : 0], run.heap[run.days_sampled - 1], run.gdi_objects);
    std::printf("soak %s: widest text of each value control / its width in pixels:", c.name);
    for (int slot = 0; slot < PANEL_SLOT_COUNT; ++slot) {
        std::printf(" %d/%d", run.widest[slot], run.room[slot]);
    }
    std::printf("\n");

    EXPECT_EQ(run.faults, 0) << "the first " << FAULTS_REPORTED << " are reported above";
    EXPECT_EQ(run.refreshes, days * MINUTES_PER_DAY);
    EXPECT_EQ(run.sampled_ticks, days * MINUTES_PER_DAY);
    EXPECT_GE(run.lunations_ended, days / 30);
    // A week or more takes in what its start was chosen for; a shorter run may not.
    if (days >= WEEK_DAYS) {
        EXPECT_GE(run.month_changes, 1);
        if (c.daylight_saving) {
            EXPECT_GE(run.offset_changes, 1);
        }
    }

    ASSERT_EQ(run.days_sampled, days);
    for (int d = 1; d < run.days_sampled; ++d) {
        SCOPED_TRACE(::testing::Message() << "day " << d);
        EXPECT_EQ(run.gdi[d], run.gdi[0]);
        // The first day settles the caches and the logs' capacities; no growth after it. Each
        // failure that the test records takes heap of its own, so after one this tells nothing.
        if (d > 1 && run.faults == 0) {
            EXPECT_LE(run.heap[d], run.heap[1]) << "bytes in use on day 1: " << run.heap[1];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, WindowSoak,
    ::testing::Values(
        // The turn of the year 2025 to 2026.
        soak_case{"Universal", ZONE_UTC, utc(2025, 12, 28, 9, 14, 37), false},
        // The clocks go back at 02:00 EDT on Sunday 1 November 2026, a day after October ends.
        soak_case{"Eastern", "EST5EDT,M3.2.0,M11.1.0", utc(2026, 10, 28, 16, 0, 37), true},
        // The clocks go forward at 02:00 CET on Sunday 29 March 2026; March ends two days later.
        soak_case{"CentralEuropean", "CET-1CEST,M3.5.0,M10.5.0/3", utc(2026, 3, 26, 8, 30, 37),
                  true},
        // Half an hour east and no daylight saving: the end of February in a leap year.
        soak_case{"India", ZONE_INDIA, utc(2028, 2, 26, 6, 45, 37), false}),
    [](const ::testing::TestParamInfo<soak_case>& case_info) { return case_info.param.name; });

}   // namespace
